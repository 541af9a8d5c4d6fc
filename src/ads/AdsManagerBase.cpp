/*
 * Decides when ads may load and show, and passes permitted requests to the mediation network.
 * Start-up waits for the remote configuration or a timeout, initialises the network once, and
 * after a delay starts the banner and the first interstitial load. A show request passes the
 * switches, refills a long-lived callback bundle and hands it to the network; handlers on the
 * global bundles then update counters, cool-downs and flags. Both full-screen kinds share one open
 * flag, so that neither starts over the other. Level hooks record the last outcome and offer an
 * interstitial at the next load.
 */
#include "ads/AdsManagerBase.h"

#include "ads/AdsManager.h"
#include "ads/MAXMediation.h"
#include "analytics/RemoteSettingsManager.h"
#include "core/Managers.h"
#include "core/config/GameConfig.h"
#include "core/utils/MainThreadDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "storage/StorageManager.h"

namespace QuarrixSDKSlim {

namespace {

constexpr const char* k_DebugPlacement = "Debug";

// Returns the event it was given, so a static reference can be initialised from the call and the
// empty handler is added only once.
template <class... Args> engine::Event<Args...>& seededEvent(engine::Event<Args...>& io_Event) {
    io_Event.subscribe([](Args...) {});
    return io_Event;
}

glidepath::StorageManager& storage() {
    return glidepath::StorageManager::Instance();
}

// Dummy ads stand in for real ones in development builds when the configuration asks for them.
bool useDummyAds() {
    const glidepath::GameConfig* config = glidepath::GameConfig::Instance();
    return config && config->AdsMediation.UseDummyAdsOnDevice();
}

// There is no authoring editor on this platform.
constexpr bool k_IsEditor = false;

} // namespace

// The event is created on first use, so it can be subscribed to before any manager exists. The
// order of the two statics matters: the event must be built before it is seeded. The three
// accessors below follow the same pattern.
engine::Event<>& AdsManagerBase::OnAdsMediationInitialized() {
    static engine::Event<> event;
    static engine::Event<>& seeded = seededEvent(event);
    return seeded;
}

engine::Event<>& AdsManagerBase::OnBannerShown() {
    static engine::Event<> event;
    static engine::Event<>& seeded = seededEvent(event);
    return seeded;
}

engine::Event<>& AdsManagerBase::OnBannerHidden() {
    static engine::Event<> event;
    static engine::Event<>& seeded = seededEvent(event);
    return seeded;
}

engine::Event<bool>& AdsManagerBase::OnRewardVideoAvailabilityChange() {
    static engine::Event<bool> event;
    static engine::Event<bool>& seeded = seededEvent(event);
    return seeded;
}

AdsManagerBase::AdsManagerBase() {
    InterstitialHandler.SetOwner(*this);
}

// Tries the set held through the managers object, then the settings singleton's. The result is a
// reference, so callers read the current values on each call instead of keeping a copy.
FirebaseRemoteConfig& AdsManagerBase::RemoteConfig() {
    if (!glidepath::Managers::IsInstanceNull())
        if (RemoteSettingsManager* r = glidepath::Managers::Instance().RemoteSettings.get())
            return r->FirebaseRemoteConfig;
    if (!RemoteSettingsManager::IsInstanceNull())
        return RemoteSettingsManager::Instance().FirebaseRemoteConfig;
    // The values live in the store, so without a manager a set of its own reads the same stored
    // values and defaults.
    static FirebaseRemoteConfig s_Stored;
    return s_Stored;
}

// ---- switches ------------------------------------------------------------------------------

bool AdsManagerBase::IsAdsMediationRemotelyEnabled() const {
    // OnAwakeEvent sets the override to false on this platform, so from then on the remote value
    // decides unless something sets the override again. The three switches below work the same
    // way.
    return AdsAlwaysAvailableInEditor || RemoteConfig().IsAdsEnabled.Value();
}

bool AdsManagerBase::IsBannerRemotelyEnabled() const {
    return RemoteConfig().IsBannerEnabled.Value() || AdsAlwaysAvailableInEditor;
}

bool AdsManagerBase::IsInterstitialRemotelyEnabled() const {
    return RemoteConfig().IsInterstitialEnabled.Value() || AdsAlwaysAvailableInEditor;
}

bool AdsManagerBase::IsRewardVideoRemotelyEnabled() const {
    return RemoteConfig().IsRewardVideosEnabled.Value() || AdsAlwaysAvailableInEditor;
}

bool AdsManagerBase::IsInterstitialLoaded() const {
    // A real ad needs the remote switch, a finished initialisation, a network and an ad ready in
    // it. Dummy ads count as loaded without any of these, so the show methods check IsInit and the
    // switches themselves.
    QuarrixSDKSlim::IMediationNetwork* network = IMediationNetwork.get();
    return (IsAdsMediationRemotelyEnabled() && IsInit && network && network->IsInterstitialAvailable()) ||
           (k_IsEditor && AdsAlwaysAvailableInEditor) || useDummyAds();
}

bool AdsManagerBase::IsRewardVideoLoaded() const {
    QuarrixSDKSlim::IMediationNetwork* network = IMediationNetwork.get();
    return (IsAdsMediationRemotelyEnabled() && IsInit && network && network->IsRewardVideoAvailable()) ||
           (k_IsEditor && AdsAlwaysAvailableInEditor) || useDummyAds();
}

// ---- start-up ------------------------------------------------------------------------------

void AdsManagerBase::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    if (!k_IsEditor) AdsAlwaysAvailableInEditor = false;
    // A network assigned beforehand is kept. If none is found either, InitMediation returns early
    // and no ad is ever requested.
    if (!IMediationNetwork) IMediationNetwork = gameObject().getComponentInChildren<MAXMediation>(true);
    if (!gameObject().getComponent<MainThreadDispatcher>()) gameObject().addComponent<MainThreadDispatcher>();
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated().subscribe(
        this, &AdsManagerBase::OnFirebaseRemotConfigUpdated);
    // No interstitial during the first cool-down of a run.
    storage().InterstitialCoolDownCounter = RemoteConfig().InterstitialCoolDown.Value();
    subscribeGlobalHandlers();
    // Starts mediation with the values at hand if the remote configuration does not arrive in
    // time. The name lets the update handler cancel the call.
    invoke(k_RemoteConfigTimeoutName, RemoteConfigTimeoutSeconds, [this] { RemoteConfigTimeout(); });
}

