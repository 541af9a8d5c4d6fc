/*
 * Raises and refills the event bundles of the three ad formats, all by the same pattern. A raising
 * method gives its slot and the bundle's PlacementId to raiseWithPlacement, which calls the
 * handlers with a copy of the placement. ResetCallbacks prepares a bundle for a request: it
 * overwrites the slots with the global subscribers, adds the caller's callbacks behind them and
 * sets the placement last. InjectCallBacks does the copying alone.
 */
#include "ads/MediationEvents.h"

namespace QuarrixSDKSlim {

namespace {

// A handler may change the bundle's placement while it runs; every handler of one raise
// still hears the placement the raise began with.
template <class Slot, class... Extra>
void raiseWithPlacement(const std::string& i_Placement, const Slot& i_Slot, Extra&&... i_Extra) {
    // Only live handlers count here, so a slot whose owners are all destroyed returns before the
    // string is copied.
    if (i_Slot.empty()) return;
    const std::string placement = i_Placement;
    i_Slot.raise(placement, std::forward<Extra>(i_Extra)...);
}

// With a target of [a] and a source of [g], replacing gives [g] and appending gives [a, g]. Both
// share the source's entries, tokens included, so a source token can also unsubscribe the handler
// from the target, without touching the source's own list.
template <class Slot> void inject(Slot& o_Slot, const Slot& i_Source, bool i_Append) {
    if (!i_Append)
        o_Slot = i_Source;
    else
        o_Slot.append(i_Source);
}

// "None" means keep, not clear: a bundle holding "Shop" still holds "Shop" after a reset with
// "None".
void setPlacement(std::string& o_PlacementId, const std::string& i_PlacementId) {
    if (i_PlacementId != k_NoPlacement) o_PlacementId = i_PlacementId;
}

} // namespace

void BannerEvents::OnDestroyed() const {
    raiseWithPlacement(PlacementId, DestroyedEvent);
}
void BannerEvents::OnShown() const {
    raiseWithPlacement(PlacementId, ShownEvent);
}
void BannerEvents::OnHidden() const {
    raiseWithPlacement(PlacementId, HiddenEvent);
}
// Handlers get the error and the placement by reference, valid only during the raise; one that
// needs them later must copy them.
void BannerEvents::OnFailed(const IAdNetworkError& i_AdNetworkError) const {
    raiseWithPlacement(PlacementId, FailedEvent, i_AdNetworkError);
}

void BannerEvents::ResetCallbacks(const BannerEvents& i_GlobalEvents, BannerShown i_ShownEvent,
                                  BannerHidden i_HiddenEvent, BannerFailed i_FailedEvent,
                                  BannerDestroyed i_BannerDestroyed, const std::string& i_PlacementId) {
    // This has to come first, because it overwrites the slots and would wipe the callbacks
    // subscribed below. It also drops the previous request's callbacks, which would otherwise hear
    // this request's outcome.
    InjectCallBacks(i_GlobalEvents, false);
    ShownEvent.subscribe(std::move(i_ShownEvent));
    HiddenEvent.subscribe(std::move(i_HiddenEvent));
    FailedEvent.subscribe(std::move(i_FailedEvent));
    DestroyedEvent.subscribe(std::move(i_BannerDestroyed));
    setPlacement(PlacementId, i_PlacementId);
}

void BannerEvents::InjectCallBacks(const BannerEvents& i_Source, bool i_Append) {
    inject(DestroyedEvent, i_Source.DestroyedEvent, i_Append);
    inject(ShownEvent, i_Source.ShownEvent, i_Append);
    inject(HiddenEvent, i_Source.HiddenEvent, i_Append);
    inject(FailedEvent, i_Source.FailedEvent, i_Append);
}

void InterstitialEvents::OnOpened() const {
    raiseWithPlacement(PlacementId, OpenEvent);
}
void InterstitialEvents::OnClosed() const {
    raiseWithPlacement(PlacementId, CloseEvent);
}
void InterstitialEvents::OnShownSuccess() const {
    raiseWithPlacement(PlacementId, ShownEvent);
}
void InterstitialEvents::OnShownFailed(const IAdNetworkError& i_AdNetworkError) const {
    raiseWithPlacement(PlacementId, ShownFailEvent, i_AdNetworkError);
}

// The shown, open and close callbacks have the same type, so arguments given in the wrong order
// still compile. Their order here also differs from that of the slots in the class.
void InterstitialEvents::ResetCallbacks(const InterstitialEvents& i_GlobalEvents,
                                        InterstitialShown i_InterstitialShown,
                                        InterstitialOpen i_InterstitialOpen,
                                        InterstitialClose i_InterstitialClose,
                                        InterstitialShownFail i_InterstitialShownFail,
                                        const std::string& i_PlacementId) {
    InjectCallBacks(i_GlobalEvents, false);
    ShownEvent.subscribe(std::move(i_InterstitialShown));
    OpenEvent.subscribe(std::move(i_InterstitialOpen));
    CloseEvent.subscribe(std::move(i_InterstitialClose));
    ShownFailEvent.subscribe(std::move(i_InterstitialShownFail));
    setPlacement(PlacementId, i_PlacementId);
}

// Appending does not look for duplicates: appending the same source twice makes its handlers run
// twice per raise.
void InterstitialEvents::InjectCallBacks(const InterstitialEvents& i_Source, bool i_Append) {
    inject(OpenEvent, i_Source.OpenEvent, i_Append);
    inject(CloseEvent, i_Source.CloseEvent, i_Append);
    inject(ShownEvent, i_Source.ShownEvent, i_Append);
    inject(ShownFailEvent, i_Source.ShownFailEvent, i_Append);
}

void RewardVideoEvents::OnSuccess() const {
    raiseWithPlacement(PlacementId, SuccessEvent);
}
void RewardVideoEvents::OnOpened() const {
    raiseWithPlacement(PlacementId, OpenEvent);
}
// The flag tells handlers whether this video earned its reward; the MAX adapter passes the value
// it gathered up to the close.
void RewardVideoEvents::OnClosed(bool i_IsRVSuccess) const {
    raiseWithPlacement(PlacementId, CloseEvent, i_IsRVSuccess);
}
void RewardVideoEvents::OnFailed(const IAdNetworkError& i_AdNetworkError) const {
    raiseWithPlacement(PlacementId, FailEvent, i_AdNetworkError);
}

void RewardVideoEvents::ResetCallbacks(const RewardVideoEvents& i_GlobalEvents,
                                       RewardVideoSuccess i_RewardVideoSuccess,
                                       RewardVideoOpen i_RewardVideoOpen, RewardVideoClose i_RewardVideoClose,
                                       RewardVideoFail i_RewardVideoFail, const std::string& i_PlacementId) {
    // The global subscribers are copied as they stand now. One added to the global bundle later is
    // not heard through this bundle until it is refilled.
    InjectCallBacks(i_GlobalEvents, false);
    SuccessEvent.subscribe(std::move(i_RewardVideoSuccess));
    OpenEvent.subscribe(std::move(i_RewardVideoOpen));
    CloseEvent.subscribe(std::move(i_RewardVideoClose));
    FailEvent.subscribe(std::move(i_RewardVideoFail));
    setPlacement(PlacementId, i_PlacementId);
}

void RewardVideoEvents::InjectCallBacks(const RewardVideoEvents& i_Source, bool i_Append) {
    inject(SuccessEvent, i_Source.SuccessEvent, i_Append);
    inject(OpenEvent, i_Source.OpenEvent, i_Append);
    inject(CloseEvent, i_Source.CloseEvent, i_Append);
    inject(FailEvent, i_Source.FailEvent, i_Append);
}

} // namespace QuarrixSDKSlim
