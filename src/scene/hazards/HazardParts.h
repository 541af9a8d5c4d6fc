#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/json/Json.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
class ParticleSystem;
class Rigidbody;
class Scene;
} // namespace engine

// The pieces the hazard prefabs are made of: faceted low-poly meshes, the hazard palette, bodies
// for moving solids, and the upper limits every hazard record checks.
namespace glidepath::hazardParts {

// Hazards move by a fixed distance per 0.02 s physics step; more than this is a value meant per
// second.
inline constexpr float k_MaxStepDistance = 5.0f;

// Member i_Key: a distance per physics step, greater than 0 and at most k_MaxStepDistance.
float requireStepDistance(const engine::JsonReader& i_Object, const std::string& i_Key);

// Warning colours, so hazards read against every theme.
inline const engine::Vec4 k_Warning{0.92f, 0.22f, 0.12f, 1.0f};
inline const engine::Vec4 k_White{0.94f, 0.94f, 0.92f, 1.0f};
inline const engine::Vec4 k_Dark{0.16f, 0.16f, 0.18f, 1.0f};
inline const engine::Vec4 k_Rock{0.42f, 0.36f, 0.32f, 1.0f};
inline const engine::Vec4 k_Fire{1.0f, 0.55f, 0.12f, 1.0f};

std::shared_ptr<engine::Material> solid(const engine::Vec4& i_Colour);
// Lit, and glowing by i_Glow of its colour, so it shows through fog and bloom.
std::shared_ptr<engine::Material> glowing(const engine::Vec4& i_Colour, float i_Glow);
// Unlit and see-through, for the look of air (wind zones).
std::shared_ptr<engine::Material> airy(const engine::Vec4& i_Colour);

// A copy with one vertex per triangle corner and face normals: the flat-shaded low-poly look.
// With i_Roughness each original vertex is first pushed in or out along its normal by up to that
// share of its distance from the centre, the same way for the same i_Seed, for rocks.
std::shared_ptr<engine::Mesh> faceted(const engine::Mesh& i_Mesh, float i_Roughness = 0.0f,
                                      std::uint32_t i_Seed = 1);

// A rough faceted lump i_Size across (x, y, z): boulders, crags.
std::shared_ptr<engine::Mesh> rockMesh(const engine::Vec3& i_Size, std::uint32_t i_Seed);

engine::GameObject& node(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                         const engine::Vec3& i_Position, const engine::Vec3& i_Euler = engine::Vec3(0.0f));
engine::GameObject& shape(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                          std::shared_ptr<engine::Mesh> i_Mesh, std::shared_ptr<engine::Material> i_Material,
                          const engine::Vec3& i_Position, const engine::Vec3& i_Euler = engine::Vec3(0.0f));
// A box that is drawn and solid.
engine::GameObject& solidBox(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                             const engine::Vec3& i_Size, std::shared_ptr<engine::Material> i_Material,
                             const engine::Vec3& i_Position,
                             const engine::Vec3& i_Euler = engine::Vec3(0.0f));

// A body that follows its transform without gravity: solids moved by code or by an animation,
// so the contacts they make carry their motion.
engine::Rigidbody& kinematicBody(engine::GameObject& i_Object);

// Flames: world-space particles streaming back from the emitter's +z, for meteors and rockets.
engine::ParticleSystem& flames(engine::Scene& i_Scene, engine::GameObject& i_Parent,
                               const engine::Vec3& i_Position, float i_Size, float i_Rate);

} // namespace glidepath::hazardParts
