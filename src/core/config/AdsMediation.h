#pragma once

#include <string>

#include "engine/core/Event.h"

namespace QuarrixSDKSlim {

class ConfigReader;

// The ads mediation options of the game configuration.
class AdsMediation {
  public:
    using UseDummyAdsOnDeviceFromTestSuiteChange = engine::Event<bool>;

    // Raised with the new value whenever the test suite forces dummy ads on or off.
    static UseDummyAdsOnDeviceFromTestSuiteChange& OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent();

    // Only a development build may use dummy ads, so a release build never shows them.
    bool UseDummyAdsOnDevice() const;
    void SetForceUseDummyAdsOnDevice(bool i_Value);
    void ToggleForceUseDummyAdsOnDevice();

    // Mirrors of the remote values of the same names. Reading gives the remote value; writing
    // sets both its local default and its current value.
    bool IsAdsEnabled() const;
    void IsAdsEnabled(bool i_Value);
    bool IsBannerEnabled() const;
    void IsBannerEnabled(bool i_Value);
    bool IsInterstitialEnabled() const;
    void IsInterstitialEnabled(bool i_Value);
    bool IsRewardVideosEnabled() const;
    void IsRewardVideosEnabled(bool i_Value);
    int InterstitialMinLevel() const;
    void InterstitialMinLevel(int i_Value);
    int RewardVideoCoolDown() const;
    void RewardVideoCoolDown(int i_Value);
    int InterstitialCoolDown() const;
    void InterstitialCoolDown(int i_Value);

    std::string dummyText;

  private:
    friend void ReadFields(ConfigReader&, AdsMediation&);
    bool m_UseDummyAdsOnDevice = false;
};

void ReadFields(ConfigReader& i_Reader, AdsMediation& o_Settings);

} // namespace QuarrixSDKSlim
