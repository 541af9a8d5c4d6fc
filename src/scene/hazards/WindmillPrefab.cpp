/*
 * Builds a windmill with a visible headwind in front of it. parseWindmill checks the entry, then
 * buildWindmill stands the root on the ground and hangs the tower, the rotor and the trigger zone
 * on it in the root's own axes, so the yaw turns them together. The tower height sets the level of
 * nacelle, rotor and zone alike, and k_RotorZ fixes where the blades turn and the zone begins.
 * Switching the root on comes last, once everything is wired.
 */
#include "scene/hazards/WindmillPrefab.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "scene/LevelJson.h"
#include "scene/hazards/HazardParts.h"
#include "world/SimpleRotator.h"
#include "world/Windmill.h"
#include "scene/SharedMeshes.h"

namespace glidepath {

using namespace hazardParts;

namespace {

constexpr float k_TowerRadius = 1.4f;
constexpr engine::Vec3 k_NacelleSize{2.8f, 2.8f, 6.0f};
// The nacelle's front face is at z -2.6 (0.4 less half of 6), so the blades turn 0.8 in front of
// it.
constexpr float k_RotorZ = -3.4f;
// The zone starts this far in front of the blades, so it never holds the windmill's own solids.
constexpr float k_ZoneGap = 1.5f;
// Sets only the look of the gusts; the push on the plane comes from `power`.
constexpr float k_GustSpeed = 35.0f;

void buildTower(engine::Scene& i_Scene, engine::GameObject& i_Mill, float i_Height) {
    auto white = solid(k_White);
    shape(i_Scene, "Foot", i_Mill, SharedMeshes::cylinder(k_TowerRadius * 1.7f, 3.0f, 10), solid(k_Dark),
          {0.0f, 1.5f, 0.0f});
    shape(i_Scene, "Tower", i_Mill, SharedMeshes::cylinder(k_TowerRadius, i_Height, 10), white,
          {0.0f, i_Height * 0.5f, 0.0f});
    // The collider sits on the root itself: a square column 2.8 wide and as tall as the tower,
    // lifted by half its height so that it stands on the base.
    i_Mill.addComponent<engine::BoxCollider>(
        engine::Vec3(k_TowerRadius * 2.0f, i_Height, k_TowerRadius * 2.0f),
        engine::Vec3(0.0f, i_Height * 0.5f, 0.0f));
    solidBox(i_Scene, "Nacelle", i_Mill, k_NacelleSize, white, {0.0f, i_Height, 0.4f});
}

void buildRotor(engine::Scene& i_Scene, engine::GameObject& i_Mill, float i_Height, float i_TurnSpeed) {
    engine::GameObject& rotor = node(i_Scene, "Rotor", i_Mill, {0.0f, i_Height, k_RotorZ});
    kinematicBody(rotor);
    // The hub's apex points into the wind, toward -z.
    shape(i_Scene, "Hub", rotor, SharedMeshes::cone(1.1f, 1.8f, 10), glowing(k_Warning, 0.3f),
          {0.0f, 0.0f, -0.6f}, {-90.0f, 0.0f, 0.0f});
    // A mill 40 tall gets blades of 18; below a height of about 17.8 the minimum of 8 takes over.
    const float length = std::max(8.0f, i_Height * 0.45f);
    auto white = solid(k_White);
    auto tip = glowing(k_Warning, 0.5f);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& arm = node(i_Scene, "Blade", rotor, engine::Vec3(0.0f), {0.0f, 0.0f, 120.0f * i});
        solidBox(i_Scene, "Vane", arm, {1.8f, length, 0.3f}, white, {0.0f, length * 0.5f + 0.8f, 0.0f},
                 {0.0f, 12.0f, 0.0f});
        // With a length of 18 the vane spans 0.8 to 18.8 from the hub and the tip 15.56 to 18.8,
        // so both end together. The tip is slightly wider and thicker, which keeps its faces
        // outside the white ones.
        shape(i_Scene, "Tip", arm, SharedMeshes::box({1.85f, length * 0.18f, 0.34f}), tip,
              {0.0f, length * 0.91f + 0.8f, 0.0f}, {0.0f, 12.0f, 0.0f});
    }
    SimpleRotator& spin = rotor.addComponent<SimpleRotator>();
    spin.UpdateType = eUpdateType::FixedUpdate;
    spin.RotationVector = {0.0f, 0.0f, 1.0f};
    spin.Speed = i_TurnSpeed;
}

// Pale gusts blowing out of the rotor through the zone, so the player sees the wind.
void buildGusts(engine::Scene& i_Scene, engine::GameObject& i_Zone, const engine::Vec3& i_Size) {
    // The emitter sits on the zone's face nearest the rotor and is turned round, because the wind
    // blows toward -z.
    engine::ParticleSystem& gusts =
        node(i_Scene, "Gusts", i_Zone, {0.0f, 0.0f, i_Size.z * 0.5f}, {0.0f, 180.0f, 0.0f})
            .addComponent<engine::ParticleSystem>();
    gusts.looping = true;
    gusts.duration = 1.0f;
    gusts.shape = engine::EmitterShape::Box;
    gusts.boxSize = {i_Size.x * 0.7f, i_Size.y * 0.7f, 1.0f};
    gusts.startSpeed = {k_GustSpeed * 0.8f, k_GustSpeed * 1.2f};
    // A gust of middle speed lives just long enough to cross the zone: 160 / 35 is about 4.6
    // seconds. At 30 a second that makes about 137 alive, under the cap of 160, so a higher rate
    // or a much longer zone needs a higher cap.
    gusts.startLifetime = i_Size.z / k_GustSpeed;
    gusts.startSize = {0.6f, 1.4f};
    gusts.startColour = engine::Vec4(1.0f, 1.0f, 1.0f, 0.45f);
    gusts.rateOverTime = 30.0f;
    gusts.maxParticles = 160;
    gusts.simulationSpace = engine::SimulationSpace::Local;
}

} // namespace

