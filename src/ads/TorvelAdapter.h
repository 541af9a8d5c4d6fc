/*
 * Implements the ad mediation interfaces with mostly empty methods. TorvelMediation holds a Ref to
 * one banner, one interstitial and one rewarded video and hands them out through getters typed as
 * the interfaces. Both awake and OnValidate go through SetRefs. The two full-screen ad classes
 * keep no state: they report an ad as available and ignore the request to show it, so a caller
 * must not wait for one of their events before going on.
 */
#pragma once

#include <memory>
#include <string>

#include "ads/MediationNetwork.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace QuarrixSDKSlim {

// A placeholder for builds made for the publishing partner: it initialises at once and accepts
// every request, but talks to no SDK, so no full-screen ad ever opens, shows, pays or closes.
// Its banner reports shown at once and, when hidden, destroyed and then hidden.

class TorvelBanner : public IBanner {
  public:
    std::shared_ptr<BannerEvents> m_BannerEventsDummy;
    bool m_IsBannerRequested = false;
    std::string AndroidPlacementId = "banner_android";
    std::string IOSPlacementId = "banner_ios";

    void Initialize() override {}
    void ShowBanner(std::shared_ptr<BannerEvents> i_BannerEvents) override;
    void HideBanner() override;
    void DestroyBanner() override {}
    void SimulateFailedBannerLoad() override {}
    void OnApplicationPause(bool) override {}
};

class TorvelInterstitial : public IInterstitial {
  public:
    void Initialize() override {}
    // True from the start, without a load: LoadInterstitial is empty, so it need not run first. A
    // positive answer here does not mean that a shown or closed event will follow.
    bool IsInterstitialAvailable() override { return true; }
    void ShowInterstitial(std::shared_ptr<InterstitialEvents>, bool) override {}
    void LoadInterstitial() override {}
    void SimulateShownSuccessAndClose() override {}
    void SimulateFailedInterstitialLoad() override {}
};

class TorvelRewardVideo : public IRewardVideo {
  public:
    void Initialize() override {}
    bool IsRewardVideoAvailable() override { return true; }
    // The events object is let go when the call returns, with neither success nor failure raised,
    // so a reward that hangs on those events is not granted.
    void ShowRewardVideo(std::shared_ptr<RewardVideoEvents>, bool) override {}
    void SimulateShownSuccessAndClose() override {}
    void SimulateFailedRewardVideoLoad() override {}
};

class TorvelMediation : public IMediationNetwork {
  public:
    TorvelMediation();

    engine::Ref<TorvelBanner> LumbraneBanner;
    engine::Ref<TorvelInterstitial> LumbraneInterstitial;
    engine::Ref<TorvelRewardVideo> LumbraneRewardVideo;

    bool IsInit() const override { return m_IsInit; }
    // Overload of the getter above: IsInit() reads the flag, IsInit(true) sets it. Setting it
    // raises no event.
    void IsInit(bool i_Value) override { m_IsInit = i_Value; }
    void Init(Action i_InitializedCallback) override;
    // SetRefs runs here and again in awake, so it has to bear repeated calls.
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
    engine::Event<>& OnInterstitialAdReadyEvent() override { return m_OnInterstitialAdReadyEvent; }
    engine::Event<>& OnInitializedCallback() override { return m_OnInitializedCallback; }
    engine::Ref<IBanner> Banner() const override { return LumbraneBanner; }
    engine::Ref<IInterstitial> Interstitial() const override { return LumbraneInterstitial; }
    engine::Ref<IRewardVideo> RewardVideo() const override { return LumbraneRewardVideo; }
    // Takes the concrete type, while the getter of the same name returns the interface: the banner
    // of another network cannot be put in here.
    void Banner(engine::Ref<TorvelBanner> i_Banner) { LumbraneBanner = std::move(i_Banner); }
    void Interstitial(engine::Ref<TorvelInterstitial> i_Interstitial) {
        LumbraneInterstitial = std::move(i_Interstitial);
    }
    void RewardVideo(engine::Ref<TorvelRewardVideo> i_RewardVideo) {
        LumbraneRewardVideo = std::move(i_RewardVideo);
    }

  protected:
    void awake() override { SetRefs(); }

  private:
    bool m_IsInit = false;
    engine::Event<> m_OnInterstitialAdReadyEvent;
    engine::Event<> m_OnInitializedCallback;
};

} // namespace QuarrixSDKSlim
