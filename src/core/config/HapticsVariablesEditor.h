/*
 * Holds which haptic kind goes with which flight or level event, plus durations for some of them.
 * It is plain data: the class adds no methods, and its fields start from the coded values below.
 */
#pragma once

#include "core/config/HapticTypes.h"

namespace QuarrixSDKSlim {

// The empty base gives SDK code a type to hold without knowing the game's fields.
class HapticsVariablesEditorBase {
  public:
    virtual ~HapticsVariablesEditorBase() = default;
};

} // namespace QuarrixSDKSlim

namespace glidepath {

class HapticsVariablesEditor : public QuarrixSDKSlim::HapticsVariablesEditorBase {
  public:
    using HapticTypes = QuarrixSDKSlim::HapticTypes;

    // The kinds below start as Selection, so None applies only where it is assigned.
    HapticTypes LevelStartedHaptic = HapticTypes::Selection;
    HapticTypes SuccessHaptic = HapticTypes::Selection;
    HapticTypes FailHaptic = HapticTypes::Selection;
    HapticTypes FlyingHaptic = HapticTypes::Selection;
    float FlyingHapticDuration = 0.0f;
    HapticTypes LandingHaptic = HapticTypes::Selection;
    float LandingHapticDuration = 0.0f;
    float MaxLandingDurationHaptic = 0.0f;
    HapticTypes TakeOffHaptic = HapticTypes::Selection;
    float MinTakeOffHapticDuration = 0.0f;
    float MaxTakeOffHapticDuration = 0.0f;
    HapticTypes RefuelingHaptic = HapticTypes::Selection;
    float RefuelingHapticDuration = 0.0f;
    HapticTypes PortalHaptic = HapticTypes::Selection;
    HapticTypes ZoneHaptic = HapticTypes::Selection;
};

} // namespace glidepath
