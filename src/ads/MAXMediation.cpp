/*
 * Starts the ad SDK, brings its format parts to life once it is ready and then forwards ad
 * requests to them. awake finds the parts and attaches the SDK to the scene; Init subscribes, sets
 * the key and starts the SDK; the ready notification then initialises the parts, sets the init
 * flag and raises the initialised event, in that order. A consent answer given later is sent on
 * separately. Requests for a part that was not found are dropped, and availability is then false.
 */
#include "ads/MAXMediation.h"

#include "ads/MAXBanner.h"
#include "ads/MAXInterstitial.h"
#include "ads/MAXMainThread.h"
#include "ads/MAXRewardVideo.h"
#include "core/GameLoopServices.h"
#include "core/config/GameConfig.h"
#include "core/config/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/AdNetwork.h"
#include "storage/StorageManager.h"
#include "ui/screens/Screen_GDPR.h"

namespace QuarrixSDKSlim {

namespace {

constexpr const char* k_GDPRScreenName = "Screen_GDPR";
// There is no authoring editor on this platform.
constexpr bool k_IsEditor = false;

engine::AdNetwork& sdk() {
    return engine::AdNetwork::instance();
}

bool isGDPRRequired() {
    const glidepath::GameConfig* config = glidepath::GameConfig::Instance();
    // A missing config counts as not required.
    return config && config->Menus.GDPR.IsGDPRRequired;
}

} // namespace

MAXMediation::MAXMediation() {
    // Each holds one empty handler from the start, so a raise never meets an empty list.
    m_OnInterstitialAdReadyEvent.subscribe([] {});
    m_OnInitializedCallback.subscribe([] {});
}

void MAXMediation::awake() {
    SetRefs();
    // The SDK draws its ads and delivers its notifications in this scene.
    sdk().attach(scene());
}

void MAXMediation::SetRefs() {
    engine::GameObject& object = gameObject();
    // Only empty references are looked up, so repeated calls from awake and OnValidate keep the
    // parts already set.
    if (!m_MAXBanner) m_MAXBanner = object.getComponentInChildren<MAXBanner>(true);
    if (!m_MAXInterstitial) m_MAXInterstitial = object.getComponentInChildren<MAXInterstitial>(true);
    if (!m_MAXRewardVideo) m_MAXRewardVideo = object.getComponentInChildren<MAXRewardVideo>(true);
}

bool MAXMediation::ConsentForNetwork() {
    // Storage is consulted only when the consent screen is required; otherwise the stored answer
    // plays no role.
    if (!isGDPRRequired()) return true;
    return glidepath::StorageManager::Instance().IsGDPRConsentGiven();
}

void MAXMediation::Init(Action i_InitializedCallback) {
    // Callbacks add up: a second Init with another callback leaves the first one subscribed, and
    // both run when the SDK reports ready.
    if (i_InitializedCallback) m_OnInitializedCallback.subscribe(std::move(i_InitializedCallback));
    // Drops the subscriptions of an earlier Init, which would otherwise make each SDK notification
    // run its handler twice.
    unsubscribeSdk();
    engine::Ref<MAXMediation> self(this);
    m_SdkInitializedToken =
        sdk().onSdkInitialized.subscribe([self](const engine::AdSdkConfiguration& i_Config) {
            // Only the dialog state is copied out, since the configuration is a reference that
            // need not live until the action runs.
            RunOnMainThread(
                self, [state = i_Config.consentDialogState](MAXMediation& m) { m.onSdkInitialized(state); });
        });
    // Every load raises the ready event, not only the first.
    m_InterstitialLoadedToken = sdk().onInterstitialLoaded.subscribe([self](const std::string&) {
        RunOnMainThread(self, [](MAXMediation& m) { m.m_OnInterstitialAdReadyEvent.raise(); });
    });
    // This event comes from the consent screen and not from the SDK, so the handler is called
    // directly and does not pass through RunOnMainThread.
    m_ConsentAcceptedToken =
        glidepath::Screen_GDPR::OnAcceptButtonPressed.subscribe(*this, [this] { onConsentAccepted(); });
    const GameSettings* settings = GameSettings::Instance();
    sdk().setSdkKey(settings ? settings->AdsMediation.MAXSDKKey : std::string());
    // Comes last, so that the handlers above are in place before the SDK can report ready and the
    // key is set before it starts.
    sdk().initialize(ConsentForNetwork());
}

void MAXMediation::onSdkInitialized(int i_ConsentDialogState) {
    sdk().setHasUserConsent(true);
    const bool dialogApplies = i_ConsentDialogState == 0 || i_ConsentDialogState == 1;
    // The screen opens only if all three conditions hold: consent is required, none is stored, and
    // the dialog state is 0 or 1. A state of 2, for example, leaves it closed.
    if (isGDPRRequired() && !glidepath::StorageManager::Instance().IsGDPRConsentGiven() &&
        (dialogApplies || k_IsEditor)) {
        // Without a menu manager no screen opens and start-up continues. It does not wait for the
        // player in either case.
        if (IMenuManager* menus = scene().findObjectOfType<IMenuManager>())
            menus->OpenScreen(k_GDPRScreenName);
    }
    // The parts subscribe to the SDK before the flag and the event below announce readiness, so a
    // listener that loads an ad at once finds their handlers registered.
    if (MAXBanner* banner = m_MAXBanner.get()) banner->Initialize();
    if (MAXInterstitial* interstitial = m_MAXInterstitial.get()) interstitial->Initialize();
    if (MAXRewardVideo* rewardVideo = m_MAXRewardVideo.get()) rewardVideo->Initialize();
    m_IsInit = true;
    m_OnInitializedCallback.raise();
}

void MAXMediation::onConsentAccepted() {
    // Reads the answer again instead of assuming yes, so the screen must have stored it before
    // raising its button event.
    sdk().setConsentGiven(ConsentForNetwork());
}

bool MAXMediation::IsInterstitialAvailable() {
    MAXInterstitial* part = m_MAXInterstitial.get();
    // The null test comes first, so a missing part answers false and is not called.
    return part && part->IsInterstitialAvailable();
}

bool MAXMediation::IsRewardVideoAvailable() {
    MAXRewardVideo* part = m_MAXRewardVideo.get();
    return part && part->IsRewardVideoAvailable();
}

void MAXMediation::ShowBanner(std::shared_ptr<BannerEvents> i_BannerEvents) {
    if (MAXBanner* part = m_MAXBanner.get()) part->ShowBanner(std::move(i_BannerEvents));
}

void MAXMediation::ShowInterstitial(std::shared_ptr<InterstitialEvents> i_InterstitialEvents,
                                    bool i_IsDummyAd) {
    // If the part is missing, the bundle is not passed on and none of its events is raised here.
    if (MAXInterstitial* part = m_MAXInterstitial.get())
        part->ShowInterstitial(std::move(i_InterstitialEvents), i_IsDummyAd);
}

void MAXMediation::ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_RewardVideoEvents, bool i_IsDummyAd) {
    if (MAXRewardVideo* part = m_MAXRewardVideo.get())
        part->ShowRewardVideo(std::move(i_RewardVideoEvents), i_IsDummyAd);
}

