/*
 * Starts the analytics services and reports launches, levels, ad outcomes, rating answers and
 * pauses to them. OnAwakeEvent brings up Facebook and GameAnalytics and hooks the Firebase events;
 * start subscribes the ad handlers, then schedules AppsFlyer and the launch event. Reports built
 * from storage values go through LogEvent, which leads to GameAnalytics alone, while AppsFlyer and
 * AppMetrica get calls of their own. Reports made before GameAnalytics or AppsFlyer is up are
 * mostly dropped, not queued. The subscribed events outlive the manager, so onDestroy has to undo
 * each subscription.
 */
#include "analytics/AnalyticsManagerBase.h"

#include <cstdio>

#include "ads/AdsManagerBase.h"
#include "ads/MediationError.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/RemoteSettingsManager.h"
#include "core/GameManager.h"
#include "core/Managers.h"
#include "core/config/GameSettings.h"
#include "core/utils/Utils.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/services/AppMetricaService.h"
#include "engine/services/FacebookService.h"
#include "engine/services/GameAnalyticsService.h"
#include "storage/StorageManager.h"

namespace QuarrixSDKSlim {

namespace {

// LogEvent also recognises the launch event by this text, so changing it alters both the category
// sent and the branch taken there.
constexpr const char* k_AppLaunchCategory = "LogAppLaunchEvent";
constexpr const char* k_None = "None";

glidepath::StorageManager& storage() {
    return glidepath::StorageManager::Instance();
}

engine::GameAnalyticsService& gameAnalytics() {
    return engine::GameAnalyticsService::instance();
}

const GeneralEditor& general() {
    // Stands in when no settings are loaded. It is static because the function returns a
    // reference, which must stay valid after the call.
    static const GeneralEditor none;
    const GameSettings* settings = GameSettings::Instance();
    return settings ? settings->General : none;
}

FirebaseRemoteConfig& remoteConfig() {
    // The settings manager wired into Managers comes first and the singleton is the fallback.
    // IsInstanceNull is asked first so that Instance() is not called on managers that do not
    // exist.
    if (!glidepath::Managers::IsInstanceNull())
        if (RemoteSettingsManager* r = glidepath::Managers::Instance().RemoteSettings.get())
            return r->FirebaseRemoteConfig;
    return RemoteSettingsManager::Instance().FirebaseRemoteConfig;
}

nlohmann::ordered_json jsonOf(const kv& i_Pair) {
    // Numbers keep their type, so a level arrives as 5 and not as "5". A pair with neither number
    // flag set goes out as text.
    if (i_Pair.IsLong) return i_Pair.valueLong;
    if (i_Pair.IsDouble) return i_Pair.valueDouble;
    return i_Pair.valueString;
}

std::string textOf(const kv& i_Pair) {
    // Text is returned as it is, because dump() would put quotes around it: win stays win, while
    // the number 7 becomes the text 7.
    if (i_Pair.IsString) return i_Pair.valueString;
    return jsonOf(i_Pair).dump();
}

} // namespace

engine::Event<>& AnalyticsManagerBase::OnFirebaseInitializedEvent() {
    static engine::Event<> event;
    // The comma expression makes the subscription part of a static initialiser, so the empty
    // handler is added once, on the first call, and not on each access to the event.
    static const bool seeded = (event.subscribe([] {}), true);
    (void)seeded;
    return event;
}

// ---- properties ----------------------------------------------------------------------------

bool AnalyticsManagerBase::IsAppsFlyerEnabled() const {
    return !general().AppsFlyerId.empty();
}

bool AnalyticsManagerBase::IsAdjustEnabled() const {
    return !general().AdjustId.empty();
}

bool AnalyticsManagerBase::IsAppMetricaEnabled() const {
    return !general().AppMetricaId.empty();
}

int AnalyticsManagerBase::CurrentLevel() const {
    const int stored = storage().CurrentLevel();
    // Reports count levels from 1. With a zero-based storage the stored 0 becomes 1; otherwise the
    // stored number is used unchanged.
    return IsCurrentLevelZeroBased ? stored + 1 : stored;
}

int AnalyticsManagerBase::HighScoreLevel() const {
    const int stored = storage().HighScoreLevel();
    return IsCurrentLevelZeroBased ? stored + 1 : stored;
}

std::string AnalyticsManagerBase::LevelLabel() const {
    char label[16];
    // Pads to two digits: level 3 gives "03", 12 gives "12" and 123 gives "123". The 16 characters
    // hold any 32-bit number with its sign and the closing zero.
    std::snprintf(label, sizeof label, "%02d", CurrentLevel());
    return label;
}

std::string AnalyticsManagerBase::FacebookAppIdsText(const std::vector<std::string>& i_Ids) {
    if (i_Ids.empty()) return "";
    if (i_Ids.size() == 1) return i_Ids[0];
    // Two ids at most: "a", "b" and "c" give "a b".
    return i_Ids[0] + " " + i_Ids[1];
}

std::string AnalyticsManagerBase::FacebookAppIdsText() const {
    return FacebookAppIdsText(general().FacebookAppIds);
}

std::string AnalyticsManagerBase::LaunchDetailsText() const {
    const std::vector<std::string>& ids = general().FacebookAppIds;
    // The size checks let a list of none or one id through: a missing id becomes empty text, and
    // the spaces around it stay.
    const std::string first = ids.size() > 0 ? ids[0] : "";
    const std::string second = ids.size() > 1 ? ids[1] : "";
    return "GameLaunch: " + std::to_string(storage().GameLaunchCount()) +
           " HighScoreLevel: " + std::to_string(HighScoreLevel()) +
           " TotalAttempts: " + std::to_string(storage().TotalAttempts()) +
           " TotalVideosWatched: " + std::to_string(storage().TotalVideosWatched()) + " FbIds: " + first +
           " " + second + " Name: " + engine::Application::productName() +
           " Config: " + remoteConfig().ConfigVersion.Value();
}

std::string AnalyticsManagerBase::DesignEventId(const std::string& i_EventCategory,
                                                const std::string& i_EventAction,
                                                const std::string& i_EventLabel) {
    // An empty action drops the label too: "A", "" and "c" give "A". The text "None" is not empty
    // and does become a part, as in "RateUs:later:None".
    if (i_EventAction.empty()) return i_EventCategory;
    if (i_EventLabel.empty()) return i_EventCategory + ":" + i_EventAction;
    return i_EventCategory + ":" + i_EventAction + ":" + i_EventLabel;
}

// ---- start-up ------------------------------------------------------------------------------

void AnalyticsManagerBase::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    Utils::OnStoreUrlOpened().subscribe(this, &AnalyticsManagerBase::onStoreUrlOpened);
    InitAnalyticServices();
}

