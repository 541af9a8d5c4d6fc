/*
 * Maps each haptic kind to a fixed list of motor bursts and adds up how long a list plays. The
 * four numbers of a burst are low-frequency strength, high-frequency strength, duration and the
 * pause before it, both times in milliseconds.
 */
#include "ui/haptics/HapticPattern.h"

namespace QuarrixSDKSlim {

HapticPattern HapticPattern::For(HapticTypes i_Type) {
    switch (i_Type) {
    case HapticTypes::Selection:
        return {{{0.0f, 0.35f, 15, 0}}};
    case HapticTypes::Success:
        return {{{0.3f, 0.6f, 40, 0}, {0.5f, 0.9f, 60, 60}}};
    case HapticTypes::Warning:
        return {{{0.5f, 0.7f, 60, 0}, {0.5f, 0.7f, 60, 80}}};
    case HapticTypes::Failure:
        return {{{0.7f, 0.8f, 60, 0}, {0.7f, 0.8f, 60, 60}, {0.9f, 1.0f, 90, 60}}};
    case HapticTypes::LightImpact:
        return {{{0.2f, 0.4f, 25, 0}}};
    case HapticTypes::MediumImpact:
        return {{{0.45f, 0.6f, 35, 0}}};
    case HapticTypes::HeavyImpact:
        return {{{0.8f, 0.9f, 50, 0}}};
    case HapticTypes::RigidImpact:
        return {{{0.3f, 1.0f, 20, 0}}};
    case HapticTypes::SoftImpact:
        return {{{0.5f, 0.2f, 60, 0}}};
    case HapticTypes::None:
        break;
    }
    // None, or a value outside the enum, gives a pattern with no bursts.
    return {};
}

HapticPattern HapticPattern::RegularVibration() {
    return {{{1.0f, 1.0f, 400, 0}}};
}

// Pauses count too: Failure takes 60 + (60 + 60) + (60 + 90) = 330 ms.
int HapticPattern::TotalDurationMs() const {
    int total = 0;
    for (const HapticPulse& pulse : Pulses)
        total += pulse.DelayBeforeMs + pulse.DurationMs;
    return total;
}

} // namespace QuarrixSDKSlim
