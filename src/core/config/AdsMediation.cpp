#include "core/config/AdsMediation.h"

#include "core/config/ConfigReader.h"
#include "engine/core/Application.h"

namespace QuarrixSDKSlim {

AdsMediation::UseDummyAdsOnDeviceFromTestSuiteChange&
AdsMediation::OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent() {
    // Holds one empty handler from the start, so a raise never meets an empty list.
    static UseDummyAdsOnDeviceFromTestSuiteChange event;
    static const bool seeded = (event.subscribe([](bool) {}), true);
    (void)seeded;
    return event;
}

bool AdsMediation::UseDummyAdsOnDevice() const {
    return m_UseDummyAdsOnDevice && engine::Application::isDevelopmentBuild();
}

void AdsMediation::SetForceUseDummyAdsOnDevice(bool i_Value) {
    m_UseDummyAdsOnDevice = i_Value;
    OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent().raise(m_UseDummyAdsOnDevice);
}

void AdsMediation::ToggleForceUseDummyAdsOnDevice() {
    SetForceUseDummyAdsOnDevice(!m_UseDummyAdsOnDevice);
}

void ReadFields(ConfigReader& r, AdsMediation& s) {
    r.Read("dummyText", s.dummyText);
    r.Read("m_UseDummyAdsOnDevice", s.m_UseDummyAdsOnDevice);
}

} // namespace QuarrixSDKSlim