// Each optional key passes the struct's own value as its fallback, so the defaults are kept in
// WindmillData alone.
WindmillData parseWindmill(const engine::JsonReader& i_Object) {
    i_Object.rejectUnknownKeys({"position", "yaw", "power", "height", "zoneSize", "turnSpeed"});
    WindmillData data;
    data.position = levelJson::requireVec3(i_Object, "position");
    data.yaw = i_Object.get<float>("yaw", data.yaw);
    data.power = levelJson::requirePositive(i_Object, "power");
    data.height = levelJson::positiveOr(i_Object, "height", data.height);
    data.zoneSize = levelJson::positiveVec3Or(i_Object, "zoneSize", data.zoneSize);
    data.turnSpeed = levelJson::nonNegativeOr(i_Object, "turnSpeed", data.turnSpeed);
    return data;
}

Windmill& buildWindmill(engine::Scene& i_Scene, engine::GameObject& i_Level, const WindmillData& i_Data,
                        const LevelBuildContext& i_Context) {
    engine::GameObject& root = i_Scene.createObject("Windmill", &i_Level);
    root.setActive(false);
    root.transform().setPosition(
        {i_Data.position.x, i_Context.groundHeight(i_Data.position.x, i_Data.position.z) + i_Data.position.y,
         i_Data.position.z});
    root.transform().setEulerAngles({0.0f, i_Data.yaw, 0.0f});
    buildTower(i_Scene, root, i_Data.height);
    buildRotor(i_Scene, root, i_Data.height, i_Data.turnSpeed);

    // With the default length of 160 the centre is at z -84.9, so the zone runs from -4.9 to
    // -164.9.
    engine::GameObject& zone = node(i_Scene, "Wind Zone", root,
                                    {0.0f, i_Data.height, k_RotorZ - k_ZoneGap - i_Data.zoneSize.z * 0.5f});
    // Out of the way of the plane's ground and height probes.
    zone.setLayer(engine::Physics::kIgnoreRaycastLayer);
    zone.addComponent<engine::BoxCollider>(i_Data.zoneSize).setIsTrigger(true);
    buildGusts(i_Scene, zone, i_Data.zoneSize);
    // The Windmill sits beside the trigger, so the returned component belongs to the zone and not
    // to the mill's root.
    Windmill& windmill = zone.addComponent<Windmill>();
    windmill.m_Power = i_Data.power;
    root.setActive(true);
    return windmill;
}

} // namespace glidepath
