/*
 * Makes the materials, child objects and particle bursts from which the marker prefabs are
 * assembled. A prefab starts with markerRoot, hangs its parts below it with child and meshChild,
 * and adds effects with burst. The material functions call Material::create every time, so a
 * prefab that wants many markers to share one has to keep it, as the prefabs' kits do.
 */
#include "scene/pickups/PickupParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace glidepath::pickupParts {

std::shared_ptr<engine::Material> solid(const engine::Vec4& i_Colour) {
    return engine::Material::create(i_Colour);
}

std::shared_ptr<engine::Material> glowing(const engine::Vec4& i_Colour, float i_Emission) {
    std::shared_ptr<engine::Material> material = engine::Material::create(i_Colour);
    material->lit = false;
    material->fog = false;
    // Only red, green and blue count here; alpha is dropped. A colour of (0.2, 0.85, 1) at 0.8
    // emits (0.16, 0.68, 0.8).
    material->emission = engine::Vec3(i_Colour) * i_Emission;
    material->transparent = i_Colour.a < 1.0f;
    return material;
}

// Unlike glowing, this leaves `lit` as created and does not look at alpha, so a see-through colour
// needs glowing instead.
std::shared_ptr<engine::Material> shiny(const engine::Vec4& i_Colour, float i_Emission) {
    std::shared_ptr<engine::Material> material = engine::Material::create(i_Colour);
    material->fog = false;
    material->emission = engine::Vec3(i_Colour) * i_Emission;
    return material;
}

engine::GameObject& child(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                          const engine::Vec3& i_Position, const engine::Vec3& i_Euler) {
    engine::GameObject& object = i_Scene.createObject(i_Name, &i_Parent);
    // The layer is copied at creation, so a parent needs its layer before it gets children.
    // markerRoot sets it first, which puts the parts of a marker on the root's layer too.
    object.setLayer(i_Parent.layer());
    object.transform().setLocalPosition(i_Position);
    object.transform().setLocalEulerAngles(i_Euler);
    return object;
}

engine::GameObject& meshChild(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                              std::shared_ptr<engine::Mesh> i_Mesh,
                              std::shared_ptr<engine::Material> i_Material, const engine::Vec3& i_Position,
                              const engine::Vec3& i_Euler) {
    engine::GameObject& object = child(i_Scene, i_Name, i_Parent, i_Position, i_Euler);
    // The pointers came in by value, so moving them on leaves the caller's own copies intact.
    object.addComponent<engine::MeshRenderer>(std::move(i_Mesh), std::move(i_Material));
    return object;
}

engine::GameObject& markerRoot(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Level,
                               const engine::Vec3& i_Position, float i_Yaw) {
    engine::GameObject& root = i_Scene.createObject(i_Name, &i_Level);
    root.setActive(false);
    root.setLayer(engine::Physics::kIgnoreRaycastLayer);
    // This is a world position, whereas child places its object in the parent's axes.
    root.transform().setPosition(i_Position);
    root.transform().setEulerAngles({0.0f, i_Yaw, 0.0f});
    return root;
}

engine::ParticleSystem& burst(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                              const engine::Vec4& i_Colour, int i_Count, float i_Speed, float i_Size) {
    engine::ParticleSystem& effect =
        child(i_Scene, i_Name, i_Parent, engine::Vec3(0.0f)).addComponent<engine::ParticleSystem>();
    effect.playOnAwake = false;
    effect.looping = false;
    effect.duration = 1.0f;
    effect.rateOverTime = 0.0f;
    // With the rate at zero, these particles at time zero are all the effect emits.
    effect.bursts = {{0.0f, i_Count}};
    effect.shape = engine::EmitterShape::Sphere;
    effect.radius = 0.5f;
    effect.startLifetime = {0.5f, 1.0f};
    // A speed of 14 gives sparks between 11.2 and 22.4, so the burst spreads into a cloud and not
    // a thin shell.
    effect.startSpeed = {i_Speed * 0.8f, i_Speed * 1.6f};
    effect.startSize = {i_Size * 0.6f, i_Size};
    effect.startColour = i_Colour;
    // Sparks that shoot out, brake, and shrink to white points.
    effect.colourOverLifetime = true;
    effect.endColour = {1.0f, 1.0f, 0.95f, 0.9f};
    effect.endSizeScale = 0.25f;
    effect.drag = 3.0f;
    effect.simulationSpace = engine::SimulationSpace::World;
    // Room for exactly one burst; raise it if another burst entry is added.
    effect.maxParticles = i_Count;
    // In a running scene it has woken already, and played as it woke.
    effect.stop(true, true);
    return effect;
}

} // namespace glidepath::pickupParts
