#pragma once

#include <cstdint>

#include "ads/MediationNetwork.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace QuarrixSDKSlim {

class MAXBanner;
class MAXInterstitial;
class MAXRewardVideo;

// The mediation network the game uses, over the ad SDK (engine::AdNetwork). It starts the SDK
// with the configured key and the player's consent, opens the consent screen when the SDK says
// it applies, and forwards every ad request to its three format parts on its child objects.
// Every SDK notification reaches the game through the main-thread dispatcher.
class MAXMediation : public IMediationNetwork {
  public:
    MAXMediation();

    engine::Ref<MAXBanner> m_MAXBanner;
    engine::Ref<MAXInterstitial> m_MAXInterstitial;
    engine::Ref<MAXRewardVideo> m_MAXRewardVideo;

    bool IsInit() const override { return m_IsInit; }
    void IsInit(bool i_Value) override { m_IsInit = i_Value; }
    void Init(Action i_InitializedCallback) override;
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
    void ShowMediationDebugger() override;
    void OnApplicationPause(bool) override {}
    engine::Event<>& OnInterstitialAdReadyEvent() override { return m_OnInterstitialAdReadyEvent; }
    engine::Event<>& OnInitializedCallback() override { return m_OnInitializedCallback; }
    engine::Ref<IBanner> Banner() const override;
    engine::Ref<IInterstitial> Interstitial() const override;
    engine::Ref<IRewardVideo> RewardVideo() const override;

    // What the SDK is told about consent: granted when the consent screen is not required,
    // otherwise what the player stored.
    static bool ConsentForNetwork();

  protected:
    void awake() override;
    void onDestroy() override;

  private:
    // On the main thread, after the SDK reported it is ready.
    void onSdkInitialized(int i_ConsentDialogState);
    void onConsentAccepted();
    void unsubscribeSdk();

    bool m_IsInit = false;
    engine::Event<> m_OnInterstitialAdReadyEvent;
    engine::Event<> m_OnInitializedCallback;
    std::uint64_t m_SdkInitializedToken = 0;
    std::uint64_t m_InterstitialLoadedToken = 0;
    std::uint64_t m_ConsentAcceptedToken = 0;
};

} // namespace QuarrixSDKSlim
