/*
 * Collects the numbers that tune steering, lift-off, cruising, landing and refuelling. The class
 * has no logic and does not check its values against each other, so limits that belong together
 * must be kept consistent by whoever sets them.
 */
#pragma once

#include "core/config/AnimationCurve.h"

namespace QuarrixSDKSlim {

class PlayerVariablesEditorBase {
  public:
    virtual ~PlayerVariablesEditorBase() = default;
};

} // namespace QuarrixSDKSlim

namespace glidepath {

// Flight tuning. Fields without a coded value take theirs from the authored asset.
class PlayerVariablesEditor : public QuarrixSDKSlim::PlayerVariablesEditorBase {
  public:
    float HandleDrag = 5.0f;
    float HandleLerpSpeed = 0.1f;
    float MaxDirectionalLimit = 30.0f;
    // Zero marks no tuned value here: the authored asset is expected to supply it, as with the
    // other zero fields below.
    float MaxTiltZ = 0.0f;
    float MaxDirectionLimitOnLanding = 10.0f;
    float TiltSensitivity = 1.0f;
    float TurnSpeed = 3.0f;
    bool InvertControls = false;
    float LiftOffUpVelocity = 0.0f;
    float PlaneLiftOffRotationSpeed = 0.5f;
    float PlaneLiftOffMaxAngle = 20.0f;
    // The coded values alone form no usable range, since this is 0 while MinFlyingSpeed is 20.
    float MaxFlyingSpeed = 0.0f;
    float MinFlyingSpeed = 20.0f;
    float BoostFlyingSpeed = 0.0f;
    float SpeedChangeDuration = 0.0f;
    float SpeedChangeWhenGliding = 0.0f;
    float AdjustPlaneRotation = 0.1f;
    float DownwardForce = 2.0f;
    bool ShowHeightMeter = true;
    float AutoSlowDownPlane = 2.0f;
    float TargetLandingSpeed = 35.0f;
    float SpeedChangeDurationLanding = 0.0f;
    QuarrixSDKSlim::AnimationCurve PlaneLandedSpeedAnimCurve;
    float PlaneSpeedDecreaseSpeed = 20.0f;
    float PlaneSpeedIncreaseSpeed = 5.0f;
    float PlaneAttachToRefuelPlaneSpeed = 100.0f;
    float FuelDecreaseSpeedOutOfBound = 4.0f;
    float MaxNoseDown = 25.0f;
    float DurationToNoseDown = 0.5f;
};

} // namespace glidepath
