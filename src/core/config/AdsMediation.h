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

    std::string dummyText;

  private:
    friend void ReadFields(ConfigReader&, AdsMediation&);
    bool m_UseDummyAdsOnDevice = false;
};

void ReadFields(ConfigReader& i_Reader, AdsMediation& o_Settings);

} // namespace QuarrixSDKSlim