void AnalyticsManagerBase::InitAnalyticServices() {
    engine::FacebookService& facebook = engine::FacebookService::instance();
    if (IsFacebookAnalyticsEnabled()) {
        if (!facebook.isInitialized()) {
            // The callback may arrive after this manager is gone, so it holds a Ref and tests the
            // pointer before touching a member. activateApp waits for the callback because the
            // service is not ready earlier.
            engine::Ref<AnalyticsManagerBase> self(this);
            facebook.init([self] {
                AnalyticsManagerBase* manager = self.get();
                if (!manager) return;
                manager->m_IsFacebookAnalyticsInitialized = true;
                engine::FacebookService::instance().activateApp();
                manager->OnFacebookAnalyticsInitialized();
            });
        } else {
            facebook.activateApp();
        }
    }
    if (IsGameAnalyticsEnabled() && !m_IsGameAnalyticsInitialized) {
        // Set before the hook below is called, so an event logged from OnGameAnalyticsInitialized
        // already passes the test in LogEvent. It also keeps a second call from initialising the
        // service again.
        m_IsGameAnalyticsInitialized = true;
        if (const GameSettings* settings = GameSettings::Instance()) {
            // GameAnalytics expects the lists of allowed custom dimensions before it is
            // initialised, so these three calls must stay ahead of initialize().
            gameAnalytics().setCustomDimensions01(settings->Analytics.GameAnalyticsCustomDimensions01);
            gameAnalytics().setCustomDimensions02(settings->Analytics.GameAnalyticsCustomDimensions02);
            gameAnalytics().setCustomDimensions03(settings->Analytics.GameAnalyticsCustomDimensions03);
        }
        gameAnalytics().initialize();
        gameAnalytics().setMaxErrorCount(k_MaxErrorCount);
        OnGameAnalyticsInitialized();
    }
    if (IsFirebaseAnalyticsEnabled() && !m_IsFirebaseInitialized) {
        // With Firebase on, this subscription is what schedules the launch event; OnAppLaunch
        // schedules it only with Firebase off, so the two paths do not both do it.
        OnFirebaseInitializedEvent().subscribe(this, &AnalyticsManagerBase::logAppLaunchEventDelayed);
        RemoteSettingsManager::OnFirebaseRemotConfigUpdated().subscribe(
            this, &AnalyticsManagerBase::OnFirebaseRemotConfigUpdated);
    }
}

