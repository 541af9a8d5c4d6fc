/*
 * Reads a radar tower record and builds it as a fixed mast with a turning head on top. The root is
 * placed on the ground, the mast is raised from it, and the head gets its own kinematic body at
 * platform height, so only the head's parts turn. The head's builder hands back its Rotator, which
 * is stored in the tower component before the root wakes.
 */
#include "scene/hazards/RadarTowerPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/tween/TweenState.h"
#include "scene/LevelJson.h"
#include "scene/hazards/HazardParts.h"
#include "world/RadarTower.h"
#include "world/Rotator.h"
#include "scene/SharedMeshes.h"

namespace glidepath {

using namespace hazardParts;

namespace {

constexpr int k_Bands = 6;
constexpr float k_MastRadius = 1.1f;
constexpr engine::Vec3 k_PlatformSize{5.0f, 0.6f, 5.0f};
constexpr float k_DishRadius = 4.0f;

// The tower's origin is its foot, so each mast part is centred half its own length above where it
// starts: height 30 gives bands 5 tall, centred at 2.5, 7.5 and so on up to 27.5. The bands narrow
// from radius 1.375 at the bottom to 1.1 at the top.
void buildMast(engine::Scene& i_Scene, engine::GameObject& i_Tower, float i_Height) {
    const float band = i_Height / k_Bands;
    auto white = solid(k_White);
    auto red = glowing(k_Warning, 0.2f);
    for (int i = 0; i < k_Bands; ++i)
        shape(i_Scene, "Band", i_Tower, SharedMeshes::cylinder(k_MastRadius * (1.25f - 0.05f * i), band, 8),
              i % 2 == 0 ? red : white, {0.0f, band * (static_cast<float>(i) + 0.5f), 0.0f});
    for (float side : {-1.0f, 1.0f})
        for (float end : {-1.0f, 1.0f})
            shape(i_Scene, "Leg", i_Tower, SharedMeshes::box({0.3f, i_Height, 0.3f}), solid(k_Dark),
                  {side * 1.9f, i_Height * 0.5f, end * 1.9f});
    solidBox(i_Scene, "Platform", i_Tower, k_PlatformSize, solid(k_Dark), {0.0f, i_Height, 0.0f});
    // One box stands in for the stack of bands: 2.86 wide against their widest diameter of 2.75.
    i_Tower.addComponent<engine::BoxCollider>(
        engine::Vec3(k_MastRadius * 2.6f, i_Height, k_MastRadius * 2.6f),
        engine::Vec3(0.0f, i_Height * 0.5f, 0.0f));
}

Rotator& buildHead(engine::Scene& i_Scene, engine::GameObject& i_Tower, float i_Height, float i_TurnTime) {
    // The platform is centred on the height and 0.6 thick, so 0.3 more puts the head's origin on
    // its top face.
    engine::GameObject& head = node(i_Scene, "Head", i_Tower, {0.0f, i_Height + 0.3f, 0.0f});
    kinematicBody(head);
    shape(i_Scene, "Post", head, SharedMeshes::cylinder(0.35f, 3.0f, 6), solid(k_Dark), {0.0f, 1.5f, 0.0f});
    // The cone's apex is its top; pitched past backwards, its broad base faces ahead and a little up.
    engine::GameObject& dish =
        shape(i_Scene, "Dish", head, faceted(*engine::Mesh::cone(k_DishRadius, 1.4f, 10)), solid(k_White),
              {0.0f, 3.2f, 0.6f}, {-110.0f, 0.0f, 0.0f});
    // Added to the dish itself, so the box tilts with its pitch and turns with the head.
    dish.addComponent<engine::BoxCollider>(engine::Vec3(k_DishRadius * 2.0f, 1.4f, k_DishRadius * 2.0f));
    shape(i_Scene, "Feed", head, SharedMeshes::box({0.3f, 0.3f, 2.4f}), solid(k_Dark), {0.0f, 3.6f, 1.8f});
    shape(i_Scene, "Beacon", head, SharedMeshes::sphere(0.5f, 6, 4), glowing(k_Warning, 1.5f),
          {0.0f, 5.6f, -0.8f});
    Rotator& rotator = head.addComponent<Rotator>();
    // One loop is a full turn and ends facing where it began, so endless loops join without a
    // jump.
    rotator.FinalLocalRotation = {0.0f, 360.0f, 0.0f};
    rotator.Duration = i_TurnTime;
    rotator.LoopCount = -1;
    rotator.LoopType = engine::LoopType::Incremental;
    rotator.PlayOnEnable = true;
    return rotator;
}

} // namespace

RadarTowerData parseRadarTower(const engine::JsonReader& i_Object) {
    i_Object.rejectUnknownKeys({"position", "yaw", "height", "turnTime"});
    RadarTowerData data;
    data.position = levelJson::requireVec3(i_Object, "position");
    data.yaw = i_Object.get<float>("yaw", data.yaw);
    data.height = levelJson::positiveOr(i_Object, "height", data.height);
    data.turnTime = levelJson::positiveOr(i_Object, "turnTime", data.turnTime);
    return data;
}

RadarTower& buildRadarTower(engine::Scene& i_Scene, engine::GameObject& i_Level, const RadarTowerData& i_Data,
                            const LevelBuildContext& i_Context) {
    engine::GameObject& root = i_Scene.createObject("Radar Tower", &i_Level);
    root.setActive(false);
    // The record's y is an offset from the ground: ground at 12 and y of 3 put the foot at 15.
    root.transform().setPosition(
        {i_Data.position.x, i_Context.groundHeight(i_Data.position.x, i_Data.position.z) + i_Data.position.y,
         i_Data.position.z});
    root.transform().setEulerAngles({0.0f, i_Data.yaw, 0.0f});
    buildMast(i_Scene, root, i_Data.height);
    Rotator& rotator = buildHead(i_Scene, root, i_Data.height, i_Data.turnTime);
    RadarTower& tower = root.addComponent<RadarTower>();
    tower.m_Rotator = rotator;
    root.setActive(true);
    return tower;
}

} // namespace glidepath
