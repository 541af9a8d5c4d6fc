#pragma once

#include <vector>

#include "core/config/HapticTypes.h"

namespace QuarrixSDKSlim {

// One motor burst of a haptic pattern: the strength of the low- and high-frequency motors in
// [0, 1], how long it lasts, and the pause before it (after the previous burst ends).
struct HapticPulse {
    float LowFrequency = 0.0f;
    float HighFrequency = 0.0f;
    int DurationMs = 0;
    int DelayBeforeMs = 0;
};

// What each feedback kind feels like on a rumble motor pair. Impacts are single bursts of
// rising weight; the notifications (success, warning, failure) are two or three bursts so they
// read as messages rather than knocks.
struct HapticPattern {
    std::vector<HapticPulse> Pulses;

    static HapticPattern For(HapticTypes i_Type);
    // The plain device vibration that stands in when a device has no pattern support.
    static HapticPattern RegularVibration();

    int TotalDurationMs() const;
};

} // namespace QuarrixSDKSlim
