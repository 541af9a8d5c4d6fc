#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ads/MediationNetwork.h"

namespace QuarrixSDKSlim {

// The banner part of the MAX adapter: one banner at the bottom centre, created on the first
// show and shown again on later ones.
class MAXBanner : public IBanner {
  public:
    static constexpr const char* ClassName = "MAXBanner";
    static constexpr int k_SimulatedFailureCode = 100;

    std::shared_ptr<BannerEvents> m_BannerEventsDummy;
    bool m_IsBannerRequested = false;
    std::string AndroidPlacementId = "banner_android";
    std::string IOSPlacementId = "banner_ios";

    const std::string& PlatformPlacementIds() const { return AndroidPlacementId; }
    // The configured banner ad unit of this platform.
    static std::string AdUnitId();

    void Initialize() override;
    void ShowBanner(std::shared_ptr<BannerEvents> i_BannerEvents) override;
    void HideBanner() override;
    void DestroyBanner() override;
    void SimulateFailedBannerLoad() override;
    void OnApplicationPause(bool) override {}

  protected:
    void onDestroy() override;

  private:
    void onBannerAdLoadFailed(const std::string& i_AdUnit, int i_Code);

    std::uint64_t m_LoadFailedToken = 0;
};

} // namespace QuarrixSDKSlim
