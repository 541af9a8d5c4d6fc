/*
 * Turns a level's wind streak entry into a particle emitter and the Wind that carries it along
 * with the plane. parseWind checks the JSON and fills a WindData, from which buildWind makes the
 * objects. The root stays inactive until the particles and the Wind's fields are set, so that
 * nothing wakes half wired.
 */
#include "scene/hazards/WindPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "scene/LevelJson.h"
#include "scene/hazards/HazardParts.h"
#include "world/Wind.h"

namespace glidepath {

using namespace hazardParts;

namespace {

constexpr engine::Vec3 k_StreakBox{26.0f, 16.0f, 6.0f};
// At this rate, with lifetimes averaging about 0.625 seconds, some 250 streaks are alive at once,
// which fits under the emitter's cap of 300.
constexpr float k_MaxRate = 400.0f;

} // namespace

WindData parseWind(const engine::JsonReader& i_Object) {
    i_Object.rejectUnknownKeys({"followSpeed", "offset", "rate"});
    WindData data;
    data.followSpeed = levelJson::positiveOr(i_Object, "followSpeed", data.followSpeed);
    data.offset = levelJson::vec3Or(i_Object, "offset", data.offset);
    data.rate = levelJson::inRangeOr(i_Object, "rate", 0.0f, k_MaxRate, data.rate);
    return data;
}

Wind& buildWind(engine::Scene& i_Scene, engine::GameObject& i_Level, const WindData& i_Data,
                const LevelBuildContext& i_Context) {
    engine::GameObject& root = i_Scene.createObject("Wind Streak", &i_Level);
    root.setActive(false);
    // Starting at the offset spares the emitter a long ease from wherever the root was created.
    // Without a plane the root stays there and the Wind's target below is empty.
    if (i_Context.plane) root.transform().setPosition(i_Context.planePosition + i_Data.offset);

    engine::ParticleSystem& streaks =
        node(i_Scene, "Streaks", root, engine::Vec3(0.0f)).addComponent<engine::ParticleSystem>();
    streaks.looping = true;
    streaks.duration = 1.0f;
    streaks.playOnAwake = true;
    // Off until the plane is in free flight.
    streaks.emissionEnabled = false;
    streaks.rateOverTime = i_Data.rate;
    streaks.shape = engine::EmitterShape::Box;
    streaks.boxSize = k_StreakBox;
    streaks.startSpeed = 0.0f;
    streaks.startLifetime = {0.45f, 0.8f};
    streaks.startSize = {0.08f, 0.2f};
    streaks.startColour = engine::Vec4(1.0f, 1.0f, 1.0f, 0.65f);
    streaks.simulationSpace = engine::SimulationSpace::World;
    streaks.maxParticles = 300;

    Wind& wind = root.addComponent<Wind>();
    wind.m_FollowSpeed = i_Data.followSpeed;
    wind.m_Offset = i_Data.offset;
    wind.m_Wind = streaks;
    wind.m_Target = i_Context.plane;
    root.setActive(true);
    return wind;
}

} // namespace glidepath
