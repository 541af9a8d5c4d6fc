#pragma once

#include <vector>

#include "ads/eRewardVideoCallResult.h"
#include "core/config/TweenData.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "ui/menus/MenuScreenBase.h"

namespace engine {
class Text;
}

namespace QuarrixSDKSlim {
class CoinSender;
class CollectableSender;
class ExtendedButton_FadeAnim;
} // namespace QuarrixSDKSlim

namespace glidepath {

class Button_ClaimMoney_RV_1;
class ConfettiBurst;

// The level's reward: 90 coins for "No thanks", or a multiple picked by the claim's needle for a
// rewarded video. The coins fly to the counter; half a second (real time) after the last one has
// landed the screen closes and the game resets to the next level.
class Screen_LevelCompleted : public QuarrixSDKSlim::MenuManagerV1::MenuScreenBase {
  public:
    static constexpr int k_MoneyToReceive = 90;
    static constexpr float k_CloseDelay = 0.5f;

    int m_MoneyToReceive = k_MoneyToReceive;
    engine::Ref<engine::Text> m_LevelNumber;
    std::vector<engine::Ref<ConfettiBurst>> m_Confetti;
    engine::Ref<Button_ClaimMoney_RV_1> m_ClaimRV;
    engine::Ref<QuarrixSDKSlim::ExtendedButton_FadeAnim> m_NoThanks;
    engine::Ref<QuarrixSDKSlim::CollectableSender> m_CoinSender;
    // The legacy sender on the same button: with collectables off the coins fly through it, as the
    // claim's do, to the counter that shows.
    engine::Ref<QuarrixSDKSlim::CoinSender> m_CoinSenderLegacy;

    QuarrixSDKSlim::TweenData m_NoThanksTween() const;

    void SetRefs() override;
    void OnScreenCloseEnd() override;

    void OnNoThanksButtonClick();
    void onRVButtonCallback(QuarrixSDKSlim::eRewardVideoCallResult i_Result);
    void onRVClaimSuccess();
    void onRVClaimFailed();
    void onClaimFinished();

    // A way out (no thanks or a paid claim) has started in this opening.
    bool IsPathStarted() const { return m_PathStarted; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void playConfetti();

    bool m_PathStarted = false;
    bool m_Finishing = false;
    engine::Tween m_CloseCall;
};

} // namespace glidepath