// The bookkeeping listens on the global bundles and not on the callbacks of a single request, so
// callers are free to pass nullptr for theirs.
void AdsManagerBase::subscribeGlobalHandlers() {
    BannerEventsGlobal.ShownEvent.subscribe(this, &AdsManagerBase::onBannerShown);
    BannerEventsGlobal.HiddenEvent.subscribe(this, &AdsManagerBase::onBannerHidden);
    BannerEventsGlobal.FailedEvent.subscribe(this, &AdsManagerBase::onBannerFailed);
    InterstitialEventsGlobal.ShownEvent.subscribe(this, &AdsManagerBase::onInterstitialShown);
    InterstitialEventsGlobal.CloseEvent.subscribe(this, &AdsManagerBase::onInterstitialClosed);
    InterstitialEventsGlobal.ShownFailEvent.subscribe(this, &AdsManagerBase::onInterstitialShownFailed);
    RewardVideoEventsGlobal.CloseEvent.subscribe(this, &AdsManagerBase::onRewardVideoClosed);
    RewardVideoEventsGlobal.FailEvent.subscribe(this, &AdsManagerBase::onRewardVideoFailed);
    OnRewardVideoAvailabilityChange().subscribe(this, &AdsManagerBase::onRewardVideoAvailabilityChangeIdle);
}