void AnalyticsManagerBase::start() {
    Singleton::start();
    subscribeAdHandlers();
    OnAppLaunch();
}

void AnalyticsManagerBase::subscribeAdHandlers() {
    // Read once, at start: switching the flag later neither adds nor removes the banner handlers.
    // Interstitial and rewarded-video outcomes are subscribed in any case.
    if (SendAdsBannersEvents) {
        AdsManagerBase::BannerEventsGlobal.ShownEvent.subscribe(this,
                                                                &AnalyticsManagerBase::LogBannerShownSuccess);
        AdsManagerBase::BannerEventsGlobal.FailedEvent.subscribe(this,
                                                                 &AnalyticsManagerBase::LogBannerShownFailed);
    }
    AdsManagerBase::InterstitialEventsGlobal.ShownEvent.subscribe(
        this, &AnalyticsManagerBase::LogInterstitialShownSuccess);
    AdsManagerBase::InterstitialEventsGlobal.ShownFailEvent.subscribe(
        this, &AnalyticsManagerBase::LogInterstitialShownFailed);
    AdsManagerBase::RewardVideoEventsGlobal.SuccessEvent.subscribe(
        this, &AnalyticsManagerBase::LogRewardVideoShownSuccess);
    AdsManagerBase::RewardVideoEventsGlobal.FailEvent.subscribe(
        this, &AnalyticsManagerBase::LogRewardVideoShownFailed);
}

void AnalyticsManagerBase::unsubscribeAdHandlers() {
    // Removed whatever SendAdsBannersEvents says, since the flag may have changed after start.
    // This relies on unsubscribe accepting a handler that was not added. A handler added in
    // subscribeAdHandlers needs its counterpart here.
    AdsManagerBase::BannerEventsGlobal.ShownEvent.unsubscribe(this,
                                                              &AnalyticsManagerBase::LogBannerShownSuccess);
    AdsManagerBase::BannerEventsGlobal.FailedEvent.unsubscribe(this,
                                                               &AnalyticsManagerBase::LogBannerShownFailed);
    AdsManagerBase::InterstitialEventsGlobal.ShownEvent.unsubscribe(
        this, &AnalyticsManagerBase::LogInterstitialShownSuccess);
    AdsManagerBase::InterstitialEventsGlobal.ShownFailEvent.unsubscribe(
        this, &AnalyticsManagerBase::LogInterstitialShownFailed);
    AdsManagerBase::RewardVideoEventsGlobal.SuccessEvent.unsubscribe(
        this, &AnalyticsManagerBase::LogRewardVideoShownSuccess);
    AdsManagerBase::RewardVideoEventsGlobal.FailEvent.unsubscribe(
        this, &AnalyticsManagerBase::LogRewardVideoShownFailed);
}

void AnalyticsManagerBase::onDestroy() {
    Singleton::onDestroy();
    // The bundles and events are static and outlive the scene: a later manager must not find
    // this one's handlers there.
    unsubscribeAdHandlers();
    // These undo the subscriptions of OnAwakeEvent and InitAnalyticServices, the Firebase ones
    // even when Firebase is off.
    Utils::OnStoreUrlOpened().unsubscribe(this, &AnalyticsManagerBase::onStoreUrlOpened);
    OnFirebaseInitializedEvent().unsubscribe(this, &AnalyticsManagerBase::logAppLaunchEventDelayed);
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated().unsubscribe(
        this, &AnalyticsManagerBase::OnFirebaseRemotConfigUpdated);
}

void AnalyticsManagerBase::OnAppLaunch() {
    startCoroutine(initAppsFlyerNextFrame());
    // With Firebase the launch event waits for its readiness.
    if (!IsFirebaseAnalyticsEnabled()) logAppLaunchEventDelayed();
}

