/*
 * Runs a reward-video claim button whose coin multiplier follows a rotating needle. SetRefs has to
 * run before the object is enabled, since enabling resets the pick and hands the handlers to the
 * video button. While the button can be used, update reads the needle's angle, turns it into a
 * sector and passes the new amount to the coin sender. A successful video stores the angle, and
 * the reward step restores it, settles the multiplier and sends the coins; a failure lets the
 * needle go on or resets it.
 */
#include "ui/screens/Button_ClaimMoney_RV_1.h"

#include <utility>

#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "storage/collectables/CoinSender.h"
#include "storage/collectables/CollectableSender.h"
#include "ui/buttons/ExtendedButton_RV.h"
#include "ui/menus/MenuScreenBase.h"
#include "world/Rotator.h"
#include "world/Scaler.h"

namespace glidepath {

namespace {

using QuarrixSDKSlim::eButtonInteractivityChangeReason;
using QuarrixSDKSlim::eRewardVideoCallResult;

// Without a loaded config this is false, which selects the legacy coin sender.
bool isUseCollectables() {
    const GameConfig* config = GameConfig::Instance();
    return config && config->HUD.IsUseCollectables;
}

} // namespace

void Button_ClaimMoney_RV_1::SetRefs() {
    std::vector<QuarrixSDKSlim::ExtendedButton_RV*> buttons =
        gameObject().getComponentsInChildren<QuarrixSDKSlim::ExtendedButton_RV>(true);
    // The first button found is the claim button, and the senders are looked up on its own object,
    // not on its children.
    m_ClaimRV = buttons.empty() ? nullptr : buttons.front();
    if (m_ClaimRV) {
        m_MultipliedCoinSender = m_ClaimRV->gameObject().getComponent<QuarrixSDKSlim::CollectableSender>();
        m_MultipliedCoinSenderLegacy = m_ClaimRV->gameObject().getComponent<QuarrixSDKSlim::CoinSender>();
    }
    m_RewardArrow = gameObject().findDeep("Reward Arrow");
    m_RewardArrowRotator = m_RewardArrow ? m_RewardArrow->getComponent<Rotator>() : nullptr;
    engine::GameObject* group = gameObject().findDeep("Coin Group Reward");
    m_CoinGroupScaler = group ? group->getComponent<Scaler>() : nullptr;
}

void Button_ClaimMoney_RV_1::Set(int i_CoinAmount, RewardVideoCallResult i_RewardVideoCallResult,
                                 Action i_OnClaimSuccess, Action i_OnClaimFailed, Action i_OnClaimCompleted) {
    // The amount is stored first because the update below passes it on to the sender.
    m_MoneyToReceive = i_CoinAmount;
    UpdateMoneyToReceivedRV();
    SetEvents(std::move(i_RewardVideoCallResult), std::move(i_OnClaimSuccess), std::move(i_OnClaimFailed),
              std::move(i_OnClaimCompleted));
}

void Button_ClaimMoney_RV_1::SetCoins(int i_CoinAmount) {
    m_MoneyToReceive = i_CoinAmount;
    UpdateMoneyToReceivedRV();
}

void Button_ClaimMoney_RV_1::SetEvents(RewardVideoCallResult i_RewardVideoCallResult, Action i_OnClaimSuccess,
                                       Action i_OnClaimFailed, Action i_OnClaimCompleted) {
    // Handlers are added to those already there, so a second Set without ResetEvents in between
    // makes both sets run. Empty ones are skipped.
    if (i_RewardVideoCallResult) m_OnRewardVideoCallback.subscribe(std::move(i_RewardVideoCallResult));
    if (i_OnClaimSuccess) m_OnClaimSuccess.subscribe(std::move(i_OnClaimSuccess));
    if (i_OnClaimFailed) m_OnClaimFailed.subscribe(std::move(i_OnClaimFailed));
    if (i_OnClaimCompleted) m_OnClaimCompleted.subscribe(std::move(i_OnClaimCompleted));
}

void Button_ClaimMoney_RV_1::ResetEvents() {
    m_OnRewardVideoCallback.clear();
    m_OnClaimSuccess.clear();
    m_OnClaimFailed.clear();
    m_OnClaimCompleted.clear();
}

// Fills one sender, chosen by the same switch ClaimRewardSuccess uses, so the sender that was
// given the amount is also the one that sends it.
void Button_ClaimMoney_RV_1::UpdateMoneyToReceivedRV() {
    if (isUseCollectables()) {
        if (m_MultipliedCoinSender) m_MultipliedCoinSender->Set(m_MoneyToReceivedRV());
    } else if (m_MultipliedCoinSenderLegacy) {
        m_MultipliedCoinSenderLegacy->SetCoins(m_MoneyToReceivedRV());
    }
}

void Button_ClaimMoney_RV_1::onEnable() {
    ++m_Opening;
    m_IsClaimClosed = false;
    // These two belong together: sector 0 stands for k_FirstMultiplier. As PickMultiplier ignores
    // an unchanged sector, resetting one without the other would leave a wrong amount in place.
    m_LastMultiplierPick = 0;
    m_MoneyMultiplier = k_FirstMultiplier;
    const auto& menus = QuarrixSDKSlim::MenuManagerV1::MenuScreenBase::m_MenuVars();
    if (m_RewardArrowRotator) {
        m_RewardArrowRotator->Duration = menus.RV_NeedleRotationDuration;
        m_RewardArrowRotator->Ease = menus.RV_NeedleRotationEase;
    }
    // Handlers of an earlier opening are bound to its number and do nothing in this one.
    const int opening = m_Opening;
    // The handlers hold a Ref instead of a bare this, and test it, because the video button may
    // call them late. The result handler compares just the opening number, so closing the claim
    // does not silence it.
    engine::Ref<Button_ClaimMoney_RV_1> self(this);
    if (m_ClaimRV)
        m_ClaimRV->Setup(
            [self, opening](eRewardVideoCallResult i_Result) {
                if (self && self->m_Opening == opening) self->RewardVideoButtonCallback(i_Result);
            },
            [self, opening] {
                if (self && self->isCurrent(opening)) self->ClaimRewardSuccess();
            },
            [self, opening] {
                if (self && self->isCurrent(opening)) self->ClaimRewardFailed();
            },
            QuarrixSDKSlim::RewardVideoPlacementIDs::LevelCompleted_ClaimRV,
            [self](bool i_Value, eButtonInteractivityChangeReason i_Reason) {
                if (self) self->OnClaimInteractivityChanged(i_Value, i_Reason);
            });
    // The needle's own enable, which comes after this one, puts it back at rest: it starts on the
    // first frame.
    m_StartNeedle = true;
    UpdateMoneyToReceivedRV();
}

void Button_ClaimMoney_RV_1::onDisable() {
    m_IsClaimClosed = true;
    // With the flag off, the caller's handlers survive into the next opening.
    if (m_ResetEventsOnDisable) ResetEvents();
}

bool Button_ClaimMoney_RV_1::claimButtonInteractable() const {
    return m_ClaimRV && m_ClaimRV->interactable();
}

void Button_ClaimMoney_RV_1::update() {
    if (m_StartNeedle) {
        // The flag drops even if the button cannot be used yet; the needle then starts from
        // OnClaimInteractivityChanged once it can.
        m_StartNeedle = false;
        if (claimButtonInteractable() && m_RewardArrowRotator) m_RewardArrowRotator->StartAnimation();
    }
    // Picking goes on after a click if the button keeps its look, as the needle may still be
    // turning.
    if (claimButtonInteractable() || (m_ClaimRV && !m_ClaimRV->DisableVisualOnClick)) PickMultiplier();
}

// Turns an angle of 0 to 360 into a signed one, so that sectors can lie on both sides of zero: 350
// becomes -10, while 180 stays 180. It takes off one full turn at most.
float Button_ClaimMoney_RV_1::FoldAngle(float i_Degrees) {
    return i_Degrees > 180.0f ? i_Degrees - 360.0f : i_Degrees;
}

float Button_ClaimMoney_RV_1::NeedleAngle() const {
    if (!m_RewardArrow) return 0.0f;
    return FoldAngle(m_RewardArrow->transform().localEulerAngles().z);
}

// Expects the bounds in descending order. With 90, 30, -30, -90, an angle of 10 lies between 30
// and -30 and gives sector 1; exactly 30 fits two sectors and the first, 0, wins. Outside the
// bounds the result is -1.
int Button_ClaimMoney_RV_1::SectorOf(const std::vector<float>& i_Angles, float i_Angle) {
    // Counted with signed sizes: fewer than two bounds make no sector at all.
    for (std::size_t i = 0; i + 1 < i_Angles.size(); ++i)
        if (i_Angles[i + 1] <= i_Angle && i_Angle <= i_Angles[i]) return static_cast<int>(i);
    return -1;
}

void Button_ClaimMoney_RV_1::PickMultiplier() {
    const int sector = SectorOf(m_MultiplierAngles, NeedleAngle());
    // Outside the bounds the last pick stands. An unchanged sector stops here too, so the scaler's
    // animation starts on a change of sector and not on each frame.
    if (sector < 0 || sector == m_LastMultiplierPick) return;
    m_LastMultiplierPick = sector;
    // Sector 2, for example, gives k_FirstMultiplier + 2.
    m_MoneyMultiplier = sector + k_FirstMultiplier;
    UpdateMoneyToReceivedRV();
    if (m_CoinGroupScaler) m_CoinGroupScaler->StartAnimation();
}

void Button_ClaimMoney_RV_1::OnClaimInteractivityChanged(bool i_Value, eButtonInteractivityChangeReason) {
    if (!m_RewardArrowRotator) return;
    if (i_Value)
        m_RewardArrowRotator->RestartAnimation();
    else
        m_RewardArrowRotator->PauseAnimation();
}

// On success the needle is stopped and its rotation kept for ClaimRewardSuccess, which may come
// later. Listeners hear about any result, not just a success.
void Button_ClaimMoney_RV_1::RewardVideoButtonCallback(eRewardVideoCallResult i_Result) {
    if (i_Result == eRewardVideoCallResult::Success) {
        if (m_RewardArrowRotator) m_RewardArrowRotator->PauseAnimation();
        if (m_RewardArrow) m_LastPickedAngle = m_RewardArrow->transform().rotation();
    }
    m_OnRewardVideoCallback.raise(i_Result);
}

void Button_ClaimMoney_RV_1::ClaimRewardSuccess() {
    // One reward per opening.
    m_IsClaimClosed = true;
    if (m_RewardArrowRotator) m_RewardArrowRotator->PauseAnimation();
    // Back to the angle of the video's success before picking, so that a needle moved since then
    // cannot change the reward. If the sector is the last one picked, the sender already holds the
    // amount.
    if (m_RewardArrow) m_RewardArrow->transform().setRotation(m_LastPickedAngle);
    PickMultiplier();
    engine::Ref<Button_ClaimMoney_RV_1> self(this);
    // Passed to the sender to call when it is done, hence the Ref check. Without a sender of the
    // chosen kind, m_OnClaimCompleted is not raised from here, though m_OnClaimSuccess still is.
    auto completed = [self] {
        if (self) self->m_OnClaimCompleted.raise();
    };
    if (isUseCollectables()) {
        if (m_MultipliedCoinSender) m_MultipliedCoinSender->Send(completed);
    } else if (m_MultipliedCoinSenderLegacy) {
        m_MultipliedCoinSenderLegacy->SendCoins(completed);
    }
    m_OnClaimSuccess.raise();
}

// The claim stays open, so another try in the same opening can still pay. A button still usable
// lets the needle go on from where it stopped; otherwise the pick returns to sector 0 and the
// needle's values are reset.
void Button_ClaimMoney_RV_1::ClaimRewardFailed() {
    if (claimButtonInteractable()) {
        if (m_RewardArrowRotator) m_RewardArrowRotator->ContinueAnimation();
    } else {
        m_LastMultiplierPick = 0;
        m_MoneyMultiplier = k_FirstMultiplier;
        UpdateMoneyToReceivedRV();
        if (m_RewardArrowRotator) m_RewardArrowRotator->ResetValues();
    }
    m_OnClaimFailed.raise();
}

} // namespace glidepath
