/*
 * Shared building blocks for hazards: a checked speed reader, materials, flat-shaded rock meshes,
 * and helpers that create objects. The object helpers stack: node places an empty child, shape
 * adds a mesh to it, and solidBox adds a matching collider to that. Rocks start as a scaled sphere
 * that faceted roughens and splits into separate faces, using a hash of seed and position instead
 * of a running random source, so the same input gives the same rock.
 */
#include "scene/hazards/HazardParts.h"

#include <glm/geometric.hpp>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "scene/SharedMeshes.h"

namespace glidepath::hazardParts {

namespace {

// A small integer hash (the finaliser of MurmurHash3): the same rock for the same seed, whatever
// the game's random source has drawn.
float noise(std::uint32_t i_Seed, std::uint32_t i_Index) {
    // Unsigned arithmetic wraps by definition, which the mixing relies on.
    std::uint32_t h = i_Seed * 0x9E3779B9u ^ (i_Index + 0x7F4A7C15u);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    // Maps the full 32-bit range to [-1, 1]: 0 gives -1 and the largest value gives 1.
    return static_cast<float>(h) / 4294967295.0f * 2.0f - 1.0f;
}

// Hazards keep a good part of their colour through the fog, so their shapes show against the
// haze long before the hills around them do.
constexpr float k_HazardFog = 0.55f;

} // namespace

// Accepts distances above 0 and up to k_MaxStepDistance. The upper limit catches speeds written
// per second: 40 units a second must be given as 0.8, and a plain 40 is refused.
float requireStepDistance(const engine::JsonReader& i_Object, const std::string& i_Key) {
    const engine::JsonReader value = i_Object.at(i_Key);
    const float distance = value.as<float>();
    std::ostringstream text;
    text << distance;
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // as well.
    if (!(distance > 0.0f)) value.fail("must be greater than 0, got " + text.str());
    if (distance > k_MaxStepDistance)
        value.fail("is a distance per physics step (0.02 s), at most 5; got " + text.str() +
                   " (a speed per second divided by 50 is per step)");
    return distance;
}

std::shared_ptr<engine::Material> solid(const engine::Vec4& i_Colour) {
    std::shared_ptr<engine::Material> material = engine::Material::create(i_Colour);
    material->fogStrength = k_HazardFog;
    return material;
}

// Builds on solid, so it keeps the reduced fog. The glow scales only red, green and blue; alpha is
// dropped from the emission.
std::shared_ptr<engine::Material> glowing(const engine::Vec4& i_Colour, float i_Glow) {
    std::shared_ptr<engine::Material> material = solid(i_Colour);
    material->emission = engine::Vec3(i_Colour) * i_Glow;
    return material;
}

// Starts from a plain material rather than solid, so k_HazardFog does not apply here.
std::shared_ptr<engine::Material> airy(const engine::Vec4& i_Colour) {
    std::shared_ptr<engine::Material> material = engine::Material::create(i_Colour);
    material->lit = false;
    material->transparent = true;
    return material;
}

// Returns a new mesh and leaves i_Mesh untouched. Each vertex moves along its line from the centre
// of the bounds by a factor of 1 ± i_Roughness at most; a roughness of 0 only flattens the
// shading. Just positions and normals are carried over.
std::shared_ptr<engine::Mesh> faceted(const engine::Mesh& i_Mesh, float i_Roughness, std::uint32_t i_Seed) {
    std::vector<engine::Vec3> positions = i_Mesh.positions;
    engine::Vec3 centre = i_Mesh.bounds().centre;
    if (i_Roughness > 0.0f) {
        // Vertices at the same place (a sphere's seam and poles) move together, so no crack opens.
        for (std::size_t i = 0; i < positions.size(); ++i) {
            // The key comes from the original position in thousandths of a unit, not from the
            // vertex index, so duplicates get the same noise value. Rounding absorbs tiny float
            // differences between them.
            const glm::ivec3 p = glm::ivec3(glm::round(i_Mesh.positions[i] * 1000.0f));
            const std::uint32_t key = static_cast<std::uint32_t>(p.x) * 73856093u ^
                                      static_cast<std::uint32_t>(p.y) * 19349663u ^
                                      static_cast<std::uint32_t>(p.z) * 83492791u;
            positions[i] =
                centre + (i_Mesh.positions[i] - centre) * (1.0f + i_Roughness * noise(i_Seed, key));
        }
    }
    auto mesh = std::make_shared<engine::Mesh>();
    for (std::size_t t = 0; t + 2 < i_Mesh.indices.size(); t += 3) {
        const std::uint32_t a = i_Mesh.indices[t], b = i_Mesh.indices[t + 1], c = i_Mesh.indices[t + 2];
        engine::Vec3 normal = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // Skipped before normalize, which would divide by a length of about zero.
        if (glm::length(normal) < 1e-8f) continue; // a sliver at a pole
        normal = glm::normalize(normal);
        // Outwards, as the smooth normals of the original say.
        engine::Vec3 outward = (positions[a] + positions[b] + positions[c]) / 3.0f - centre;
        // The direction from the centre is only a fallback for meshes without normals; it can
        // mislead where a surface folds back towards the centre.
        if (!i_Mesh.normals.empty()) outward = i_Mesh.normals[a] + i_Mesh.normals[b] + i_Mesh.normals[c];
        if (glm::dot(normal, outward) < 0.0f) normal = -normal;
        // Every face gets three vertices of its own, since a shared vertex could hold only one
        // normal and would smooth the edge. 100 faces become 300 vertices.
        for (std::uint32_t index : {a, b, c}) {
            mesh->indices.push_back(static_cast<std::uint32_t>(mesh->positions.size()));
            mesh->positions.push_back(positions[index]);
            mesh->normals.push_back(normal);
        }
    }
    // The flip above changed only the normal, not the order of a, b and c, so the winding is
    // brought into line here, once all faces are in.
    mesh->orientTrianglesToNormals();
    mesh->markChanged();
    return mesh;
}

// The sphere has diameter 1, so i_Size is the full extent before roughening. For a size of 4 along
// x the radius is 2, and the roughness of 0.18 moves that point to between 1.64 and 2.36. The
// normals are not rescaled, which is enough because faceted uses them only to tell outside from
// inside.
std::shared_ptr<engine::Mesh> rockMesh(const engine::Vec3& i_Size, std::uint32_t i_Seed) {
    std::shared_ptr<engine::Mesh> lump = engine::Mesh::sphere(0.5f, 7, 5);
    for (engine::Vec3& position : lump->positions)
        position *= i_Size;
    lump->markChanged();
    return faceted(*lump, 0.18f, i_Seed);
}

engine::GameObject& node(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                         const engine::Vec3& i_Position, const engine::Vec3& i_Euler) {
    engine::GameObject& object = i_Scene.createObject(i_Name, &i_Parent);
    object.transform().setLocalPosition(i_Position);
    object.transform().setLocalEulerAngles(i_Euler);
    return object;
}

engine::GameObject& shape(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                          std::shared_ptr<engine::Mesh> i_Mesh, std::shared_ptr<engine::Material> i_Material,
                          const engine::Vec3& i_Position, const engine::Vec3& i_Euler) {
    engine::GameObject& object = node(i_Scene, i_Name, i_Parent, i_Position, i_Euler);
    object.addComponent<engine::MeshRenderer>(std::move(i_Mesh), std::move(i_Material));
    return object;
}

engine::GameObject& solidBox(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                             const engine::Vec3& i_Size, std::shared_ptr<engine::Material> i_Material,
                             const engine::Vec3& i_Position, const engine::Vec3& i_Euler) {
    engine::GameObject& object = shape(i_Scene, i_Name, i_Parent, SharedMeshes::box(i_Size),
                                       std::move(i_Material), i_Position, i_Euler);
    object.addComponent<engine::BoxCollider>(i_Size);
    return object;
}

// For hazards moved by code: neither gravity nor collisions push the body. It adds no collider;
// the caller supplies those.
engine::Rigidbody& kinematicBody(engine::GameObject& i_Object) {
    engine::Rigidbody& body = i_Object.addComponent<engine::Rigidbody>();
    body.setIsKinematic(true);
    body.setUseGravity(false);
    return body;
}

// The half turn in yaw points the emitter at the parent's -z, so the flames stream out behind
// something heading along +z. Radius, speed and particle size grow with i_Size, while lifetimes
// and i_Rate do not.
engine::ParticleSystem& flames(engine::Scene& i_Scene, engine::GameObject& i_Parent,
                               const engine::Vec3& i_Position, float i_Size, float i_Rate) {
    engine::ParticleSystem& fire = node(i_Scene, "Flames", i_Parent, i_Position, {0.0f, 180.0f, 0.0f})
                                       .addComponent<engine::ParticleSystem>();
    fire.looping = true;
    fire.duration = 1.0f;
    fire.rateOverTime = i_Rate;
    fire.shape = engine::EmitterShape::Cone;
    fire.angle = 12.0f;
    fire.radius = i_Size * 0.3f;
    fire.startLifetime = {0.45f, 0.9f};
    fire.startSpeed = {i_Size * 1.5f, i_Size * 3.0f};
    fire.startSize = {i_Size * 0.55f, i_Size * 0.95f};
    fire.startColour = {{1.0f, 0.9f, 0.4f, 0.95f}, {1.0f, 0.42f, 0.08f, 0.9f}};
    // Flames that cool into a widening grey plume: a trail that shows where the thing is heading.
    fire.colourOverLifetime = true;
    fire.endColour = {0.32f, 0.3f, 0.3f, 0.55f};
    fire.endSizeScale = 2.4f;
    fire.drag = 1.5f;
    // Particles stay where they were emitted as the parent moves on, which draws the trail; in
    // local space they would travel along with it.
    fire.simulationSpace = engine::SimulationSpace::World;
    // No particle lives longer than 0.9 s, so a steady rate of up to 66 a second stays below this
    // cap.
    fire.maxParticles = 60;
    // The soft dot, alpha blended: added light would wash out against a pale sky.
    return fire;
}

} // namespace glidepath::hazardParts
