/*
 * Passes ad requests on to the banner, interstitial and rewarded video parts looked up from the
 * component's own game object. The constructor prepares the two events, and SetRefs fills the part
 * references, which must happen before a request can reach a part. A request whose part was not
 * found does nothing, and an availability question then answers false.
 */
#include "ads/IronSourceAdapter.h"

#include "engine/core/GameObject.h"

namespace QuarrixSDKSlim {

namespace {

// There is no authoring editor on this platform, where every ad would count as available.
constexpr bool k_IsEditor = false;

} // namespace

IronSourceMediation::IronSourceMediation() {
    // Each holds one empty handler from the start, so a raise never meets an empty list.
    m_OnInterstitialAdReadyEvent.subscribe([] {});
    m_OnInitializedCallback.subscribe([] {});
}

void IronSourceMediation::SetRefs() {
    engine::GameObject& object = gameObject();
    // A reference that is already set is kept and only empty ones are looked up, so SetRefs can
    // run from both awake and OnValidate without replacing a part.
    if (!m_IronSourceBanner) m_IronSourceBanner = object.getComponentInChildren<IronSourceBanner>(true);
    if (!m_IronSourceInterstitial)
        m_IronSourceInterstitial = object.getComponentInChildren<IronSourceInterstitial>(true);
    if (!m_IronSourceRewardVideo)
        m_IronSourceRewardVideo = object.getComponentInChildren<IronSourceRewardVideo>(true);
}

bool IronSourceMediation::IsInterstitialAvailable() {
    // k_IsEditor is false, so this branch is not taken and the answer comes from the part.
    if (k_IsEditor) return true;
    IronSourceInterstitial* part = m_IronSourceInterstitial.get();
    return part && part->IsInterstitialAvailable();
}

bool IronSourceMediation::IsRewardVideoAvailable() {
    if (k_IsEditor) return true;
    IronSourceRewardVideo* part = m_IronSourceRewardVideo.get();
    return part && part->IsRewardVideoAvailable();
}

void IronSourceMediation::ShowBanner(std::shared_ptr<BannerEvents> i_BannerEvents) {
    if (IronSourceBanner* part = m_IronSourceBanner.get()) part->ShowBanner(std::move(i_BannerEvents));
}

void IronSourceMediation::ShowInterstitial(std::shared_ptr<InterstitialEvents> i_InterstitialEvents,
                                           bool i_IsDummyAd) {
    // Without a part the bundle goes no further and none of its events is raised here, so the
    // caller hears nothing back.
    if (IronSourceInterstitial* part = m_IronSourceInterstitial.get())
        part->ShowInterstitial(std::move(i_InterstitialEvents), i_IsDummyAd);
}

void IronSourceMediation::ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_RewardVideoEvents,
                                          bool i_IsDummyAd) {
    if (IronSourceRewardVideo* part = m_IronSourceRewardVideo.get())
        part->ShowRewardVideo(std::move(i_RewardVideoEvents), i_IsDummyAd);
}

void IronSourceMediation::HideBanner() {
    if (IronSourceBanner* part = m_IronSourceBanner.get()) part->HideBanner();
}

void IronSourceMediation::DestroyBanner() {
    if (IronSourceBanner* part = m_IronSourceBanner.get()) part->DestroyBanner();
}

void IronSourceMediation::LoadInterstitial() {
    if (IronSourceInterstitial* part = m_IronSourceInterstitial.get()) part->LoadInterstitial();
}

} // namespace QuarrixSDKSlim