engine::Coroutine AnalyticsManagerBase::initAppsFlyerNextFrame() {
    // Puts AppsFlyer off by one frame. Until InitAppsFlyer has run, LogAppsFlyerEvent drops what
    // it is given, so anything sent during start would be lost.
    co_await engine::nextFrame();
    InitAppsFlyer();
}

void AnalyticsManagerBase::logAppLaunchEventDelayed() {
    // The delay also gives AppsFlyer its frame to start, without which the "app_launch" event
    // would be dropped.
    invoke(k_LaunchInvokeName, 2.0, [this] { LogAppLaunchEvent(); });
}

void AnalyticsManagerBase::OnFirebaseInitialized() {
    // Reaches logAppLaunchEventDelayed through the subscription made in InitAnalyticServices, so
    // with Firebase on this call sets the launch event going.
    OnFirebaseInitializedEvent().raise();
}

void AnalyticsManagerBase::InitAppsFlyer() {
    engine::AppsFlyerService& appsFlyer = engine::AppsFlyerService::instance();
    appsFlyer.setIsDebug(false);
    // A desktop build identifies itself like the Android one.
    appsFlyer.initSDK(general().AppsFlyerId, general().GooglePlayId, this);
    appsFlyer.startSDK();
    // Opens the gate in LogAppsFlyerEvent, so it comes after initSDK and startSDK.
    m_IsAppsFlyerInitialized = true;
}

void AnalyticsManagerBase::OnFirebaseRemotConfigUpdated(bool) {
    // The bool of the event is ignored: the version is reported after either outcome, as long as
    // GameAnalytics is running.
    if (!IsGameAnalyticsEnabled() || !m_IsGameAnalyticsInitialized) return;
    const std::string version = "ConfigVersion_" + remoteConfig().ConfigVersion.Value();
    // Set before the event is sent, so that the event already carries the dimension. A version of
    // "7" gives "ConfigVersion_7", used both as dimension value and as event id.
    gameAnalytics().setCustomDimension01(version);
    gameAnalytics().newDesignEvent(version);
}

// ---- conversion callbacks ------------------------------------------------------------------

void AnalyticsManagerBase::onConversionDataSuccess(const std::string& i_ConversionData) {
    engine::AppsFlyerService::instance().log("didReceiveConversionData", i_ConversionData);
    // The game does not act on attribution.
    (void)engine::AppsFlyerService::callbackStringToDictionary(i_ConversionData);
}

void AnalyticsManagerBase::onConversionDataFail(const std::string& i_Error) {
    engine::AppsFlyerService::instance().log("didReceiveConversionDataWithError", i_Error);
}

void AnalyticsManagerBase::onAppOpenAttribution(const std::string& i_AttributionData) {
    engine::AppsFlyerService::instance().log("onAppOpenAttribution", i_AttributionData);
    (void)engine::AppsFlyerService::callbackStringToDictionary(i_AttributionData);
}

void AnalyticsManagerBase::onAppOpenAttributionFailure(const std::string& i_Error) {
    engine::AppsFlyerService::instance().log("onAppOpenAttributionFailure", i_Error);
}

// ---- the catalogue -------------------------------------------------------------------------

void AnalyticsManagerBase::addParam(std::vector<kv>& o_Params, const std::string& i_Key,
                                    std::int64_t i_Value) {
    // One member serves as scratch space for both overloads. push_back copies it, so the next call
    // can overwrite it without changing the pairs already in the list.
    m_DummyKV.key = i_Key;
    m_DummyKV.SetValueLong(i_Value);
    o_Params.push_back(m_DummyKV);
}

void AnalyticsManagerBase::addParam(std::vector<kv>& o_Params, const std::string& i_Key,
                                    const std::string& i_Value) {
    // A literal such as "true" lands in this overload, since a pointer does not convert to an
    // integer; a plain int goes to the one above.
    m_DummyKV.key = i_Key;
    m_DummyKV.SetValueString(i_Value);
    o_Params.push_back(m_DummyKV);
}

std::vector<kv> AnalyticsManagerBase::levelParams() {
    // The values are read at the moment of the call, so a level event must be logged before
    // storage moves on to the next level. Callers append their own pairs to the returned list.
    std::vector<kv> params;
    addParam(params, "CurrentScore", storage().CurrentScore());
    addParam(params, "HighScore", storage().HighScore());
    addParam(params, "CurrentLevel", CurrentLevel());
    addParam(params, "HighScoreLevel", HighScoreLevel());
    return params;
}