void MAXMediation::HideBanner() {
    if (MAXBanner* part = m_MAXBanner.get()) part->HideBanner();
}

void MAXMediation::DestroyBanner() {
    if (MAXBanner* part = m_MAXBanner.get()) part->DestroyBanner();
}

void MAXMediation::LoadInterstitial() {
    if (MAXInterstitial* part = m_MAXInterstitial.get()) part->LoadInterstitial();
}

void MAXMediation::ShowMediationDebugger() {
    sdk().showMediationDebugger();
}

engine::Ref<IBanner> MAXMediation::Banner() const {
    // Defined here because converting to the interface reference needs the full part type, which
    // the header only forward-declares.
    return m_MAXBanner;
}

engine::Ref<IInterstitial> MAXMediation::Interstitial() const {
    return m_MAXInterstitial;
}

engine::Ref<IRewardVideo> MAXMediation::RewardVideo() const {
    return m_MAXRewardVideo;
}

void MAXMediation::unsubscribeSdk() {
    // A token of 0 means no subscription. All three return to 0 at the end, so this can run before
    // the first Init, between two Inits and again in onDestroy.
    if (m_SdkInitializedToken != 0) sdk().onSdkInitialized.unsubscribe(m_SdkInitializedToken);
    // Removes only this class's own handler; the interstitial part holds a separate subscription
    // to the same event.
    if (m_InterstitialLoadedToken != 0) sdk().onInterstitialLoaded.unsubscribe(m_InterstitialLoadedToken);
    if (m_ConsentAcceptedToken != 0)
        glidepath::Screen_GDPR::OnAcceptButtonPressed.unsubscribe(m_ConsentAcceptedToken);
    m_SdkInitializedToken = m_InterstitialLoadedToken = m_ConsentAcceptedToken = 0;
}

void MAXMediation::onDestroy() {
    unsubscribeSdk();
}

} // namespace QuarrixSDKSlim
