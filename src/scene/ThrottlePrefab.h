#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace glidepath {

class AccelerationHandle;

// Where the lever sits in front of the main camera (camera-local, forward +z), and how far its
// knob travels. With the camera's default 60 degree field of view on the 540x960 window this puts
// the grip centre at window pixel (441, 818) with the lever at the bottom, and (441, 610) at the top.
inline constexpr engine::Vec3 k_ThrottleLocalPosition{0.33f, -0.45f, 1.6f};
inline constexpr engine::Vec2 k_ThrottleHandleLimit{-0.2f, 0.2f};

// The throttle lever "AccelerationHandle" as a child of the main camera object, so it keeps its
// place on screen and the camera rig finds it among its children: a base plate with a slot and
// ticks, the knob "Handle" (tagged "Button", with a trigger box a screen ray can hit) carrying the
// highlight mesh "Highlight", and the speed readout "Readout" above the slot.
AccelerationHandle& buildThrottleLever(engine::Scene& i_Scene, engine::GameObject& i_MainCamera);

} // namespace glidepath