void AnalyticsManagerBase::LogAppLaunchEvent() {
    // The two switches are independent: either report can go out without the other.
    if (SendGameLaunchEvent) {
        std::vector<kv> params;
        addParam(params, "GameLaunchCount", storage().GameLaunchCount());
        addParam(params, "HighScoreLevel", storage().HighScoreLevel());
        addParam(params, "TotalAttempts", storage().TotalAttempts());
        addParam(params, "TotalVideosWatched", storage().TotalVideosWatched());
        addParam(params, "FacebookAppIds", FacebookAppIdsText());
        LogEvent(k_AppLaunchCategory, LaunchDetailsText(), k_None, 0, params);
    }
    // AppsFlyer parameters are text, hence the conversion of the count.
    if (SendGameLaunchEventAppsFlyer)
        LogAppsFlyerEvent("app_launch", {{"GameLaunchCount", std::to_string(storage().GameLaunchCount())}});
}

void AnalyticsManagerBase::askRateUs(ePopupMode i_PopupMode) {
    // Without managers, or without an interaction manager among them, no rating prompt is asked
    // for and nothing is logged. The level passed on counts from 1, like the one in the reports.
    if (glidepath::Managers::IsInstanceNull()) return;
    if (IInteractionManager* host = glidepath::Managers::Instance().Interaction())
        host->TryShowRateUsOnSpecificLevel(CurrentLevel(), i_PopupMode);
}

void AnalyticsManagerBase::LevelLoaded() {
    // Loading a level sends no report; it only gives the rating prompt its chance.
    askRateUs(ePopupMode::LevelLoad);
}

void AnalyticsManagerBase::LevelStarted() {
    std::vector<kv> params = levelParams();
    addParam(params, "CurrentLevelAttempts", storage().CurrentLevelAttempts());
    // GameAnalytics hears of a start twice: as the design event "LevelStarted:LevelId:03" for
    // level 3, and as a progression event with the label "03". Completed and failed levels follow
    // the same pattern.
    LogEvent("LevelStarted", "LevelId", LevelLabel(), 0, params);
    gameAnalytics().newProgressionEvent(engine::GAProgressionStatus::Start, LevelLabel());
    // The empty list still yields a parameter, because LogAppMetricaEvent adds the level itself.
    LogAppMetricaEvent("level_start", {});
}

void AnalyticsManagerBase::LevelCompleted() {
    std::vector<kv> params = levelParams();
    addParam(params, "CurrentLevelAttempts", storage().CurrentLevelAttempts());
    LogEvent("LevelCompleted", "LevelId", LevelLabel(), 0, params);
    gameAnalytics().newProgressionEvent(engine::GAProgressionStatus::Complete, LevelLabel());
    // Won and lost levels share the name "level_finish" and differ only in "result", so a count of
    // wins has to filter on that pair.
    LogAppMetricaEvent("level_finish", {kv("result", "win")});
    // Comes last, so that whatever the prompt leads to is reported after the level's own result.
    askRateUs(ePopupMode::LevelComplete);
}

void AnalyticsManagerBase::LevelFailed() {
    std::vector<kv> params = levelParams();
    addParam(params, "GameOverSessionAttempts", storage().GameOverSessionAttempts());
    addParam(params, "TotalAttempts", storage().TotalAttempts());
    addParam(params, "CurrentLevelAttempts", storage().CurrentLevelAttempts());
    LogEvent("LevelFailed", "LevelId", LevelLabel(), 0, params);
    gameAnalytics().newProgressionEvent(engine::GAProgressionStatus::Fail, LevelLabel());
    LogAppMetricaEvent("level_finish", {kv("result", "lose")});
}

void AnalyticsManagerBase::LevelContinued() {
    std::vector<kv> params = levelParams();
    addParam(params, "MaxContinueAmount", remoteConfig().MaxContinueAmount.Value());
    // Stays 0 when there are no managers or no game manager, so the event is sent in that case
    // too.
    int continues = 0;
    if (!glidepath::Managers::IsInstanceNull())
        if (glidepath::GameManager* game = glidepath::Managers::Instance().GameManager.get())
            continues = game->CurrContinueAmount;
    addParam(params, "CurrContinueAmount", continues);
    LogEvent("LevelContinued", "LevelId", LevelLabel(), 0, params);
}

