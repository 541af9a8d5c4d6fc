/*
 * Reads one airliner from level data and builds it as a small tree of objects. The checked values
 * pass in a BigPlaneData from parsing to building, where one root carries the position, rotation,
 * scale, kinematic body and BigPlane component. Hull, wings and tail are children in plane-local
 * units, so they follow the root. The hull capsule and the solidBox parts have colliders; windows,
 * cockpit, engines and wing tips are only drawn.
 */
#include "scene/hazards/BigPlanePrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "scene/LevelJson.h"
#include "scene/hazards/HazardParts.h"
#include "world/BigPlane.h"
#include "scene/SharedMeshes.h"

namespace glidepath {

using namespace hazardParts;

namespace {

// Airliner proportions at scale 1, plane-local, forward +z.
constexpr float k_FuselageRadius = 1.6f;
constexpr float k_FuselageLength = 22.0f;
constexpr engine::Vec3 k_WingSize{12.0f, 0.4f, 4.2f};
constexpr float k_WingSweep = 15.0f;
constexpr engine::Vec3 k_FinSize{0.4f, 4.2f, 3.2f};
constexpr engine::Vec3 k_StabiliserSize{8.5f, 0.3f, 2.2f};
constexpr float k_TailZ = -9.2f;

const engine::Vec4 k_EngineGrey{0.55f, 0.58f, 0.62f, 1.0f};
const engine::Vec4 k_Window{0.12f, 0.2f, 0.32f, 1.0f};

// Each wing's centre lies 6 + 0.8 = 6.8 out, so before the sweep it spans 0.8 to 12.8 and its root
// stays buried in the hull of radius 1.6.
void buildWings(engine::Scene& i_Scene, engine::GameObject& i_Plane) {
    auto wingMaterial = solid({0.82f, 0.84f, 0.88f, 1.0f});
    for (float side : {-1.0f, 1.0f}) {
        const bool right = side > 0.0f;
        // The tips sweep back: a positive yaw turns the right wing's tip toward -z.
        engine::GameObject& wing =
            solidBox(i_Scene, right ? "Wing R" : "Wing L", i_Plane, k_WingSize, wingMaterial,
                     {side * (k_WingSize.x * 0.5f + 0.8f), -0.7f, 0.8f}, {0.0f, side * k_WingSweep, 0.0f});
        // A child of the wing, so it takes the sweep too. Its centre at 5.6 and width of 0.8 end
        // it flush with the wing's edge at 6.
        shape(i_Scene, "Tip", wing, SharedMeshes::box({0.8f, 0.45f, 1.2f}), glowing(k_Warning, 0.8f),
              {side * (k_WingSize.x * 0.5f - 0.4f), 0.0f, -1.2f});
        shape(i_Scene, right ? "Engine R" : "Engine L", i_Plane, SharedMeshes::cylinder(0.75f, 3.2f, 10),
              solid(k_EngineGrey), {side * 5.2f, -1.6f, 1.8f}, {90.0f, 0.0f, 0.0f});
    }
}

// The fin's centre is at 1.6 + 2.1 - 0.4 = 3.3, which sinks its foot 0.4 into the hull so no gap
// shows.
void buildTail(engine::Scene& i_Scene, engine::GameObject& i_Plane) {
    solidBox(i_Scene, "Fin", i_Plane, k_FinSize, glowing(k_Warning, 0.25f),
             {0.0f, k_FuselageRadius + k_FinSize.y * 0.5f - 0.4f, k_TailZ});
    solidBox(i_Scene, "Stabiliser", i_Plane, k_StabiliserSize, solid({0.82f, 0.84f, 0.88f, 1.0f}),
             {0.0f, 0.6f, k_TailZ - 0.4f});
}

} // namespace

// Unknown keys are refused first, so a misspelt optional key cannot silently leave its default in
// force. Absent optional keys keep the values BigPlaneData starts with.
BigPlaneData parseBigPlane(const engine::JsonReader& i_Object) {
    i_Object.rejectUnknownKeys({"position", "rotation", "speed", "maxDistance", "scale"});
    BigPlaneData data;
    data.position = levelJson::requireVec3(i_Object, "position");
    data.rotation = levelJson::vec3Or(i_Object, "rotation", data.rotation);
    data.speed = requireStepDistance(i_Object, "speed");
    data.maxDistance = levelJson::positiveOr(i_Object, "maxDistance", data.maxDistance);
    data.scale = levelJson::positiveOr(i_Object, "scale", data.scale);
    return data;
}

BigPlane& buildBigPlane(engine::Scene& i_Scene, engine::GameObject& i_Level, const BigPlaneData& i_Data,
                        const LevelBuildContext&) {
    engine::GameObject& root = i_Scene.createObject("Big Plane", &i_Level);
    // Kept inactive until the speed and distance are set below, so BigPlane does not wake with
    // unset fields.
    root.setActive(false);
    root.transform().setPosition(i_Data.position);
    root.transform().setEulerAngles(i_Data.rotation);
    root.transform().setLocalScale(engine::Vec3(i_Data.scale));
    kinematicBody(root);

    // The capsule lies along y; pitched by 90 degrees it runs nose to tail.
    engine::GameObject& fuselage =
        shape(i_Scene, "Fuselage", root, SharedMeshes::capsule(k_FuselageRadius, k_FuselageLength, 12, 4),
              solid(k_White), engine::Vec3(0.0f), {90.0f, 0.0f, 0.0f});
    fuselage.addComponent<engine::CapsuleCollider>(k_FuselageRadius, k_FuselageLength, 1);
    // Slightly wider than the hull (3.232 against 3.2), so the one box shows as a window band on
    // both sides.
    shape(i_Scene, "Windows", root, SharedMeshes::box({k_FuselageRadius * 2.02f, 0.35f, 14.0f}),
          solid(k_Window), {0.0f, 0.55f, 0.5f});
    shape(i_Scene, "Cockpit", root, SharedMeshes::box({1.8f, 0.5f, 1.0f}), solid(k_Window),
          {0.0f, 0.8f, k_FuselageLength * 0.5f - 2.2f});
    buildWings(i_Scene, root);
    buildTail(i_Scene, root);

    BigPlane& plane = root.addComponent<BigPlane>();
    plane.m_PlaneSpeed = i_Data.speed;
    plane.m_MaxDistance = i_Data.maxDistance;
    root.setActive(true);
    return plane;
}

} // namespace glidepath
