/*
 * Turns one meteor record into a scene object in two steps: the record is checked into plain data,
 * then the data is built into a kinematic root with a sphere collider, two meshes and flames. The
 * parts take their dimensions from the record's size, so a meteor scales as a whole. The root
 * stays inactive from its creation until its speed and distance are set.
 */
#include "scene/hazards/MeteorPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "scene/LevelJson.h"
#include "scene/hazards/HazardParts.h"
#include "world/Meteor.h"

namespace glidepath {

using namespace hazardParts;

namespace {

const engine::Vec4 k_MeteorRock{0.45f, 0.2f, 0.12f, 1.0f};
constexpr float k_MeteorGlow = 0.55f;
constexpr float k_MeteorRoughness = 0.22f;

} // namespace

MeteorData parseMeteor(const engine::JsonReader& i_Object) {
    i_Object.rejectUnknownKeys({"position", "rotation", "speed", "maxDistance", "size"});
    MeteorData data;
    data.position = levelJson::requireVec3(i_Object, "position");
    data.rotation = levelJson::vec3Or(i_Object, "rotation", data.rotation);
    // A distance per physics step, not per second: 0.6 is 30 units a second at 0.02 s a step, and
    // a per-second 30 is refused.
    data.speed = requireStepDistance(i_Object, "speed");
    data.maxDistance = levelJson::requirePositive(i_Object, "maxDistance");
    data.size = levelJson::positiveOr(i_Object, "size", data.size);
    return data;
}

Meteor& buildMeteor(engine::Scene& i_Scene, engine::GameObject& i_Level, const MeteorData& i_Data,
                    const LevelBuildContext&) {
    engine::GameObject& root = i_Scene.createObject("Meteor", &i_Level);
    // Asleep while it is put together, so it wakes recording its authored pose.
    root.setActive(false);
    root.transform().setPosition(i_Data.position);
    root.transform().setEulerAngles(i_Data.rotation);
    kinematicBody(root);
    const float radius = i_Data.size * 0.5f;
    // A little inside the rough surface, so a graze that looks clear is clear.
    root.addComponent<engine::SphereCollider>(radius * 0.9f);
    shape(i_Scene, "Rock", root, faceted(*engine::Mesh::sphere(radius, 8, 6), k_MeteorRoughness, 7),
          glowing(k_MeteorRock, k_MeteorGlow), engine::Vec3(0.0f));
    // Size 6 gives radius 3: the core's radius is 1.65 and its centre lies 1.8 behind, so it
    // reaches back 3.45, past the rock's unroughened radius.
    shape(i_Scene, "Core", root, faceted(*engine::Mesh::sphere(radius * 0.55f, 6, 4)), glowing(k_Fire, 1.2f),
          {0.0f, 0.0f, -radius * 0.6f});
    flames(i_Scene, root, {0.0f, 0.0f, -radius * 0.7f}, radius, 45.0f);
    Meteor& meteor = root.addComponent<Meteor>();
    meteor.m_Speed = i_Data.speed;
    meteor.m_MaxDistance = i_Data.maxDistance;
    root.setActive(true);
    return meteor;
}

} // namespace glidepath