// Must mirror subscribeGlobalHandlers exactly: a handler added there and left out here would stay
// bound to a destroyed manager.
void AdsManagerBase::unsubscribeGlobalHandlers() {
    BannerEventsGlobal.ShownEvent.unsubscribe(this, &AdsManagerBase::onBannerShown);
    BannerEventsGlobal.HiddenEvent.unsubscribe(this, &AdsManagerBase::onBannerHidden);
    BannerEventsGlobal.FailedEvent.unsubscribe(this, &AdsManagerBase::onBannerFailed);
    InterstitialEventsGlobal.ShownEvent.unsubscribe(this, &AdsManagerBase::onInterstitialShown);
    InterstitialEventsGlobal.CloseEvent.unsubscribe(this, &AdsManagerBase::onInterstitialClosed);
    InterstitialEventsGlobal.ShownFailEvent.unsubscribe(this, &AdsManagerBase::onInterstitialShownFailed);
    RewardVideoEventsGlobal.CloseEvent.unsubscribe(this, &AdsManagerBase::onRewardVideoClosed);
    RewardVideoEventsGlobal.FailEvent.unsubscribe(this, &AdsManagerBase::onRewardVideoFailed);
    OnRewardVideoAvailabilityChange().unsubscribe(this, &AdsManagerBase::onRewardVideoAvailabilityChangeIdle);
}

void AdsManagerBase::onDestroy() {
    Singleton::onDestroy();
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated().unsubscribe(
        this, &AdsManagerBase::OnFirebaseRemotConfigUpdated);
    // The global bundles outlive the scene; a later manager must not find this one's handlers.
    unsubscribeGlobalHandlers();
    // The launch handler may still be waiting here if no interstitial became ready during the run.
    if (QuarrixSDKSlim::IMediationNetwork* network = IMediationNetwork.get())
        network->OnInterstitialAdReadyEvent().unsubscribe(this, &AdsManagerBase::ShowInterstitialOnLaunch);
}

// Can arrive after the timeout or more than once; InitMediation lets only one call through.
void AdsManagerBase::OnFirebaseRemotConfigUpdated(bool) {
    cancelInvoke(k_RemoteConfigTimeoutName);
    InitMediation();
}

void AdsManagerBase::RemoteConfigTimeout() {
    InitMediation();
}

void AdsManagerBase::InitMediation() {
    QuarrixSDKSlim::IMediationNetwork* network = IMediationNetwork.get();
    // The flag is set only past this test. A call refused for lack of a network or by the remote
    // switch therefore leaves the way open for a later configuration update to start mediation.
    if (!network || !IsAdsMediationRemotelyEnabled() || m_WasInitMediationCalled) return;
    m_WasInitMediationCalled = true;
    // Subscribed before Init, so an interstitial that becomes ready during initialisation is not
    // missed.
    if (RemoteConfig().InterstitalSessionStartEnabled.Value())
        network->OnInterstitialAdReadyEvent().subscribe(this, &AdsManagerBase::ShowInterstitialOnLaunch);
    // The network may finish after this manager is gone; the reference is tested when the callback
    // runs, where a captured raw pointer would dangle.
    engine::Ref<AdsManagerBase> self(this);
    network->Init([self] {
        if (self) self->onAdsMediationInitialized();
    });
}

void AdsManagerBase::onAdsMediationInitialized() {
    // Set before the event is raised, so that listeners can already request ads from their
    // handlers.
    IsInit = true;
    OnAdsMediationInitialized().raise();
    invoke(k_DelayedStartName, BannerDelayStart, [this] { DelayedStart(); });
}

void AdsManagerBase::DelayedStart() {
    // The ShowBanner and LoadInterstitial calls test the switches again; AutoShowBanner is tested
    // only here, so a banner asked for by hand ignores it.
    if (IsBannerRemotelyEnabled() && AutoShowBanner)
        ShowBanner(nullptr, RewardVideoPlacementIDs::None, nullptr, nullptr, nullptr);
    if (IsInterstitialRemotelyEnabled()) LoadInterstitial();
}

