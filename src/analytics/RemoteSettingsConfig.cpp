/*
 * Backs the typed remote values with PlayerPrefs: a getter reads the store on each call, falling
 * back to its default, and a setter writes straight to it. Init records the current values in
 * ConfigDefaults, whose keys then tell the flush what to erase, so SetDefaults must run before
 * flushIfNeeded.
 */
#include "analytics/RemoteSettingsConfig.h"

#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"

namespace QuarrixSDKSlim {

using engine::PlayerPrefs;

// Just a stored 1 reads as true; a stored 2 gives false.
bool FirebaseRemoteConfigBase::FirebaseBoolValue::Value() const {
    return PlayerPrefs::getInt(Key, m_DefaultValue ? 1 : 0) == 1;
}
void FirebaseRemoteConfigBase::FirebaseBoolValue::Value(bool i_Value) {
    PlayerPrefs::setInt(Key, i_Value ? 1 : 0);
}

int FirebaseRemoteConfigBase::FirebaseIntValue::Value() const {
    // A stored value may be anything; counters stepped from it must not overflow.
    constexpr int k_Limit = 1'000'000'000;
    // A stored 2,000,000,000 reads as 1,000,000,000; the setter stores its argument unclamped.
    return std::clamp(PlayerPrefs::getInt(Key, m_DefaultValue), -k_Limit, k_Limit);
}
void FirebaseRemoteConfigBase::FirebaseIntValue::Value(int i_Value) {
    PlayerPrefs::setInt(Key, i_Value);
}

float FirebaseRemoteConfigBase::FirebaseFloatValue::Value() const {
    return PlayerPrefs::getFloat(Key, m_DefaultValue);
}
void FirebaseRemoteConfigBase::FirebaseFloatValue::Value(float i_Value) {
    PlayerPrefs::setFloat(Key, i_Value);
}

std::string FirebaseRemoteConfigBase::FirebaseStringValue::Value() const {
    return PlayerPrefs::getString(Key, m_DefaultValue);
}
void FirebaseRemoteConfigBase::FirebaseStringValue::Value(std::string i_Value) {
    PlayerPrefs::setString(Key, i_Value);
}

void FirebaseRemoteConfigBase::Init() {
    SetDefaults();
    flushIfNeeded();
}

void FirebaseRemoteConfigBase::SetDefaults() {
    // Value() prefers a stored value, so an entry may differ from the coded default.
    auto add = [this](const auto& value) { ConfigDefaults[value.Key] = ConfigValue(value.Value()); };
    add(ConfigVersion);
    add(MaxContinueAmount);
    add(ABTestVersion);
    add(IsAdsEnabled);
    add(IsBannerEnabled);
    add(IsInterstitialEnabled);
    add(InterstitalSessionStartEnabled);
    add(InterstitialLevelCompleteCounter);
    add(InterstitialLevelFailedCounter);
    add(InterstitialMinLevel);
    add(IsRewardVideosEnabled);
    add(RewardVideoCoolDown);
    add(InterstitialCoolDown);
    add(IsTestSuiteEnabled);
    add(IsRateUsEnabled);
}

void FirebaseRemoteConfigBase::flushIfNeeded() {
    // With no marker stored, "-1" differs from the initial "1", so a fresh store is flushed too.
    if (PlayerPrefs::getString(k_FlushDeviceConfigKey, "-1") == FlushDeviceConfig) return;
    // The values go before the marker is written, so a run stopped half-way flushes again next time.
    for (const auto& [key, value] : ConfigDefaults)
        PlayerPrefs::deleteKey(key);
    PlayerPrefs::setString(k_FlushDeviceConfigKey, FlushDeviceConfig);
    // The map still holds values read before the erase; rebuilding it picks up the defaults.
    ConfigDefaults.clear();
    SetDefaults();
}

void FirebaseRemoteConfigBase::Fetch(FirebaseRemoteConfigUpdatedEvent) {}

} // namespace QuarrixSDKSlim
