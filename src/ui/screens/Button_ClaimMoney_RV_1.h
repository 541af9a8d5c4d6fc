#pragma once

#include <functional>
#include <vector>

#include "ads/eRewardVideoCallResult.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "ui/buttons/ExtendedButtonTypes.h"

namespace QuarrixSDKSlim {
class CoinSender;
class CollectableSender;
class ExtendedButton_RV;
} // namespace QuarrixSDKSlim

namespace engine {
class GameObject;
}

namespace glidepath {

class Rotator;
class Scaler;

// The level-completed screen's claim: a needle swings over a row of multiplier sectors while a
// rewarded video is available; the video pays the base amount times the sector the needle stood
// in when the video started.
class Button_ClaimMoney_RV_1 : public engine::Behaviour {
  public:
    using RewardVideoCallResult = std::function<void(QuarrixSDKSlim::eRewardVideoCallResult)>;
    using Action = std::function<void()>;

    static constexpr int k_DefaultMoney = 90;
    static constexpr int k_FirstMultiplier = 2;

    int m_MoneyToReceive = k_DefaultMoney;
    int m_MoneyMultiplier = k_FirstMultiplier;
    // Needle angles bounding the sectors, descending: sector i lies between [i+1] and [i].
    std::vector<float> m_MultiplierAngles;
    int m_LastMultiplierPick = 0;
    engine::Quat m_LastPickedAngle{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<QuarrixSDKSlim::ExtendedButton_RV> m_ClaimRV;
    engine::Ref<QuarrixSDKSlim::CollectableSender> m_MultipliedCoinSender;
    engine::Ref<QuarrixSDKSlim::CoinSender> m_MultipliedCoinSenderLegacy;
    engine::Ref<engine::GameObject> m_RewardArrow;
    engine::Ref<Rotator> m_RewardArrowRotator;
    engine::Ref<Scaler> m_CoinGroupScaler;
    bool m_ResetEventsOnDisable = true;
    engine::Event<QuarrixSDKSlim::eRewardVideoCallResult> m_OnRewardVideoCallback;
    engine::Event<> m_OnClaimSuccess;
    engine::Event<> m_OnClaimFailed;
    engine::Event<> m_OnClaimCompleted;

    int m_MoneyToReceivedRV() const { return m_MoneyToReceive * m_MoneyMultiplier; }

    // Finds the reward-video button, the senders on it, the needle and the coin group.
    void SetRefs();

    void Set(int i_CoinAmount, RewardVideoCallResult i_RewardVideoCallResult, Action i_OnClaimSuccess,
             Action i_OnClaimFailed, Action i_OnClaimCompleted);
    void SetCoins(int i_CoinAmount);
    void SetEvents(RewardVideoCallResult i_RewardVideoCallResult, Action i_OnClaimSuccess,
                   Action i_OnClaimFailed, Action i_OnClaimCompleted);
    void ResetEvents();
    void UpdateMoneyToReceivedRV();

    // The needle's angle about the view axis, folded into (-180, 180].
    float NeedleAngle() const;
    static float FoldAngle(float i_Degrees);
    // The sector holding i_Angle (bounds inclusive), or -1 outside every sector and with fewer
    // than two bounds.
    static int SectorOf(const std::vector<float>& i_Angles, float i_Angle);
    // Picks the multiplier from the needle; outside every sector the multiplier stays.
    void PickMultiplier();

    void RewardVideoButtonCallback(QuarrixSDKSlim::eRewardVideoCallResult i_Result);
    void ClaimRewardSuccess();
    void ClaimRewardFailed();
    void OnClaimInteractivityChanged(bool i_Value, QuarrixSDKSlim::eButtonInteractivityChangeReason i_Reason);

    // The screen took another way out (or closed): no video handler pays from now on.
    void CloseClaim() { m_IsClaimClosed = true; }
    bool IsClaimClosed() const { return m_IsClaimClosed; }

  protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    bool isCurrent(int i_Opening) const { return i_Opening == m_Opening && !m_IsClaimClosed; }
    bool claimButtonInteractable() const;

    int m_Opening = 0;
    bool m_IsClaimClosed = false;
    bool m_StartNeedle = false;
};

} // namespace glidepath