void AdsManagerBase::ShowInterstitialOnLaunch() {
    // The switch is read again because the configuration may have changed since InitMediation
    // subscribed this handler.
    if (RemoteConfig().InterstitalSessionStartEnabled.Value())
        ShowInterstitial(nullptr, RewardVideoPlacementIDs::None, nullptr, nullptr, nullptr);
    // Done whether or not an ad was shown: only the first ready interstitial gets this chance, and
    // later loads do not pop up by themselves.
    if (QuarrixSDKSlim::IMediationNetwork* network = IMediationNetwork.get())
        network->OnInterstitialAdReadyEvent().unsubscribe(this, &AdsManagerBase::ShowInterstitialOnLaunch);
}

// ---- every frame ---------------------------------------------------------------------------

void AdsManagerBase::update() {
    Singleton::update();
    if (!IsInit) return;
    // Scaled frame time: the watch stands still while the game's time is stopped.
    m_RVAvailbilityCounterChecker -= engine::Time::deltaTime();
    if (m_RVAvailbilityCounterChecker > 0.0f) return;
    // The timer is reset to the full period and any overshoot is dropped, so a long frame causes
    // one check and not several.
    m_RVAvailbilityCounterChecker = k_RVAvailbilityCounterCheckerTimer;
    const bool loaded = IsRewardVideoLoaded();
    // Only a change is announced. Polling the combined answer catches a change in any of its
    // conditions, such as a remote switch or the dummy setting, and not just in the network's
    // stock.
    if (loaded == m_RVAvailabilityState) return;
    m_RVAvailabilityState = loaded;
    OnRewardVideoAvailabilityChange().raise(loaded);
}

void AdsManagerBase::onApplicationPause(bool i_Pause) {
    Singleton::onApplicationPause(i_Pause);
    if (k_IsEditor) return;
    // Forwarded without testing IsInit, so the network also hears of pauses while it is still
    // initialising.
    if (QuarrixSDKSlim::IMediationNetwork* network = IMediationNetwork.get())
        network->OnApplicationPause(i_Pause);
}

// ---- rewarded videos -----------------------------------------------------------------------

eRewardVideoCallResult AdsManagerBase::ShowRewardVideo(Action i_CloseWithSuccessCallback,
                                                       Action i_CloseWithFailCallback,
                                                       const std::string& i_PlacementName) {
    // Folds the two plain callbacks into one close callback that picks by the success flag. A
    // refused request runs neither of them, so the caller learns of it from the returned result.
    RewardVideoClose close = [onSuccess = std::move(i_CloseWithSuccessCallback),
                              onFail = std::move(i_CloseWithFailCallback)](const std::string&,
                                                                           bool i_IsSuccess) {
        if (i_IsSuccess) {
            if (onSuccess) onSuccess();
        } else if (onFail) {
            onFail();
        }
    };
    return ShowRewardVideo(nullptr, i_PlacementName, nullptr, std::move(close), nullptr);
}

