/*
 * Reads a rock fall record and builds a crag, the boulders perched on it and one animation clip
 * that holds every boulder's fall. The falls are not left to physics: each boulder is a kinematic
 * body whose position and spin are keyed in advance, ending at the ground height sampled where it
 * lands. Tracks name the object they move, so a boulder and its two tracks must share one name.
 * The Animator's idle state has an empty clip, and the rock fall's trigger leads from it to the
 * fall.
 */
#include "scene/hazards/RockFallPrefab.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Mesh.h"
#include "scene/LevelJson.h"
#include "scene/hazards/HazardParts.h"
#include "world/RockFall.h"

namespace glidepath {

using namespace hazardParts;

namespace {

constexpr int k_MaxRocks = 8;
// Each boulder starts a little after the one before, so they come down as a slide.
constexpr float k_RockDelay = 0.22f;
// Keys along each fall; between keys the path is straight, so enough for a visible curve.
constexpr int k_FallKeys = 6;
const engine::Vec4 k_CragColour{0.36f, 0.31f, 0.28f, 1.0f};
const engine::Vec4 k_BoulderColour{0.5f, 0.38f, 0.3f, 1.0f};

// The three lumps overlap so that no gap opens between them: before roughening, height 45 puts the
// base at -0.9 to 26.1, the middle at 15.75 to 38.25 and the top at 31.95 to 45.45. The base
// starts a little below the foot, and a single box gives the whole crag its collision.
void buildCrag(engine::Scene& i_Scene, engine::GameObject& i_Root, float i_Height) {
    engine::GameObject& crag = i_Scene.createObject("Crag", &i_Root);
    auto material = solid(k_CragColour);
    shape(i_Scene, "Base", crag, rockMesh({18.0f, i_Height * 0.6f, 15.0f}, 11), material,
          {0.0f, i_Height * 0.28f, 0.0f});
    shape(i_Scene, "Middle", crag, rockMesh({13.0f, i_Height * 0.5f, 11.0f}, 12), material,
          {1.0f, i_Height * 0.6f, 0.5f});
    shape(i_Scene, "Top", crag, rockMesh({10.0f, i_Height * 0.3f, 9.0f}, 13), material,
          {0.5f, i_Height * 0.86f, 0.0f});
    crag.addComponent<engine::BoxCollider>(engine::Vec3(13.0f, i_Height, 11.0f),
                                           engine::Vec3(0.5f, i_Height * 0.5f, 0.0f));
}

// One boulder's fall from its perch to the ground: it accelerates down while it flies out, and
// tumbles on the way.
engine::AnimationTrack fallPath(const std::string& i_Rock, const engine::Vec3& i_From,
                                const engine::Vec3& i_To, float i_Delay, float i_Time,
                                engine::AnimationTrack& o_Spin) {
    engine::AnimationTrack path{engine::AnimatedProperty::LocalPosition, i_Rock, {}};
    o_Spin = {engine::AnimatedProperty::LocalEulerAngles, i_Rock, {}};
    // Together with the key at the delay, which has the same value, this holds the boulder on its
    // perch until its turn comes.
    path.keys.push_back({0.0f, engine::Vec4(i_From, 0.0f)});
    o_Spin.keys.push_back({0.0f, engine::Vec4(0.0f)});
    for (int k = 0; k <= k_FallKeys; ++k) {
        const float s = static_cast<float>(k) / k_FallKeys;
        // Sideways travel is linear and the drop is squared: halfway through its time a boulder is
        // halfway out but only a quarter of the way down.
        const engine::Vec3 at{engine::lerp(i_From.x, i_To.x, s), engine::lerp(i_From.y, i_To.y, s * s),
                              engine::lerp(i_From.z, i_To.z, s)};
        path.keys.push_back({i_Delay + s * i_Time, engine::Vec4(at, 0.0f)});
        o_Spin.keys.push_back({i_Delay + s * i_Time, engine::Vec4(-300.0f * s, 40.0f * s, 200.0f * s, 0.0f)});
    }
    return path;
}

} // namespace

RockFallData parseRockFall(const engine::JsonReader& i_Object) {
    i_Object.rejectUnknownKeys(
        {"position", "yaw", "detectDistance", "height", "reach", "rocks", "rockSize", "fallTime"});
    RockFallData data;
    data.position = levelJson::requireVec3(i_Object, "position");
    data.yaw = i_Object.get<float>("yaw", data.yaw);
    data.detectDistance = levelJson::requirePositive(i_Object, "detectDistance");
    data.height = levelJson::positiveOr(i_Object, "height", data.height);
    data.reach = levelJson::nonNegativeOr(i_Object, "reach", data.reach);
    data.rocks = i_Object.get<int>("rocks", data.rocks);
    // The default of 3 passes, so a failure here means the key was given and can be looked up for
    // the error.
    if (data.rocks < 1 || data.rocks > k_MaxRocks)
        i_Object.at("rocks").fail("must be within [1, " + std::to_string(k_MaxRocks) + "], got " +
                                  std::to_string(data.rocks));
    data.rockSize = levelJson::positiveOr(i_Object, "rockSize", data.rockSize);
    data.fallTime = levelJson::positiveOr(i_Object, "fallTime", data.fallTime);
    return data;
}

RockFall& buildRockFall(engine::Scene& i_Scene, engine::GameObject& i_Level, const RockFallData& i_Data,
                        const LevelBuildContext& i_Context) {
    engine::GameObject& root = i_Scene.createObject("Rock Fall", &i_Level);
    root.setActive(false);
    const float baseY = i_Context.groundHeight(i_Data.position.x, i_Data.position.z) + i_Data.position.y;
    root.transform().setPosition({i_Data.position.x, baseY, i_Data.position.z});
    root.transform().setEulerAngles({0.0f, i_Data.yaw, 0.0f});
    buildCrag(i_Scene, root, i_Data.height);

    engine::AnimationClip fall;
    fall.loop = false;
    // Long enough for the last boulder: 3 rocks falling for 2 s give 2.44 s, the time of the third
    // one's final key.
    fall.length = i_Data.fallTime + k_RockDelay * static_cast<float>(i_Data.rocks - 1);
    const float radius = i_Data.rockSize * 0.5f;
    auto material = solid(k_BoulderColour);
    for (int i = 0; i < i_Data.rocks; ++i) {
        const std::string name = "Rock " + std::to_string(i);
        // Centres the row on the crag: 3 rocks of size 5 sit at -6.5, 0 and 6.5, and land spread
        // wider at -10.4, 0 and 10.4.
        const float across =
            (static_cast<float>(i) - static_cast<float>(i_Data.rocks - 1) * 0.5f) * i_Data.rockSize * 1.3f;
        const engine::Vec3 perch{-3.0f, i_Data.height + radius * 0.6f, across};
        // Where it lands on the level's ground, which need not be level with the crag's foot.
        const engine::Vec3 landing =
            root.transform().transformPoint({-i_Data.reach - 3.0f, 0.0f, across * 1.6f});
        // Relative to the root, because the track is local, plus a radius so the boulder rests on
        // the ground instead of sinking to its centre: with size 5 and ground 5 below the crag's
        // foot this is -2.5. The root's position and yaw must already be set, since the landing
        // point goes through its transform.
        const float landY = i_Context.groundHeight(landing.x, landing.z) - baseY + radius;
        engine::GameObject& rock = shape(
            i_Scene, name, root, rockMesh(engine::Vec3(i_Data.rockSize), 20 + static_cast<std::uint32_t>(i)),
            material, perch);
        kinematicBody(rock);
        rock.addComponent<engine::SphereCollider>(radius * 0.9f);
        engine::AnimationTrack spin;
        fall.tracks.push_back(fallPath(name, perch, {-i_Data.reach - 3.0f, landY, across * 1.6f},
                                       k_RockDelay * static_cast<float>(i), i_Data.fallTime, spin));
        fall.tracks.push_back(spin);
    }

    // The animator goes first, so it has recorded the boulders' perches when the rock fall rewinds it.
    engine::Animator& animator = root.addComponent<engine::Animator>();
    animator.addState({"Idle", {}, 1.0f});
    animator.addState({"Fall", fall, 1.0f});
    // The trigger name comes from the rock fall class, so both sides use the same one. No
    // transition is added back to Idle.
    animator.addTransition(
        {"Idle", "Fall", engine::AnimatorTransition::Condition::Trigger, RockFall::k_FallTrigger});
    RockFall& rockFall = root.addComponent<RockFall>();
    rockFall.m_RockAnim = animator;
    rockFall.m_DetectDistance = i_Data.detectDistance;
    root.setActive(true);
    return rockFall;
}

} // namespace glidepath
