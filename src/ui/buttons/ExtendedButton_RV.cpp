/*
 * Ties a button's tappable state to whether a rewarded video is loaded, and shows that video on a
 * tap. Both Setup forms install the handler built by clickHandler; the plain one follows
 * availability at once, the fade-in one from the end of the delay. A tap turns the button off, and
 * the video's closing leads to onSuccess or onFail, which settle its next state. Two flags carry
 * the state between these calls: whether a video is showing and whether the availability event is
 * subscribed.
 */
#include "ui/buttons/ExtendedButton_RV.h"

#include <utility>

#include "ads/AdsManager.h"

namespace QuarrixSDKSlim {

// The subscription flag starts false in a copy because the event knows only the original; a copied
// true would make setAutoInteractivityEvent(true) return without subscribing.
ExtendedButton_RV::ExtendedButton_RV(const ExtendedButton_RV& other)
    : Cloneable(other), DisableButtonAfterAdShown(other.DisableButtonAfterAdShown),
      DisableVisualOnClick(other.DisableVisualOnClick) {
    // A copy follows nothing and shows nothing until its screen sets it up.
}

bool ExtendedButton_RV::isRewardVideoLoaded() {
    return glidepath::AdsManager::Instance().IsRewardVideoLoaded();
}

void ExtendedButton_RV::Setup(RewardVideoCallResult i_RewardVideoCallResult,
                              Action i_CloseWithSuccessCallback, Action i_CloseWithFailCallback,
                              const std::string& i_PlacementID,
                              InteractivityChangedCallback i_OnInteractivityChanged) {
    if (_IsSetup) return;
    m_IsSetup(true);
    m_IsShowingAd = false;
    setAutoInteractivityEvent(true);
    setInteractable(isRewardVideoLoaded(), eButtonInteractivityChangeReason::RV_Availability);
    onClick.subscribe(clickHandler(std::move(i_RewardVideoCallResult), std::move(i_CloseWithSuccessCallback),
                                   std::move(i_CloseWithFailCallback), i_PlacementID));
    // Subscribed last, so the starting state set above is not reported to this handler.
    if (i_OnInteractivityChanged) OnInteractivityChanged.subscribe(std::move(i_OnInteractivityChanged));
}

void ExtendedButton_RV::Setup(const TweenData& i_TweenData, RewardVideoCallResult i_RewardVideoCallResult,
                              Action i_CloseWithSuccessCallback, Action i_CloseWithFailCallback,
                              const std::string& i_PlacementID,
                              InteractivityChangedCallback i_OnInteractivityChanged) {
    // Checked here but not marked here: the base Setup makes the same check and sets the mark
    // itself, so marking first would turn that call into a no-op.
    if (_IsSetup) return;
    m_IsShowingAd = false;
    // Inert and invisible until the delay ends, which starts the availability tracking.
    ExtendedButton_FadeAnim::Setup(i_TweenData,
                                   clickHandler(std::move(i_RewardVideoCallResult),
                                                std::move(i_CloseWithSuccessCallback),
                                                std::move(i_CloseWithFailCallback), i_PlacementID),
                                   {}, {}, {}, {}, {}, std::move(i_OnInteractivityChanged));
}

ExtendedButton::ClickHandler ExtendedButton_RV::clickHandler(RewardVideoCallResult i_RewardVideoCallResult,
                                                             Action i_CloseWithSuccessCallback,
                                                             Action i_CloseWithFailCallback,
                                                             std::string i_PlacementID) {
    // The handler and both video callbacks capture this reference rather than a bare pointer, and
    // test it whenever outside code may have destroyed the button in between.
    engine::Ref<ExtendedButton_RV> self(this);
    return
        [self, result = std::move(i_RewardVideoCallResult), success = std::move(i_CloseWithSuccessCallback),
         fail = std::move(i_CloseWithFailCallback), placement = std::move(i_PlacementID)] {
            if (!self) return;
            // The video closes long after this tap; by then the button may be gone.
            const eRewardVideoCallResult answer = glidepath::AdsManager::Instance().ShowRewardVideo(
                [self, success] {
                    if (self) self->onSuccess(success);
                },
                [self, fail] {
                    if (self) self->onFail(fail);
                },
                placement);
            if (!self) return;
            // Recorded before the result callback runs, so code called from there already sees the
            // right IsShowingAd().
            self->m_IsShowingAd = answer == eRewardVideoCallResult::Success;
            if (result) result(answer);
            // Turned off whatever the answer was. Availability is still followed, so a later
            // report can turn the button on again.
            if (self) self->setInteractable(false, eButtonInteractivityChangeReason::Manual);
        };
}

void ExtendedButton_RV::onSuccess(const Action& i_CloseWithSuccessCallback) {
    m_IsShowingAd = false;
    if (i_CloseWithSuccessCallback) i_CloseWithSuccessCallback();
    // Without this option the button goes on following availability, and the next report of a
    // loaded video makes it tappable again.
    if (DisableButtonAfterAdShown) {
        // Unsubscribing comes first, so a video loaded later cannot switch the used button back
        // on.
        setAutoInteractivityEvent(false);
        setInteractable(false, eButtonInteractivityChangeReason::Manual);
    }
}

void ExtendedButton_RV::onFail(const Action& i_CloseWithFailCallback) {
    // Cleared before the state is set below; otherwise the button would count as still showing its
    // video and could keep its normal look with no video loaded.
    m_IsShowingAd = false;
    if (i_CloseWithFailCallback) i_CloseWithFailCallback();
    setInteractable(isRewardVideoLoaded(), eButtonInteractivityChangeReason::RV_Availability);
}

// Several paths ask for the same value, such as a reset followed by destruction. The flag lets
// repeats pass without effect, so the handler is not subscribed twice.
void ExtendedButton_RV::setAutoInteractivityEvent(bool i_Value) {
    if (i_Value == m_IsAutoInteractivityEventSetup) return;
    if (i_Value)
        AdsManagerBase::OnRewardVideoAvailabilityChange().subscribe(
            this, &ExtendedButton_RV::onRewardVideoAvailabilityChange);
    else
        AdsManagerBase::OnRewardVideoAvailabilityChange().unsubscribe(
            this, &ExtendedButton_RV::onRewardVideoAvailabilityChange);
    m_IsAutoInteractivityEventSetup = i_Value;
}

void ExtendedButton_RV::onRewardVideoAvailabilityChange(bool i_Value) {
    setInteractable(i_Value, eButtonInteractivityChangeReason::RV_Availability);
}

void ExtendedButton_RV::setInteractable(bool i_Value, eButtonInteractivityChangeReason i_Reason) {
    // The qualified name bypasses virtual dispatch. A plain call would reach this class's own
    // SetInteractable, which calls back here without end.
    ExtendedButton::SetInteractable(i_Value, i_Reason);
    // With DisableVisualOnClick off, a button turned off by hand or while its video plays keeps
    // its normal look.
    const bool keepsLook = i_Reason == eButtonInteractivityChangeReason::Manual || m_IsShowingAd;
    if (!DisableVisualOnClick && keepsLook) SetAssetsState(eButtonState::Normal);
}

void ExtendedButton_RV::SetInteractable(bool i_Value) {
    SetInteractable(i_Value, eButtonInteractivityChangeReason::RV_Availability);
}

// True is a request to follow availability, not a promise: with no video loaded the button stays
// off now and turns on when one is reported.
void ExtendedButton_RV::SetInteractable(bool i_Value, eButtonInteractivityChangeReason i_Reason) {
    setAutoInteractivityEvent(i_Value);
    setInteractable(i_Value && isRewardVideoLoaded(), i_Reason);
}

void ExtendedButton_RV::OnFadeAnimDelayCallback() {
    setAutoInteractivityEvent(true);
    setInteractable(isRewardVideoLoaded(), eButtonInteractivityChangeReason::RV_Availability);
}

void ExtendedButton_RV::ResetState() {
    setAutoInteractivityEvent(false);
    ExtendedButton_FadeAnim::ResetState();
}

void ExtendedButton_RV::onDestroy() {
    // The event holds a pointer to this button, so it has to let go before the button is
    // destroyed.
    setAutoInteractivityEvent(false);
    Cloneable::onDestroy();
}

} // namespace QuarrixSDKSlim
