#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace glidepath {

class PlaneMovement;

// The layer of every object of the plane, so the height ray looks past the plane itself.
inline constexpr int k_PlaneLayer = 8;
inline constexpr const char* k_PlaneLayerName = "Plane";
// The layers the height ray meets: everything but the plane and "Ignore Raycast" (where the
// trigger volumes sit).
std::uint32_t planeDetectLayers();

// Height of the plane's origin above the ground it stands on: the "Player" box reaches this far
// below the origin, lower than the parts and the wheels, so on a runway only the box touches.
inline constexpr float k_PlaneStandHeight = 0.9f;

// The player's plane "Plane" (tagged "Player") standing with its box on the ground at
// i_GroundPosition, nose along +z. Its first child "Model" holds three visual models ("Model 0" a
// high-wing trainer, "Model 1" a low-wing racer, "Model 2" a biplane), each split into
// "Parts"-tagged pieces with their own colliders and bodies (frozen by PlaneParts), with its own
// "Chassis" anchor, its afterburners under a JetBurner and its propeller (Rotator and Propeller)
// on the nose piece; then the three wheel legs under "Wheels", the boost particles, the wing-tip
// smoke trails, the "Explosion" effects, the height line and the height label. The root carries
// the body, the "Player" box (on on the ground), an always-on trigger sphere (so the volumes of
// the level see the plane in flight), PlaneMovement, PlaneTheme and the crash components; none of
// the plane's own colliders touches its parts.
PlaneMovement& buildPlane(engine::Scene& i_Scene, const engine::Vec3& i_GroundPosition);

} // namespace glidepath
