#pragma once

#include <memory>
#include <string>

#include "ads/AdsInterstitialPreview.h"
#include "ads/InterstitialHandler.h"
#include "ads/MediationEvents.h"
#include "ads/MediationNetwork.h"
#include "ads/eRewardVideoCallResult.h"
#include "core/GameLoopServices.h"
#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace glidepath {
class AdsManager;
}

namespace QuarrixSDKSlim {

class FirebaseRemoteConfig;

// The one door through which the game asks for ads. It starts the mediation network once the
// remote settings arrive or its time-out passes, gates every request by the remote switches,
// refills one reusable callback bundle per ad kind before each request, watches rewarded-video
// availability, and applies what shown ads change: the stored watch counters and the
// interstitial cool-down. Between-levels interstitials are left to the pacing rules.
class AdsManagerBase : public Singleton<glidepath::AdsManager>, public IAdsManager {
  public:
    // Subscribers that hear every outcome of each ad kind.
    inline static BannerEvents BannerEventsGlobal;
    inline static InterstitialEvents InterstitialEventsGlobal;
    inline static RewardVideoEvents RewardVideoEventsGlobal;
    // Each holds one empty handler from the start, so a raise never meets an empty list.
    static engine::Event<>& OnAdsMediationInitialized();
    static engine::Event<>& OnBannerShown();
    static engine::Event<>& OnBannerHidden();
    // Carries the new availability; raised on changes only.
    static engine::Event<bool>& OnRewardVideoAvailabilityChange();

    static constexpr float k_RVAvailbilityCounterCheckerTimer = 2.0f;
    static constexpr const char* k_RemoteConfigTimeoutName = "RemoteConfigTimeout";
    static constexpr const char* k_DelayedStartName = "DelayedStart";

    // Scene fields.
    bool AdsAlwaysAvailableInEditor = false; // there is no editor here, so start-up clears it
    bool AutoShowBanner = true;
    float BannerDelayStart = 1.0f;
    int RemoteConfigTimeoutSeconds = 0;
    bool ShowInterstitialPreview = true;
    engine::Ref<QuarrixSDKSlim::AdsInterstitialPreview> AdsInterstitialPreview;
    engine::Ref<QuarrixSDKSlim::IMediationNetwork> IMediationNetwork;
    bool IsInit = false;
    QuarrixSDKSlim::InterstitialHandler InterstitialHandler;

    AdsManagerBase();

    // Remote switches.
    bool IsAdsMediationRemotelyEnabled() const;
    bool IsBannerRemotelyEnabled() const;
    bool IsInterstitialRemotelyEnabled() const;
    bool IsRewardVideoRemotelyEnabled() const;
    bool IsInterstitialLoaded() const;
    bool IsRewardVideoLoaded() const;
    // A full-screen ad was handed to the network and has neither closed nor failed to display.
    bool IsFullScreenAdOpen() const { return m_IsFullScreenAdOpen; }
    // The banner reported shown and has not been hidden, destroyed or failed since.
    bool IsBannerShown() const { return m_IsBannerShown; }

    // Rewarded videos: when the video closes, the success action runs if the reward was earned
    // and the fail action otherwise; a display failure without a close runs neither.
    eRewardVideoCallResult ShowRewardVideo(Action i_CloseWithSuccessCallback, Action i_CloseWithFailCallback,
                                           const std::string& i_PlacementName);
    eRewardVideoCallResult ShowRewardVideo(RewardVideoSuccess i_SuccessCallback,
                                           const std::string& i_PlacementName, RewardVideoOpen i_OpenCallback,
                                           RewardVideoClose i_CloseCallback, RewardVideoFail i_FailCallback);
    void ShowInterstitial(InterstitialShown i_InterstitialShown, const std::string& i_PlacementId,
                          InterstitialOpen i_InterstitialOpen, InterstitialClose i_InterstitialClose,
                          InterstitialShownFail i_InterstitialShownFail);
    void LoadInterstitial();
    void ShowBanner(BannerShown i_ShownCallback, const std::string& i_PlacementId,
                    BannerHidden i_HiddenCallback, BannerFailed i_FailedCallback,
                    BannerDestroyed i_DestroyedCallback);
    void HideBanner();
    void DestroyBanner();

    // Level hooks of the game loop.
    void LevelLoaded() override;
    void LevelCompleted() override;
    void LevelFailed() override;
    virtual void TryShowInterstitial(bool i_IsLevelCompleted);
    virtual void ShowInterstitialOnLaunch();

    void ShowMediationDebugPanel();
    void SetShortcutKeyPress() override { m_WasDebugKeyPressed = true; }

    // Debug entries.
    void ShowInterstitialTimedBased_Debug();
    void ShowInterstitialNormal_Debug();
    void ShowRewardVideo_Debug();
    void InvokeInterstitialShown();
    void InvokeBannerShown();
    void InvokeBannerHidden();
    void InvokeDestroyBanner();

    // The remote values: the remote-settings manager's, reached through the registry when it
    // holds one; readable at any time, also before any manager has started.
    static FirebaseRemoteConfig& RemoteConfig();

  protected:
    void OnAwakeEvent() override;
    void update() override;
    void onDestroy() override;
    void onApplicationPause(bool i_Pause) override;

    void OnFirebaseRemotConfigUpdated(bool i_IsUpdated);
    void RemoteConfigTimeout();
    void InitMediation();
    void onAdsMediationInitialized();
    void DelayedStart();

    bool m_IsLevelCompleted = false;

  private:
    // Hands the refilled interstitial bundle to the network.
    void showInterstitialNow(bool i_IsDummyAd);
    void subscribeGlobalHandlers();
    void unsubscribeGlobalHandlers();

    void onBannerShown(const std::string& i_Placement);
    void onBannerHidden(const std::string& i_Placement);
    void onBannerFailed(const std::string& i_Placement, const IAdNetworkError& i_Error);
    void onInterstitialShown(const std::string& i_Placement);
    void onInterstitialClosed(const std::string& i_Placement);
    void onInterstitialShownFailed(const std::string& i_Placement, const IAdNetworkError& i_Error);
    void onRewardVideoClosed(const std::string& i_Placement, bool i_IsSuccess);
    void onRewardVideoFailed(const std::string& i_Placement, const IAdNetworkError& i_Error);
    void onRewardVideoAvailabilityChangeIdle(bool) {}

    std::shared_ptr<BannerEvents> m_BannerEventsDummy = std::make_shared<BannerEvents>();
    std::shared_ptr<InterstitialEvents> m_InterstitialEventsDummy = std::make_shared<InterstitialEvents>();
    std::shared_ptr<RewardVideoEvents> m_RewardVideoCallbacksDummy = std::make_shared<RewardVideoEvents>();
    float m_RVAvailbilityCounterChecker = k_RVAvailbilityCounterCheckerTimer;
    bool m_RVAvailabilityState = false;
    bool m_WasInitMediationCalled = false;
    bool m_IsRewardVideoShownOnThisLevel = false;
    bool m_WasDebugKeyPressed = false;
    bool m_IsFullScreenAdOpen = false;
    bool m_IsBannerShown = false;
};

} // namespace QuarrixSDKSlim
