#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/MediationNetwork.h"

namespace QuarrixSDKSlim {

// The interstitial part of the MAX adapter. It keeps one interstitial loading or loaded once the
// ads manager asked for the first: after every display a new load is requested, after every
// failed load one is scheduled with a capped backoff (2, 4, 8, then every 16 seconds).
class MAXInterstitial : public IInterstitial {
  public:
    static constexpr const char* ClassName = "MAXInterstitial";
    static constexpr const char* k_LoadInvokeName = "LoadInterstitial";
    static constexpr int k_MaxRetryExponent = 4;

    std::shared_ptr<InterstitialEvents> m_InterstitialEventsDummy;
    int m_RetryAttempt = 0;
    std::string AndroidPlacementId = "interstitial_android";
    std::string IOSPlacementId = "interstitial_ios";
    double m_RetryDelay = 0;

    const std::string& PlatformPlacementId() const { return AndroidPlacementId; }
    static std::string AdUnitId();

    void Initialize() override;
    bool IsInterstitialAvailable() override;
    void ShowInterstitial(std::shared_ptr<InterstitialEvents> i_InterstitialEvents,
                          bool i_IsDummyAd) override;
    void LoadInterstitial() override;
    void SimulateShownSuccessAndClose() override;
    void SimulateFailedInterstitialLoad() override;

  protected:
    void onDestroy() override;

  private:
    // The SDK's notifications, on the main thread.
    void onLoaded();
    void onLoadFailed();
    void onDisplayFailed(const std::string& i_AdUnit, int i_Code);
    void onDisplayed();
    void onHidden();
    void ensureBundle();
    void unsubscribeSdk();

    std::vector<std::uint64_t> m_SdkTokens;
};

} // namespace QuarrixSDKSlim