eRewardVideoCallResult AdsManagerBase::ShowRewardVideo(RewardVideoSuccess i_SuccessCallback,
                                                       const std::string& i_PlacementName,
                                                       RewardVideoOpen i_OpenCallback,
                                                       RewardVideoClose i_CloseCallback,
                                                       RewardVideoFail i_FailCallback) {
    // The checks run from the broadest to the narrowest, and the result names the first that
    // failed. Dummy ads pass through the same switches.
    if (!IsInit) return eRewardVideoCallResult::AdsMediationNotInitialized;
    if (!IsAdsMediationRemotelyEnabled()) {
        engine::Log::error(gameObject().name() +
                           " : ShowRewardVideo() Ads Mediation is disabled by RemoteSettings");
        return eRewardVideoCallResult::AdsMediationIsDisabledByRemoteSettings;
    }
    if (!IsRewardVideoRemotelyEnabled()) {
        engine::Log::error(gameObject().name() +
                           " : ShowRewardVideo() RewardVideo is disabled by RemoteSettings");
        return eRewardVideoCallResult::RewardVideoIsDisabledByRemoteSettings;
    }
    QuarrixSDKSlim::IMediationNetwork* network = IMediationNetwork.get();
    // The bundle of the ad on screen must not be refilled before that ad has finished.
    if (!network || m_IsFullScreenAdOpen) return eRewardVideoCallResult::RewardVideoIsNotAvailable;
    // The same bundle object is refilled for each request, so these callbacks replace those of the
    // previous one. This is done before the availability test, so a request refused below has
    // replaced them too.
    m_RewardVideoCallbacksDummy->ResetCallbacks(RewardVideoEventsGlobal, std::move(i_SuccessCallback),
                                                std::move(i_OpenCallback), std::move(i_CloseCallback),
                                                std::move(i_FailCallback), i_PlacementName);
    if (useDummyAds()) {
        m_IsFullScreenAdOpen = true;
        network->ShowRewardVideo(m_RewardVideoCallbacksDummy, true);
        return eRewardVideoCallResult::Success;
    }
    if (!IsRewardVideoLoaded()) return eRewardVideoCallResult::RewardVideoIsNotAvailable;
    // Set before the call, because the network may report a close or a failure from inside it; set
    // afterwards, the flag would stay true and block later full-screen ads.
    m_IsFullScreenAdOpen = true;
    network->ShowRewardVideo(m_RewardVideoCallbacksDummy, false);
    return eRewardVideoCallResult::Success;
}

void AdsManagerBase::onRewardVideoClosed(const std::string&, bool i_IsSuccess) {
    // Cleared for both outcomes; a video closed early ends here and earns neither the count nor
    // the cool-down.
    m_IsFullScreenAdOpen = false;
    if (!i_IsSuccess) return;
    storage().TotalVideosWatched(storage().TotalVideosWatched() + 1);
    // A watched video restarts the interstitial wait with its own length, replacing whatever was
    // left of the old one.
    storage().InterstitialCoolDownCounter = RemoteConfig().RewardVideoCoolDown.Value();
    m_IsRewardVideoShownOnThisLevel = true;
}

void AdsManagerBase::onRewardVideoFailed(const std::string&, const IAdNetworkError&) {
    // The flag must fall on failure as well, or every later full-screen request would be refused.
    m_IsFullScreenAdOpen = false;
}

// ---- interstitials -------------------------------------------------------------------------

void AdsManagerBase::ShowInterstitial(InterstitialShown i_InterstitialShown, const std::string& i_PlacementId,
                                      InterstitialOpen i_InterstitialOpen,
                                      InterstitialClose i_InterstitialClose,
                                      InterstitialShownFail i_InterstitialShownFail) {
    // A refusal is silent: nothing is returned and none of the callbacks runs.
    if (!IsInit || !IsAdsMediationRemotelyEnabled() || !IsInterstitialRemotelyEnabled()) return;
    // Dropped while another full-screen ad is up, so its bundle stays as it was given.
    if (m_IsFullScreenAdOpen) return;
    m_InterstitialEventsDummy->ResetCallbacks(InterstitialEventsGlobal, std::move(i_InterstitialShown),
                                              std::move(i_InterstitialOpen), std::move(i_InterstitialClose),
                                              std::move(i_InterstitialShownFail), i_PlacementId);
    // Dummy ads skip both the availability test and the countdown preview.
    if (useDummyAds()) {
        showInterstitialNow(true);
        return;
    }
    if (!IsInterstitialLoaded()) {
        // The load only prepares a later request; this one is dropped, and its ad does not appear
        // when the load completes.
        LoadInterstitial();
        return;
    }
    // The open flag stays false during the countdown, which is why showInterstitialNow tests it
    // again when the countdown asks for the ad.
    if (ShowInterstitialPreview && AdsInterstitialPreview) {
        engine::Ref<AdsManagerBase> self(this);
        AdsInterstitialPreview->Show(
            [self] {
                if (self) self->showInterstitialNow(false);
            },
            nullptr);
        return;
    }
    showInterstitialNow(false);
}

