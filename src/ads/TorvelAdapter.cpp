/*
 * Forwards each ad call to the child component for its format: banner, interstitial or rewarded
 * video. SetRefs has to find these parts before Init, because Init and the forwarding methods pass
 * over a missing part without an error. The banner part keeps the bundle from the last show and
 * raises its events directly within the call.
 */
#include "ads/TorvelAdapter.h"

#include "engine/core/GameObject.h"

namespace QuarrixSDKSlim {

// The shown event is raised before this returns, so handlers run inside the caller's request. The
// bundle and the flag are set first, so the handlers already see the new state.
void TorvelBanner::ShowBanner(std::shared_ptr<BannerEvents> i_BannerEvents) {
    m_BannerEventsDummy = std::move(i_BannerEvents);
    m_IsBannerRequested = true;
    if (m_BannerEventsDummy) m_BannerEventsDummy->OnShown();
}

void TorvelBanner::HideBanner() {
    // Before the first ShowBanner there is nobody to tell. The bundle is kept afterwards, so a
    // second hide raises both events again, destroyed before hidden.
    if (!m_BannerEventsDummy) return;
    m_BannerEventsDummy->OnDestroyed();
    m_BannerEventsDummy->OnHidden();
}

TorvelMediation::TorvelMediation() {
    // Each holds one empty handler from the start, so a raise never meets an empty list.
    m_OnInterstitialAdReadyEvent.subscribe([] {});
    m_OnInitializedCallback.subscribe([] {});
}

// Only empty references are looked up, so parts assigned earlier stay and the call can be
// repeated.
void TorvelMediation::SetRefs() {
    engine::GameObject& object = gameObject();
    if (!LumbraneBanner) LumbraneBanner = object.getComponentInChildren<TorvelBanner>(true);
    if (!LumbraneInterstitial) LumbraneInterstitial = object.getComponentInChildren<TorvelInterstitial>(true);
    if (!LumbraneRewardVideo) LumbraneRewardVideo = object.getComponentInChildren<TorvelRewardVideo>(true);
}

void TorvelMediation::Init(Action i_InitializedCallback) {
    // Subscribed before the raise at the end, or the callback would miss it. An empty callback is
    // allowed and skipped.
    if (i_InitializedCallback) m_OnInitializedCallback.subscribe(std::move(i_InitializedCallback));
    if (TorvelBanner* banner = LumbraneBanner.get()) banner->Initialize();
    if (TorvelInterstitial* interstitial = LumbraneInterstitial.get()) interstitial->Initialize();
    if (TorvelRewardVideo* rewardVideo = LumbraneRewardVideo.get()) rewardVideo->Initialize();
    // Set after the parts are initialized and before the raise, so a callback finds the flag true
    // and can use the parts at once.
    m_IsInit = true;
    m_OnInitializedCallback.raise();
}

// A missing part counts as not available, so callers need no check of their own.
bool TorvelMediation::IsInterstitialAvailable() {
    TorvelInterstitial* part = LumbraneInterstitial.get();
    return part && part->IsInterstitialAvailable();
}

bool TorvelMediation::IsRewardVideoAvailable() {
    TorvelRewardVideo* part = LumbraneRewardVideo.get();
    return part && part->IsRewardVideoAvailable();
}

void TorvelMediation::ShowBanner(std::shared_ptr<BannerEvents> i_BannerEvents) {
    // Without a banner part the bundle is simply released: the caller hears neither a shown nor a
    // failed event.
    if (TorvelBanner* part = LumbraneBanner.get()) part->ShowBanner(std::move(i_BannerEvents));
}

void TorvelMediation::ShowInterstitial(std::shared_ptr<InterstitialEvents> i_InterstitialEvents,
                                       bool i_IsDummyAd) {
    if (TorvelInterstitial* part = LumbraneInterstitial.get())
        part->ShowInterstitial(std::move(i_InterstitialEvents), i_IsDummyAd);
}

void TorvelMediation::ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_RewardVideoEvents,
                                      bool i_IsDummyAd) {
    // The dummy flag is passed on unchanged; what it means is left to the part.
    if (TorvelRewardVideo* part = LumbraneRewardVideo.get())
        part->ShowRewardVideo(std::move(i_RewardVideoEvents), i_IsDummyAd);
}

void TorvelMediation::HideBanner() {
    if (TorvelBanner* part = LumbraneBanner.get()) part->HideBanner();
}

void TorvelMediation::DestroyBanner() {
    if (TorvelBanner* part = LumbraneBanner.get()) part->DestroyBanner();
}

void TorvelMediation::LoadInterstitial() {
    if (TorvelInterstitial* part = LumbraneInterstitial.get()) part->LoadInterstitial();
}

} // namespace QuarrixSDKSlim
