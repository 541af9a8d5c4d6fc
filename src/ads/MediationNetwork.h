#pragma once

#include <functional>
#include <memory>

#include "ads/MediationEvents.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace QuarrixSDKSlim {

using Action = std::function<void()>;

// What a mediation network must offer the game, split into the network and its three ad
// formats. Each is a component, so the ads manager and the test tools hold them by Ref. The
// bundles are shared with the ads manager, which refills the same one before every request;
// a part keeps the last one given and raises it when the network reports.

class IBanner : public engine::Behaviour {
  public:
    virtual void Initialize() = 0;
    virtual void ShowBanner(std::shared_ptr<BannerEvents> i_BannerEvents) = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    // The failed-load notification, as if the network had sent it.
    virtual void SimulateFailedBannerLoad() = 0;
    virtual void OnApplicationPause(bool i_Pause) = 0;
};

class IInterstitial : public engine::Behaviour {
  public:
    virtual void Initialize() = 0;
    virtual bool IsInterstitialAvailable() = 0;
    // With i_IsDummyAd nothing is requested from the network: only the opened notification
    // is raised, and the dummy ad screens finish the flow.
    virtual void ShowInterstitial(std::shared_ptr<InterstitialEvents> i_InterstitialEvents,
                                  bool i_IsDummyAd) = 0;
    virtual void LoadInterstitial() = 0;
    // A watched ad: shown, then closed.
    virtual void SimulateShownSuccessAndClose() = 0;
    virtual void SimulateFailedInterstitialLoad() = 0;
};

class IRewardVideo : public engine::Behaviour {
  public:
    virtual void Initialize() = 0;
    virtual bool IsRewardVideoAvailable() = 0;
    virtual void ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_RewardVideoEvents,
                                 bool i_IsDummyAd) = 0;
    // A watched video: reward earned, then closed with success.
    virtual void SimulateShownSuccessAndClose() = 0;
    // A display failure, then a close without success.
    virtual void SimulateFailedRewardVideoLoad() = 0;
};

class IMediationNetwork : public engine::Behaviour {
  public:
    // True once Init has completed.
    virtual bool IsInit() const = 0;
    virtual void IsInit(bool i_Value) = 0;
    // Starts the network; the callback runs once it is ready. Called at most once.
    virtual void Init(Action i_InitializedCallback) = 0;
    // Authoring-time hook: refreshes the part references.
    virtual void OnValidate() = 0;
    // Fills the three part references from the child objects.
    virtual void SetRefs() = 0;
    virtual bool IsInterstitialAvailable() = 0;
    virtual bool IsRewardVideoAvailable() = 0;
    virtual void ShowBanner(std::shared_ptr<BannerEvents> i_BannerEvents) = 0;
    virtual void ShowInterstitial(std::shared_ptr<InterstitialEvents> i_InterstitialEvents,
                                  bool i_IsDummyAd) = 0;
    virtual void ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_RewardVideoEvents,
                                 bool i_IsDummyAd) = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void LoadInterstitial() = 0;
    // The network's own debugging screen.
    virtual void ShowMediationDebugger() = 0;
    virtual void OnApplicationPause(bool i_Pause) = 0;
    // Raised each time an interstitial finishes loading.
    virtual engine::Event<>& OnInterstitialAdReadyEvent() = 0;
    // Raised when Init completes.
    virtual engine::Event<>& OnInitializedCallback() = 0;
    virtual engine::Ref<IBanner> Banner() const = 0;
    virtual engine::Ref<IInterstitial> Interstitial() const = 0;
    virtual engine::Ref<IRewardVideo> RewardVideo() const = 0;
};

} // namespace QuarrixSDKSlim