void AnalyticsManagerBase::LogRateUsEvent(const std::string& i_RateUsResult, int i_NumberOfStars) {
    LogEvent("RateUs", i_RateUsResult, k_None, 0);
    // The star count goes to AppMetrica alone; GameAnalytics gets the result text with a value of
    // 0. The overload below sends the text under the same "rate_result" key.
    LogAppMetricaEvent("rate_us", {kv("rate_result", i_NumberOfStars)});
}

void AnalyticsManagerBase::LogRateUsEvent(const std::string& i_RateUsResult) {
    LogEvent("RateUs", i_RateUsResult, k_None, 0);
    LogAppMetricaEvent("rate_us", {kv("rate_result", i_RateUsResult)});
}

void AnalyticsManagerBase::LogOpenUrlEvent() {
    LogEvent("OpenUrlAppPage", k_None, k_None, 0);
}

void AnalyticsManagerBase::LogLevelProgress(const std::vector<kv>& i_Params) {
    LogEvent("LogLevelProgress", "LevelId", LevelLabel(), 0, i_Params);
}

void AnalyticsManagerBase::LogOpenFromNotification(const std::string& i_Name) {
    LogEvent("LogOpenFromNotification", i_Name, k_None, 0);
}

void AnalyticsManagerBase::onStoreUrlOpened(const std::string& i_Category, const std::string& i_StoreId) {
    // The category and store id come from whoever raised the event and become the first two parts
    // of the event id, with "None" as the third.
    LogEvent(i_Category, i_StoreId, k_None, 0);
}

void AnalyticsManagerBase::onApplicationPause(bool i_Pause) {
    Singleton::onApplicationPause(i_Pause);
    LogEvent("OnApplicationPause", i_Pause ? "True" : "False", k_None, 0);
    engine::FacebookService& facebook = engine::FacebookService::instance();
    // Only a return to the foreground counts as an activation. Before Facebook is initialised the
    // call is skipped, as the callback in InitAnalyticServices makes its own.
    if (!i_Pause && facebook.isInitialized()) facebook.activateApp();
}

void AnalyticsManagerBase::LogEvent(const std::string& i_EventCategory, const std::string& i_EventAction,
                                    const std::string& i_EventLabel, std::int64_t i_Value,
                                    const std::vector<kv>& i_FirebaseEventTypes) {
    if (!IsGameAnalyticsEnabled() || !m_IsGameAnalyticsInitialized) return;
    // The launch event gets fixed contents here, and the action, label, value and pairs of the
    // caller are set aside. With 12 launches and 40 attempts the id is
    // "LogAppLaunchEvent:GameLaunchCount:12" and the value 40.
    if (i_EventCategory == k_AppLaunchCategory) {
        LogGameAnalyticsEvent(k_AppLaunchCategory, "GameLaunchCount",
                              std::to_string(storage().GameLaunchCount()), storage().TotalAttempts());
        return;
    }
    LogGameAnalyticsEvent(i_EventCategory, i_EventAction, i_EventLabel, i_Value, i_FirebaseEventTypes);
}

void AnalyticsManagerBase::LogGameAnalyticsEvent(const std::string& i_EventCategory,
                                                 const std::string& i_EventAction,
                                                 const std::string& i_EventLabel, std::int64_t i_Value,
                                                 const std::vector<kv>&) {
    // Tested again although LogEvent has done so, because this method can also be called directly.
    if (!IsGameAnalyticsEnabled() || !m_IsGameAnalyticsInitialized) return;
    // The kv pairs stop here: only the id and one number are sent, so a detail that must show up
    // in GameAnalytics has to be part of the id. As a float the number is exact up to 16777216;
    // 16777217 would arrive as 16777216.
    gameAnalytics().newDesignEvent(DesignEventId(i_EventCategory, i_EventAction, i_EventLabel),
                                   static_cast<float>(i_Value));
}

void AnalyticsManagerBase::LogGAException(const std::string& i_FuctionName, const std::string& i_ExMessage,
                                          const std::string& i_StackTrace) {
    if (!IsGameAnalyticsEnabled()) return;
    // Raised before the error is sent, so that an exception still gets through after earlier
    // errors have used up the limit set at start-up.
    gameAnalytics().setMaxErrorCount(gameAnalytics().maxErrorCount() + k_ErrorCountStep);
    gameAnalytics().newErrorEvent(i_FuctionName + " Error: " + i_ExMessage, i_StackTrace,
                                  engine::LogType::Exception);
}

