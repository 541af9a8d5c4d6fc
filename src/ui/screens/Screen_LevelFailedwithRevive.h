#pragma once

#include <string>

#include "ads/eRewardVideoCallResult.h"
#include "core/config/TweenData.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "ui/menus/MenuScreenBase.h"

namespace engine {
class Text;
class UiImage;
} // namespace engine

namespace QuarrixSDKSlim {
class ExtendedButton_FadeAnim;
class ExtendedButton_RV;
} // namespace QuarrixSDKSlim

namespace glidepath {

class Scaler;

// The offer to continue a failed level for a rewarded video, open for TimeToAllowRevive seconds
// of game time round a shrinking ring; the countdown stands still while the video plays.
class Screen_LevelFailedwithRevive : public QuarrixSDKSlim::MenuManagerV1::MenuScreenBase {
  public:
    engine::Ref<engine::Text> m_LevelNumber;
    engine::Ref<engine::UiImage> m_RVCircle;
    engine::Tween m_CircleTween;
    engine::Ref<engine::Text> m_ReviveTime;
    engine::Ref<Scaler> m_ReviveTimeScaler;
    engine::Ref<QuarrixSDKSlim::ExtendedButton_RV> m_ReviveButton;
    engine::Ref<QuarrixSDKSlim::ExtendedButton_FadeAnim> m_NoThanks;
    float m_CurrReviveDuration = 0.0f;

    QuarrixSDKSlim::TweenData m_NoThanksTween() const;

    void SetRefs() override;

    void RewardVideoButtonCallback(QuarrixSDKSlim::eRewardVideoCallResult i_Result);
    void ReviveSuccess();
    void ReviveFailed();
    void OnNoThanksButtonClick();
    void GameOver();

    // A plain decimal number: 10, 7.5.
    static std::string FormatSeconds(float i_Seconds);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void startCountdown();
    void onCountdownStep();
    // Whether a video handler of opening i_Opening still applies: the screen has not decided or
    // closed since.
    bool isCurrent(int i_Opening) const { return i_Opening == m_Opening && !m_Decided; }

    int m_Opening = 0;
    bool m_Decided = false;
};

} // namespace glidepath