// The common last step of the dummy, direct and previewed paths. The network is fetched again
// because the preview calls this some time after the original request.
void AdsManagerBase::showInterstitialNow(bool i_IsDummyAd) {
    QuarrixSDKSlim::IMediationNetwork* network = IMediationNetwork.get();
    // A rewarded video may have opened while the preview counted down.
    if (!network || m_IsFullScreenAdOpen) return;
    // Only an ad the network can show will close again; otherwise the network just reloads.
    if (i_IsDummyAd || network->IsInterstitialAvailable()) m_IsFullScreenAdOpen = true;
    network->ShowInterstitial(m_InterstitialEventsDummy, i_IsDummyAd);
}

void AdsManagerBase::LoadInterstitial() {
    // Repeats the gates of ShowInterstitial, since other code, such as the debug panel, calls this
    // directly.
    if (!IsInit || !IsAdsMediationRemotelyEnabled() || !IsInterstitialRemotelyEnabled()) return;
    if (QuarrixSDKSlim::IMediationNetwork* network = IMediationNetwork.get()) network->LoadInterstitial();
}

void AdsManagerBase::onInterstitialShown(const std::string&) {
    storage().TotalInterstitialsWatched(storage().TotalInterstitialsWatched() + 1);
    // The wait starts when the ad appears, not when it closes, so time spent watching is not added
    // to it.
    storage().InterstitialCoolDownCounter = RemoteConfig().InterstitialCoolDown.Value();
}

void AdsManagerBase::onInterstitialClosed(const std::string&) {
    m_IsFullScreenAdOpen = false;
}

void AdsManagerBase::onInterstitialShownFailed(const std::string&, const IAdNetworkError&) {
    // Without this, an interstitial that could not be shown would count as open for good.
    m_IsFullScreenAdOpen = false;
}

// ---- banner --------------------------------------------------------------------------------

void AdsManagerBase::ShowBanner(BannerShown i_ShownCallback, const std::string& i_PlacementId,
                                BannerHidden i_HiddenCallback, BannerFailed i_FailedCallback,
                                BannerDestroyed i_DestroyedCallback) {
    // The full-screen flag is not consulted, so a banner may be requested while such an ad is up.
    if (!IsInit || !IsAdsMediationRemotelyEnabled() || !IsBannerRemotelyEnabled()) return;
    QuarrixSDKSlim::IMediationNetwork* network = IMediationNetwork.get();
    if (!network) return;
    m_BannerEventsDummy->ResetCallbacks(BannerEventsGlobal, std::move(i_ShownCallback),
                                        std::move(i_HiddenCallback), std::move(i_FailedCallback),
                                        std::move(i_DestroyedCallback), i_PlacementId);
    network->ShowBanner(m_BannerEventsDummy);
}

void AdsManagerBase::HideBanner() {
    // The remote switches are not tested, so a banner already on screen can still be removed after
    // banners were switched off. DestroyBanner follows the same rule.
    if (!IsInit) return;
    if (QuarrixSDKSlim::IMediationNetwork* network = IMediationNetwork.get()) network->HideBanner();
}

void AdsManagerBase::DestroyBanner() {
    if (!IsInit) return;
    if (QuarrixSDKSlim::IMediationNetwork* network = IMediationNetwork.get()) network->DestroyBanner();
}

void AdsManagerBase::onBannerShown(const std::string&) {
    // Follows the network's report and not the request, so the flag stays unset while a banner is
    // only loading.
    m_IsBannerShown = true;
    OnBannerShown().raise();
}

void AdsManagerBase::onBannerHidden(const std::string&) {
    m_IsBannerShown = false;
    OnBannerHidden().raise();
}