void AnalyticsManagerBase::LogAppMetricaEvent(const std::string& i_EventName,
                                              const std::vector<kv>& i_Params) {
    // Starts from an empty object, so no pair of the previous event is carried over. The level
    // goes in first and the ordered type keeps that order; a pair with the key "level" would
    // replace it.
    m_AppMetricaParams = nlohmann::ordered_json::object();
    m_AppMetricaParams["level"] = CurrentLevel();
    // Only the last event's pairs: the text would otherwise grow for the whole run.
    m_AppMetricaTupleLogs.clear();
    for (const kv& pair : i_Params) {
        m_AppMetricaParams[pair.key] = jsonOf(pair);
        // A readable copy of the same pairs, for example " (result: win) ". The level is not among
        // them.
        m_AppMetricaTupleLogs += " (" + pair.key + ": " + textOf(pair) + ") ";
    }
    engine::AppMetricaService::instance().reportEvent(i_EventName, m_AppMetricaParams);
    // Sends the event at once, where AppMetrica would otherwise hold it back for a batch.
    engine::AppMetricaService::instance().sendEventsBuffer();
}

void AnalyticsManagerBase::LogAppsFlyerEvent(const std::string& i_EventName,
                                             const engine::AppsFlyerParams& i_Params) {
    // An event that comes too early is lost; nothing keeps it for later.
    if (!m_IsAppsFlyerInitialized) return;
    engine::AppsFlyerService::instance().sendEvent(i_EventName, i_Params);
}

// ---- ad outcomes ---------------------------------------------------------------------------
// In each handler: the generic event, the extra GameAnalytics event, the AppsFlyer events in
// their order, the AppMetrica event.

void AnalyticsManagerBase::LogBannerShownSuccess(const std::string& i_Placement) {
    std::vector<kv> params;
    addParam(params, "Type", "banner");
    addParam(params, "Placement", i_Placement);
    addParam(params, "Success", "true");
    // Gives the id "ad_show:banner:true". The placement is only in the pairs, which
    // LogGameAnalyticsEvent does not send.
    LogEvent("ad_show", "banner", "true", 0, params);
    if (SendAdsEventsAppsFlyer) {
        // The event for the ad type goes out first, the general "ad_show" second. Banners end with
        // these and send nothing to AppMetrica, unlike interstitials and rewarded videos.
        LogAppsFlyerEvent("ad_banner", {{"Network", k_AdNetworkName}, {"Placement", i_Placement}});
        LogAppsFlyerEvent("ad_show", {{"Network", k_AdNetworkName},
                                      {"Type", "banner"},
                                      {"Placement", i_Placement},
                                      {"Success", "true"}});
    }
}

void AnalyticsManagerBase::LogBannerShownFailed(const std::string& i_Placement,
                                                const IAdNetworkError& i_AdNetworkError) {
    std::vector<kv> params;
    addParam(params, "Type", "banner");
    addParam(params, "Placement", i_Placement);
    addParam(params, "Success", "false");
    addParam(params, "ErrCode", i_AdNetworkError.getErrorCode());
    addParam(params, "ErrDesc", i_AdNetworkError.getDescription());
    LogEvent("ad_show", "banner", "false", 0, params);
    // A failure sends only the general event, without the "ad_banner" of the success path, so
    // "ad_banner" counts banners that were shown.
    if (SendAdsEventsAppsFlyer)
        LogAppsFlyerEvent("ad_show", {{"Network", k_AdNetworkName},
                                      {"Type", "banner"},
                                      {"Placement", i_Placement},
                                      {"Success", "false"},
                                      {"ErrCode", std::to_string(i_AdNetworkError.getErrorCode())},
                                      {"ErrDesc", i_AdNetworkError.getDescription()}});
}

