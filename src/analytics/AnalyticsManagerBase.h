#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/eAnalyticsServices.h"
#include "analytics/kv.h"
#include "core/GameLoopServices.h"
#include "core/Singleton.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/services/AppsFlyerService.h"

namespace glidepath {
class AnalyticsManager;
}

namespace QuarrixSDKSlim {

class IAdNetworkError;

// Reports what happens in the game to the analytics and attribution services: GameAnalytics
// (design and progression events), AppMetrica (named events with a parameter map), AppsFlyer
// (attribution, named events with a string map) and Facebook (app activation). It starts the
// services it is set up for, turns every happening of the event catalogue into each service's
// shape, and answers the attribution service's conversion callbacks.
class AnalyticsManagerBase : public Singleton<glidepath::AnalyticsManager>,
                             public IAnalyticsManager,
                             public engine::ConversionDataListener {
  public:
    // The ad events name this network whatever adapter served the ad.
    static constexpr const char* k_AdNetworkName = "ironSource";
    static constexpr int k_MaxErrorCount = 100;
    static constexpr int k_ErrorCountStep = 5;

    // Scene fields.
    bool SendGameLaunchEvent = true;
    bool SendGameLaunchEventAppsFlyer = false;
    bool SendAdsBannersEvents = false;
    bool SendAdsEventsAppsFlyer = false;
    eAnalyticsServices AnalyticsServices = eAnalyticsServices::ALL;
    // Report levels one higher than stored.
    bool IsCurrentLevelZeroBased = true;

    // The Firebase service's readiness. Holds one empty handler from the start, so a raise
    // never meets an empty list.
    static engine::Event<>& OnFirebaseInitializedEvent();

    bool IsGoogleAnalyticsEnabled() const {
        return HasFlag(AnalyticsServices, eAnalyticsServices::GoogleAnalytics);
    }
    bool IsFirebaseAnalyticsEnabled() const {
        return HasFlag(AnalyticsServices, eAnalyticsServices::Firebase);
    }
    bool IsGameAnalyticsEnabled() const {
        return HasFlag(AnalyticsServices, eAnalyticsServices::GameAnalytics);
    }
    bool IsFacebookAnalyticsEnabled() const {
        return HasFlag(AnalyticsServices, eAnalyticsServices::Facebook);
    }
    // Whether the general settings carry the service's identifier; nothing is gated by these.
    bool IsAppsFlyerEnabled() const;
    bool IsAdjustEnabled() const;
    bool IsAppMetricaEnabled() const;

    // The stored current level, one higher when IsCurrentLevelZeroBased; every report uses it.
    int CurrentLevel() const;
    int HighScoreLevel() const;
    // CurrentLevel with at least two digits: "07", "12", "123".
    std::string LevelLabel() const;
    // The launch report's text: counters, the Facebook app identifiers, the product name and
    // the remote configuration version.
    std::string LaunchDetailsText() const;
    // The configured Facebook app identifiers: one alone, the first two joined by a space.
    std::string FacebookAppIdsText() const;
    static std::string FacebookAppIdsText(const std::vector<std::string>& i_Ids);
    // The design event id of a category, action and label: the action and label only when
    // present (no label without an action).
    static std::string DesignEventId(const std::string& i_EventCategory, const std::string& i_EventAction,
                                     const std::string& i_EventLabel);

    // The attribution SDK's conversion callbacks: logged to it, never acted on.
    void onConversionDataSuccess(const std::string& i_ConversionData) override;
    void onConversionDataFail(const std::string& i_Error) override;
    void onAppOpenAttribution(const std::string& i_AttributionData) override;
    void onAppOpenAttributionFailure(const std::string& i_Error) override;

    virtual void InitAppsFlyer();
    virtual void InitAnalyticServices();
    virtual void OnFirebaseRemotConfigUpdated(bool i_IsUpdated);
    virtual void OnGameAnalyticsInitialized() {}
    virtual void OnFacebookAnalyticsInitialized() {}
    virtual void LogAppLaunchEvent();

    // The game loop's level reports.
    void LevelLoaded() override;
    void LevelStarted() override;
    void LevelCompleted() override;
    void LevelFailed() override;
    void LevelContinued() override;

    virtual void LogRateUsEvent(const std::string& i_RateUsResult, int i_NumberOfStars);
    virtual void LogRateUsEvent(const std::string& i_RateUsResult);
    virtual void LogOpenUrlEvent();
    // The generic event: a GameAnalytics design event when that service is set and started.
    // The parameters travel along; no connected route uses them.
    virtual void LogEvent(const std::string& i_EventCategory, const std::string& i_EventAction,
                          const std::string& i_EventLabel, std::int64_t i_Value,
                          const std::vector<kv>& i_FirebaseEventTypes = {});
    virtual void LogGameAnalyticsEvent(const std::string& i_EventCategory, const std::string& i_EventAction,
                                       const std::string& i_EventLabel, std::int64_t i_Value,
                                       const std::vector<kv>& i_FirebaseEventTypes = {});
    virtual void LogGAException(const std::string& i_FuctionName, const std::string& i_ExMessage,
                                const std::string& i_StackTrace);
    // A named AppMetrica event: "level" first, then the pairs in order. No flag gates it.
    virtual void LogAppMetricaEvent(const std::string& i_EventName, const std::vector<kv>& i_Params);

    // Handlers on the ads manager's global bundles.
    virtual void LogBannerShownSuccess(const std::string& i_Placement);
    virtual void LogBannerShownFailed(const std::string& i_Placement,
                                      const IAdNetworkError& i_AdNetworkError);
    virtual void LogInterstitialShownSuccess(const std::string& i_Placement);
    virtual void LogInterstitialShownFailed(const std::string& i_Placement,
                                            const IAdNetworkError& i_AdNetworkError);
    virtual void LogRewardVideoShownSuccess(const std::string& i_Placement);
    virtual void LogRewardVideoShownFailed(const std::string& i_Placement,
                                           const IAdNetworkError& i_AdNetworkError);

    void LogLevelProgress(const std::vector<kv>& i_Params);
    void LogOpenFromNotification(const std::string& i_Name);
    // Sent only once AppsFlyer has started (the frame after the first).
    void LogAppsFlyerEvent(const std::string& i_EventName, const engine::AppsFlyerParams& i_Params);
    // Entry point of the Firebase service's readiness; no such service is connected here.
    void OnFirebaseInitialized();

    // Operations the services here do not need.
    void InitFirebase() {}
    void LogScreen(const std::string&) {}
    void SetProperty(const std::string&, const std::string&) {}
    void LogEventCritical(const std::string&, const std::string&, std::int64_t) {}

    // The pairs of the last AppMetrica event, each as " (key: value) ".
    const std::string& AppMetricaTupleLogs() const { return m_AppMetricaTupleLogs; }
    bool IsAppsFlyerInitialized() const { return m_IsAppsFlyerInitialized; }

  protected:
    void OnAwakeEvent() override;
    void start() override;
    void onDestroy() override;
    void onApplicationPause(bool i_Pause) override;

    // The first frame's launch work: AppsFlyer next frame, then the launch event unless it
    // waits for the Firebase readiness.
    void OnAppLaunch();
    void logAppLaunchEventDelayed();

    bool m_IsGameAnalyticsInitialized = false;
    bool m_IsFirebaseInitialized = false;
    bool m_IsFacebookAnalyticsInitialized = false;
    bool m_IsAppsFlyerInitialized = false;
    nlohmann::ordered_json m_AppMetricaParams = nlohmann::ordered_json::object();
    kv m_DummyKV;
    std::string m_AppMetricaTupleLogs;

  private:
    static constexpr const char* k_LaunchInvokeName = "LogAppLaunchEvent";

    engine::Coroutine initAppsFlyerNextFrame();
    void onStoreUrlOpened(const std::string& i_Category, const std::string& i_StoreId);
    void subscribeAdHandlers();
    void unsubscribeAdHandlers();
    // Appends one parameter built in m_DummyKV.
    void addParam(std::vector<kv>& o_Params, const std::string& i_Key, std::int64_t i_Value);
    void addParam(std::vector<kv>& o_Params, const std::string& i_Key, const std::string& i_Value);
    // CurrentScore, HighScore, CurrentLevel and HighScoreLevel, which every level event carries.
    std::vector<kv> levelParams();
    void askRateUs(ePopupMode i_PopupMode);
};

} // namespace QuarrixSDKSlim