void AdsManagerBase::onBannerFailed(const std::string&, const IAdNetworkError&) {
    // A failure clears the flag without raising OnBannerHidden; listeners that need to know must
    // use the global failed event.
    m_IsBannerShown = false;
}

// ---- level hooks ---------------------------------------------------------------------------

void AdsManagerBase::LevelCompleted() {
    // The outcome is kept until the next hook changes it. LevelLoaded reads it without clearing
    // it.
    m_IsLevelCompleted = true;
}

void AdsManagerBase::LevelFailed() {
    m_IsLevelCompleted = false;
}

void AdsManagerBase::LevelLoaded() {
    // No chance at the first load of a run, nor right after a rewarded video paid out.
    if (!storage().IsFirstAttempt() && !m_IsRewardVideoShownOnThisLevel) {
        // After level 7 is completed the store already holds 8. It is set to 7 for the attempt and
        // put back to 8 afterwards, so the three steps must stay together and nothing may return
        // between them.
        if (m_IsLevelCompleted) {
            // The game loop has already advanced the level; pacing counts the one just completed.
            storage().CurrentLevel(storage().CurrentLevel() - 1);
            TryShowInterstitial(true);
            storage().CurrentLevel(storage().CurrentLevel() + 1);
        } else {
            TryShowInterstitial(false);
        }
    }
    // Cleared at each load, so one watched video holds back a single chance and not all that
    // follow.
    m_IsRewardVideoShownOnThisLevel = false;
}

void AdsManagerBase::TryShowInterstitial(bool i_IsLevelCompleted) {
    using Type = QuarrixSDKSlim::InterstitialHandler::InterstitialType;
    // Time-based pacing takes precedence, and the level's outcome then plays no part.
    if (RemoteConfig().IsInterstitialTimeBased())
        InterstitialHandler.TryShowInterstitial(Type::TimeBased);
    else
        InterstitialHandler.TryShowInterstitial(i_IsLevelCompleted ? Type::LevelCompleted
                                                                   : Type::LevelFailed);
}

// ---- tools ---------------------------------------------------------------------------------

void AdsManagerBase::ShowMediationDebugPanel() {
    // Needs only a network, so the debugger can be requested before initialisation has finished or
    // while ads are switched off.
    if (QuarrixSDKSlim::IMediationNetwork* network = IMediationNetwork.get())
        network->ShowMediationDebugger();
}

void AdsManagerBase::ShowInterstitialTimedBased_Debug() {
    // Skips the conditions of LevelLoaded and the remote choice of pacing, and goes straight to
    // the handler with a fixed type. The next method does the same for a completed level.
    InterstitialHandler.TryShowInterstitial(QuarrixSDKSlim::InterstitialHandler::InterstitialType::TimeBased);
}

void AdsManagerBase::ShowInterstitialNormal_Debug() {
    InterstitialHandler.TryShowInterstitial(
        QuarrixSDKSlim::InterstitialHandler::InterstitialType::LevelCompleted);
}

void AdsManagerBase::ShowRewardVideo_Debug() {
    // Empty actions are allowed because the close callback tests each before calling it. The
    // result is dropped, so a refusal is visible only where it is logged.
    ShowRewardVideo(Action(), Action(), k_DebugPlacement);
}

void AdsManagerBase::InvokeInterstitialShown() {
    // Despite its name this requests an ad under all the usual checks and does not raise the shown
    // event itself.
    ShowInterstitial(nullptr, RewardVideoPlacementIDs::None, nullptr, nullptr, nullptr);
}

void AdsManagerBase::InvokeBannerShown() {
    // Also a plain request: the shown event follows only if the network reports a banner.
    ShowBanner(nullptr, RewardVideoPlacementIDs::None, nullptr, nullptr, nullptr);
}

void AdsManagerBase::InvokeBannerHidden() {
    HideBanner();
}

void AdsManagerBase::InvokeDestroyBanner() {
    DestroyBanner();
}

} // namespace QuarrixSDKSlim
