/*
 * Declares an ad network whose three format parts accept the calls of the mediation interfaces and
 * do nothing with them. The mediation class finds those parts through SetRefs, forwards requests
 * to them and hands them out as interface references. Since the parts answer false and raise no
 * events, a caller sees a network that has nothing to show and reports no outcome.
 */
#pragma once

#include <memory>
#include <string>

#include "ads/MediationNetwork.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace QuarrixSDKSlim {

// A placeholder for builds made with the ironSource network: it talks to no SDK, never
// initialises, and answers that nothing is available. It keeps the mediation seam complete.

// The shape of an ironSource failure.
struct IronSourceError {
    int code = 0;
    std::string description;
};

// The shape of an ironSource placement.
struct IronSourcePlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

class IronSourceBanner : public IBanner {
  public:
    std::string AndroidPlacementId = "banner_android";
    std::string IOSPlacementId = "banner_ios";

    void Initialize() override {}
    // The bundle is taken by value and dropped on return, so none of its callbacks runs; a caller
    // must not wait for a shown or failed event from this part.
    void ShowBanner(std::shared_ptr<BannerEvents>) override {}
    void HideBanner() override {}
    void DestroyBanner() override {}
    void SimulateFailedBannerLoad() override {}
    void OnApplicationPause(bool) override {}
};

class IronSourceInterstitial : public IInterstitial {
  public:
    std::string AndroidPlacementId = "interstitial_android";
    std::string IOSPlacementId = "interstitial_ios";

    void Initialize() override {}
    // A constant false, so a caller that asks before showing stops here. Calling ShowInterstitial
    // anyway has no effect and raises neither an opened nor a closed event.
    bool IsInterstitialAvailable() override { return false; }
    void ShowInterstitial(std::shared_ptr<InterstitialEvents>, bool) override {}
    void LoadInterstitial() override {}
    void SimulateShownSuccessAndClose() override {}
    void SimulateFailedInterstitialLoad() override {}
};

class IronSourceRewardVideo : public IRewardVideo {
  public:
    void Initialize() override {}
    // The same rule as for interstitials: nothing is ever ready, and no reward can come out of
    // ShowRewardVideo.
    bool IsRewardVideoAvailable() override { return false; }
    void ShowRewardVideo(std::shared_ptr<RewardVideoEvents>, bool) override {}
    void SimulateShownSuccessAndClose() override {}
    void SimulateFailedRewardVideoLoad() override {}
};

class IronSourceMediation : public IMediationNetwork {
  public:
    IronSourceMediation();

    engine::Ref<IronSourceBanner> m_IronSourceBanner;
    engine::Ref<IronSourceInterstitial> m_IronSourceInterstitial;
    engine::Ref<IronSourceRewardVideo> m_IronSourceRewardVideo;

    bool IsInit() const override { return m_IsInit; }
    // The flag starts false and Init leaves it alone, so this setter is the one way it becomes
    // true.
    void IsInit(bool i_Value) override { m_IsInit = i_Value; }
    // No SDK behind it: it never reports ready.
    void Init(Action) override {}
    void OnValidate() override { SetRefs(); }
    void SetRefs() override;
    bool IsInterstitialAvailable() override;
    bool IsRewardVideoAvailable() override;
    void ShowBanner(std::shared_ptr<BannerEvents> i_BannerEvents) override;
    void ShowInterstitial(std::shared_ptr<InterstitialEvents> i_InterstitialEvents,
                          bool i_IsDummyAd) override;
    void ShowRewardVideo(std::shared_ptr<RewardVideoEvents> i_RewardVideoEvents, bool i_IsDummyAd) override;
    void HideBanner() override;
    void DestroyBanner() override;
    void LoadInterstitial() override;
    void ShowMediationDebugger() override {}
    void OnApplicationPause(bool) override {}
    // Returned by reference so that callers subscribe to the member itself. No method of this
    // class raises either event.
    engine::Event<>& OnInterstitialAdReadyEvent() override { return m_OnInterstitialAdReadyEvent; }
    engine::Event<>& OnInitializedCallback() override { return m_OnInitializedCallback; }
    // Converts the reference to the interface type; it is empty as long as SetRefs has found no
    // such part.
    engine::Ref<IBanner> Banner() const override { return m_IronSourceBanner; }
    engine::Ref<IInterstitial> Interstitial() const override { return m_IronSourceInterstitial; }
    engine::Ref<IRewardVideo> RewardVideo() const override { return m_IronSourceRewardVideo; }

  protected:
    void awake() override { SetRefs(); }

  private:
    bool m_IsInit = false;
    engine::Event<> m_OnInterstitialAdReadyEvent;
    engine::Event<> m_OnInitializedCallback;
};

} // namespace QuarrixSDKSlim