void AnalyticsManagerBase::LogInterstitialShownSuccess(const std::string& i_Placement) {
    std::vector<kv> params;
    addParam(params, "Type", "interstitial");
    addParam(params, "Placement", i_Placement);
    addParam(params, "Success", "true");
    LogEvent("ad_show", "interstitial", "true", 0, params);
    // Here the placement is part of the id, as in "ad_show:interstitial:None", which makes it
    // visible in GameAnalytics. The failure handler has no such event.
    gameAnalytics().newDesignEvent("ad_show:interstitial:" + i_Placement);
    if (SendAdsEventsAppsFlyer) {
        LogAppsFlyerEvent("ad_intersititial", {{"Network", k_AdNetworkName}, {"Placement", i_Placement}});
        LogAppsFlyerEvent("ad_show",
                          {{"Network", k_AdNetworkName}, {"Placement", i_Placement}, {"Success", "true"}});
    }
    // Failures use the same event name with "failed" in "result", so the number of ads watched is
    // the count of "watched" and not of all events.
    LogAppMetricaEvent("video_ads_watch", {kv("ad_type", "interstitial"), kv("placement", i_Placement),
                                           kv("result", "watched")});
}

void AnalyticsManagerBase::LogInterstitialShownFailed(const std::string& i_Placement,
                                                      const IAdNetworkError& i_AdNetworkError) {
    std::vector<kv> params;
    addParam(params, "Type", "interstitial");
    addParam(params, "Placement", i_Placement);
    addParam(params, "Success", "false");
    // The error code and description are left to the AppsFlyer event below; this one says only
    // that showing failed.
    LogEvent("ad_show", "interstitial", "false", 0, params);
    if (SendAdsEventsAppsFlyer)
        LogAppsFlyerEvent("ad_show", {{"Network", k_AdNetworkName},
                                      {"Placement", i_Placement},
                                      {"Success", "false"},
                                      {"ErrCode", std::to_string(i_AdNetworkError.getErrorCode())},
                                      {"ErrDesc", i_AdNetworkError.getDescription()}});
    LogAppMetricaEvent("video_ads_watch",
                       {kv("ad_type", "interstitial"), kv("placement", i_Placement), kv("result", "failed")});
}

void AnalyticsManagerBase::LogRewardVideoShownSuccess(const std::string& i_Placement) {
    std::vector<kv> params;
    addParam(params, "Type", "reward");
    addParam(params, "Placement", i_Placement);
    addParam(params, "Success", "True");
    // The flag is capitalised for rewarded videos, giving "ad_show:rewardVideo:True", where
    // banners and interstitials use "true". The AppsFlyer event below has the lower-case form.
    LogEvent("ad_show", "rewardVideo", "True", 0, params);
    gameAnalytics().newDesignEvent("ad_show:rewardVideo:" + i_Placement);
    if (SendAdsEventsAppsFlyer) {
        LogAppsFlyerEvent("ad_reward", {{"Network", k_AdNetworkName}, {"Placement", i_Placement}});
        LogAppsFlyerEvent("ad_show", {{"Network", k_AdNetworkName},
                                      {"Type", "reward"},
                                      {"Placement", i_Placement},
                                      {"Success", "true"}});
    }
    // The ad type has a name per service: "rewardVideo" in the GameAnalytics id, "reward" for
    // AppsFlyer and "rewarded" here. A query across services has to map them.
    LogAppMetricaEvent("video_ads_watch",
                       {kv("ad_type", "rewarded"), kv("placement", i_Placement), kv("result", "watched")});
}

void AnalyticsManagerBase::LogRewardVideoShownFailed(const std::string& i_Placement,
                                                     const IAdNetworkError& i_AdNetworkError) {
    std::vector<kv> params;
    addParam(params, "Type", "reward");
    addParam(params, "Placement", i_Placement);
    addParam(params, "Success", "False");
    addParam(params, "ErrCode", i_AdNetworkError.getErrorCode());
    addParam(params, "ErrDesc", i_AdNetworkError.getDescription());
    LogEvent("ad_show", "rewardVideo", "False", 0, params);
    // The switch covers AppsFlyer alone: with it off, the GameAnalytics event above and the
    // AppMetrica event below are still attempted.
    if (SendAdsEventsAppsFlyer)
        LogAppsFlyerEvent("ad_show", {{"Network", k_AdNetworkName},
                                      {"Type", "reward"},
                                      {"Placement", i_Placement},
                                      {"Success", "false"},
                                      {"ErrCode", std::to_string(i_AdNetworkError.getErrorCode())},
                                      {"ErrDesc", i_AdNetworkError.getDescription()}});
    LogAppMetricaEvent("video_ads_watch",
                       {kv("ad_type", "rewarded"), kv("placement", i_Placement), kv("result", "failed")});
}

} // namespace QuarrixSDKSlim
