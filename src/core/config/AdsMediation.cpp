/*
 * Serves the ads options from two places: the dummy-ads flag and text live in the object, while
 * the other options keep nothing here and pass straight through to the remote settings singleton.
 * Changes made through the flag's setter or toggle are announced by one static event, shared by
 * all AdsMediation objects.
 */
#include "core/config/AdsMediation.h"

#include "analytics/RemoteSettingsManager.h"
#include "core/config/ConfigReader.h"
#include "engine/core/Application.h"

namespace QuarrixSDKSlim {

AdsMediation::UseDummyAdsOnDeviceFromTestSuiteChange&
AdsMediation::OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent() {
    // Holds one empty handler from the start, so a raise never meets an empty list.
    static UseDummyAdsOnDeviceFromTestSuiteChange event;
    // A static initialiser runs once, so the comma expression subscribes the empty handler on the
    // first call and then just yields true.
    static const bool seeded = (event.subscribe([](bool) {}), true);
    (void)seeded;
    return event;
}

bool AdsMediation::UseDummyAdsOnDevice() const {
    return m_UseDummyAdsOnDevice && engine::Application::isDevelopmentBuild();
}

// The event carries the stored flag, not the result of UseDummyAdsOnDevice: outside a development
// build, handlers can receive true while that getter still returns false.
void AdsMediation::SetForceUseDummyAdsOnDevice(bool i_Value) {
    m_UseDummyAdsOnDevice = i_Value;
    OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent().raise(m_UseDummyAdsOnDevice);
}

// Flips the stored flag rather than the getter's result, which stays false outside development
// builds and would make every toggle set true.
void AdsMediation::ToggleForceUseDummyAdsOnDevice() {
    SetForceUseDummyAdsOnDevice(!m_UseDummyAdsOnDevice);
}

namespace {

FirebaseRemoteConfig& remote() {
    return RemoteSettingsManager::Instance().FirebaseRemoteConfig;
}

} // namespace

bool AdsMediation::IsAdsEnabled() const {
    return remote().IsAdsEnabled.Value();
}
void AdsMediation::IsAdsEnabled(bool i_Value) {
    remote().IsAdsEnabled.SetToDefaultValue(i_Value, true);
}
bool AdsMediation::IsBannerEnabled() const {
    return remote().IsBannerEnabled.Value();
}
void AdsMediation::IsBannerEnabled(bool i_Value) {
    remote().IsBannerEnabled.SetToDefaultValue(i_Value, true);
}
bool AdsMediation::IsInterstitialEnabled() const {
    return remote().IsInterstitialEnabled.Value();
}
void AdsMediation::IsInterstitialEnabled(bool i_Value) {
    remote().IsInterstitialEnabled.SetToDefaultValue(i_Value, true);
}
bool AdsMediation::IsRewardVideosEnabled() const {
    return remote().IsRewardVideosEnabled.Value();
}
void AdsMediation::IsRewardVideosEnabled(bool i_Value) {
    remote().IsRewardVideosEnabled.SetToDefaultValue(i_Value, true);
}
int AdsMediation::InterstitialMinLevel() const {
    return remote().InterstitialMinLevel.Value();
}
void AdsMediation::InterstitialMinLevel(int i_Value) {
    remote().InterstitialMinLevel.SetToDefaultValue(i_Value, true);
}
int AdsMediation::RewardVideoCoolDown() const {
    return remote().RewardVideoCoolDown.Value();
}
void AdsMediation::RewardVideoCoolDown(int i_Value) {
    remote().RewardVideoCoolDown.SetToDefaultValue(i_Value, true);
}
int AdsMediation::InterstitialCoolDown() const {
    return remote().InterstitialCoolDown.Value();
}
void AdsMediation::InterstitialCoolDown(int i_Value) {
    remote().InterstitialCoolDown.SetToDefaultValue(i_Value, true);
}

// Being a friend, it writes the private flag directly instead of through the setter, so loading
// raises no change event.
void ReadFields(ConfigReader& r, AdsMediation& s) {
    r.Read("dummyText", s.dummyText);
    r.Read("m_UseDummyAdsOnDevice", s.m_UseDummyAdsOnDevice);
}

} // namespace QuarrixSDKSlim
