#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
class ParticleSystem;
class Scene;
} // namespace engine

// Building blocks shared by the prefabs of the way markers (pickups, rings, boost zones,
// portals): plain and glowing materials, placed children, burst effects.
namespace glidepath::pickupParts {

// A lit, opaque surface.
std::shared_ptr<engine::Material> solid(const engine::Vec4& i_Colour);
// A surface that glows through the bloom and cuts through the fog, so markers read from afar;
// transparent when the colour's alpha is below 1.
std::shared_ptr<engine::Material> glowing(const engine::Vec4& i_Colour, float i_Emission = 0.6f);

// A lit surface with a glow of its own that the fog leaves alone: shaded, yet readable from afar.
std::shared_ptr<engine::Material> shiny(const engine::Vec4& i_Colour, float i_Emission = 0.25f);

// An empty child at a local position and Euler angles.
engine::GameObject& child(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                          const engine::Vec3& i_Position, const engine::Vec3& i_Euler = engine::Vec3(0.0f));
// A child that draws a mesh.
engine::GameObject& meshChild(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                              std::shared_ptr<engine::Mesh> i_Mesh,
                              std::shared_ptr<engine::Material> i_Material, const engine::Vec3& i_Position,
                              const engine::Vec3& i_Euler = engine::Vec3(0.0f));

// The root of a marker at a world position, turned by i_Yaw degrees, on "Ignore Raycast" so the
// plane's height ray looks through its volume. It starts inactive: the prefab wires its
// components first and then shows it with setActive(true), so that they wake wired even in a
// running scene.
engine::GameObject& markerRoot(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Level,
                               const engine::Vec3& i_Position, float i_Yaw);

// A one-shot burst of i_Count particles flying out in every direction, left in the world where
// they were born; stopped until played.
engine::ParticleSystem& burst(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                              const engine::Vec4& i_Colour, int i_Count, float i_Speed, float i_Size);

} // namespace glidepath::pickupParts
