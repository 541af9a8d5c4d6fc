#pragma once

#include <functional>
#include <string>

#include "core/config/EarnObjectUIAnimData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class Text;
class UiImage;
} // namespace engine

namespace QuarrixSDKSlim {
struct EarnObjectData;
class CoinUpdater;
class EarnCoinUI;

// The coin-only sender that came before collectables: shows a coin value and flies it, as
// CoinsNumber coins, to a coin counter (the HUD's by default). Each coin adds its share to the
// stored coin balance when it lands; the completion runs once, when the whole value has landed.
class CoinSender : public engine::Behaviour {
  public:
    inline static const char* const k_CoinTextChild = "Coin Text";
    inline static const char* const k_CoinIconChild = "Coin Icon";

    engine::Ref<engine::Text> m_CoinText;
    engine::Ref<engine::UiImage> m_CoinIcon;
    // The label's authored text is a format with a {0} placeholder.
    bool m_IsUseTextFormat = false;
    bool m_IsOverrideTarget = false;
    engine::Ref<CoinUpdater> m_CoinsTarget;
    eCoinSenderType m_CoinSenderType = eCoinSenderType::Default;
    // Used when the type is Override.
    EarnObjectUIAnimData m_EarnObjectUIAnimData;
    // The label counts down as coins leave.
    bool m_IsDecreaseSendAmount = false;
    int m_CoinsValue = 0;
    int m_ReceivedCoinsValue = 0;
    int m_SentCoinsValue = 0;
    engine::Ref<EarnCoinUI> m_EarnCoinUIDummy; // the coin last launched
    bool m_IsHapticsCooldown = false;
    std::function<void()> m_SendCompleteCallback;
    std::string m_TextFormat;

    // The HUD group's EarnObject settings (their defaults without a configuration).
    static const EarnObjectData& m_EarnParameters();
    bool m_IsOverrideAnimData() const { return m_CoinSenderType == eCoinSenderType::Override; }

    // Finds the label and the icon by their child names.
    void SetRefs();
    // Sets the coin value and shows it.
    void SetCoins(int i_CoinsAmount);
    // Flies m_CoinsValue from the icon; i_CompleteCallback runs once, when all of it has landed.
    void SendCoins(std::function<void()> i_CompleteCallback);
    // SendCoins without a completion (authoring aid).
    void SendCoinsTest();

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    // The reset stops the launches still to come along with the flights.
    void OnGameReset();
    engine::Coroutine sendSequence(EarnObjectUIAnimData i_Settings,
                                   engine::Ref<engine::RectTransform> i_Target);
    void OnMoveComplete(EarnCoinUI& i_Coin);
    void showCoins(int i_Value);

    // The latest send's completion has come (it comes once).
    bool m_IsSendComplete = false;
};

} // namespace QuarrixSDKSlim
