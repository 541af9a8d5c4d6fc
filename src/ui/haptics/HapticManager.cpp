#include "ui/haptics/HapticManager.h"

#include <utility>

#include "core/Managers.h"
#include "engine/core/Time.h"
#include "storage/StorageManagerBase.h"
#include "ui/haptics/GamepadRumble.h"

namespace QuarrixSDKSlim {

bool HapticManager::CanPlayHaptics() {
    if (glidepath::Managers::IsInstanceNull()) return false;
    if (!glidepath::Managers::Instance().IsHapticEnabled) return false;
    return StorageManagerBase::GetStoredBool(StorageKeys::IsVibrationOn, true);
}

void HapticManager::Haptic(HapticTypes i_Haptic, bool defaultToRegularVibrate,
                           bool allowVibrationOnLegacyDevices) {
    if (!CanPlayHaptics()) return;
    PlayedHaptic played;
    played.Type = i_Haptic;
    played.DefaultToRegularVibrate = defaultToRegularVibrate;
    played.AllowVibrationOnLegacyDevices = allowVibrationOnLegacyDevices;
    // Rumble motors can play every pattern, so the fallback to a plain vibration never applies.
    played.Pattern = HapticPattern::For(i_Haptic);
    play(std::move(played));
}

void HapticManager::Haptic(ShortHapticTypes i_Haptic) {
    const int value = static_cast<int>(i_Haptic);
    const HapticTypes type = value >= 0 && value <= static_cast<int>(ShortHapticTypes::HeavyImpact)
                                 ? static_cast<HapticTypes>(value)
                                 : HapticTypes::Success;
    Haptic(type, false, true);
}

void HapticManager::DummyFunction() {
    // The player's vibration switch covers plain vibrations too.
    if (!CanPlayHaptics()) return;
    PlayedHaptic played;
    played.IsRegularVibration = true;
    played.Pattern = HapticPattern::RegularVibration();
    play(std::move(played));
}

void HapticManager::PlayHaptic(HapticTypes i_Type, bool i_FallbackToRegularVibration,
                               bool i_AllowLegacyVibration) {
    Haptic(i_Type, i_FallbackToRegularVibration, i_AllowLegacyVibration);
}

void HapticManager::play(PlayedHaptic i_Played) {
    // A new pattern takes over the motors from whatever was still playing.
    m_PendingPulses = i_Played.Pattern.Pulses;
    m_TimeToNextPulse = m_PendingPulses.empty() ? 0.0f : m_PendingPulses.front().DelayBeforeMs / 1000.0f;
    if (!m_PendingPulses.empty() && m_TimeToNextPulse <= 0.0f) i_Played.Rumbled = rumbleNext();
    m_PlayedHaptics.push_back(std::move(i_Played));
}

void HapticManager::update() {
    if (m_PendingPulses.empty()) return;
    // Real time: a paused or slowed game still feels its patterns at their own pace.
    m_TimeToNextPulse -= engine::Time::unscaledDeltaTime();
    if (m_TimeToNextPulse <= 0.0f) rumbleNext();
}

bool HapticManager::rumbleNext() {
    const HapticPulse pulse = m_PendingPulses.front();
    m_PendingPulses.popFront();
    if (!GamepadRumble::Rumble(pulse)) {
        m_PendingPulses.clear(); // no controller: nothing to follow up
        return false;
    }
    if (!m_PendingPulses.empty())
        m_TimeToNextPulse = (pulse.DurationMs + m_PendingPulses.front().DelayBeforeMs) / 1000.0f;
    return true;
}

void HapticManager::onDisable() {
    m_PendingPulses.clear();
}

} // namespace QuarrixSDKSlim
