#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace glidepath {

class FuelPlaneMovement;

// Tanker proportions the level data and the plane rely on (tanker-local, forward +z).
// The plane is pulled with its origin to the docking anchor, far enough behind the tail that the
// plane's nose stays clear of the hull.
inline constexpr engine::Vec3 k_TankerAnchorLocalPosition{0.0f, -2.5f, -13.0f};
// The zone that locks the plane into refuelling, and the smaller volume around the anchor that
// pours fuel in.
inline constexpr engine::Vec3 k_TankerZoneSize{16.0f, 10.0f, 34.0f};
inline constexpr engine::Vec3 k_TankerZoneCenter{0.0f, -2.0f, -19.0f};
inline constexpr engine::Vec3 k_TankerRefuelingSize{7.0f, 6.0f, 12.0f};

// A low-poly tanker "Tanker" at a world position and Euler angles (degrees), under i_Parent when
// given (a level, so it shows with it). It flies along its forward axis, so levels place it with
// yaw 0 ahead of the start runway: it leaves turning toward Euler (-20, -5, 10).
// Built from primitives: fuselage, wings, tail and a spinning nose propeller (the hull colliders);
// the trigger zone on the root; the hose with its drogue and the "Refueling" volume with the
// docking anchor "AttachPoint" and the "FuelStream" particles; the "Explosion"; the fuel
// indicator "FuelIndicator" (an arrow and label above it) and the docking hint
// "AttachPlaneTutorial" (a ring and label at the anchor).
FuelPlaneMovement& buildTanker(engine::Scene& i_Scene, engine::GameObject* i_Parent,
                               const engine::Vec3& i_Position,
                               const engine::Vec3& i_EulerAngles = engine::Vec3(0.0f));

} // namespace glidepath
