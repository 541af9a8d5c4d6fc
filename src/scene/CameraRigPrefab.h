#pragma once

#include "engine/core/Math.h"

namespace engine {
class Scene;
} // namespace engine

namespace glidepath {

class CameraManager;
class PlaneMovement;

// Where the main camera sits in the rig that follows the plane (rig-local, forward +z), and how
// far it looks down. The rig trails the plane by about a third of its speed in metres, so in
// flight the plane is further ahead than on the runway.
inline constexpr engine::Vec3 k_MainCameraOffset{0.0f, 4.0f, -13.0f};
inline constexpr float k_MainCameraPitch = 8.0f;
// The camera rises this much on the landing approach, to show the runway ahead.
inline constexpr float k_LandingCameraRise = 3.0f;

// The undercarriage camera's picture, the shape of the HUD's chassis view.
inline constexpr int k_ChassisTextureWidth = 400;
inline constexpr int k_ChassisTextureHeight = 272;

// The camera rig "Camera Rig" at the plane, with the follow rig (AutoCam) and the CameraManager
// on its root. Its "Main Camera" (tagged "MainCamera") carries the saturation and bloom effects,
// the FOVController and the rumble (Shake), and in front of it the throttle lever
// "AccelerationHandle", the lever hint's anchor "HandlePos" at the lever's middle, the cockpit
// fuel gauge, the cockpit "Dashboard" (SteeringWheel and DashboardScaling) with its "Yoke", and
// the UI camera "Camera UI". The undercarriage camera "Chassis Camera" is a root
// object of its own, off until the plane is over the runway, drawing into ChassisTexture().
CameraManager& buildCameraRig(engine::Scene& i_Scene, PlaneMovement& i_Plane);

} // namespace glidepath
