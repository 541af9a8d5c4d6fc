/*
 * Puts the built hazards into the plane tests' flight world and checks how they respond to the
 * game state, the plane's distance and a game reset. A test launches the world, builds hazards
 * from plain data, places or flies the plane, and advances in frames of one 0.02 s step, so
 * expected positions follow by arithmetic. The state is either written directly with setState or
 * changed through the game loop's own calls. Checks straight after a loop call run no frame first,
 * because the call itself must do the work. Tests that loop over cases shut the world down after
 * each round and launch a new one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ObstaclesWorld.h"
#include "core/utils/PoolManager.h"
#include "engine/physics/Collision.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "scene/hazards/BigPlanePrefab.h"
#include "scene/hazards/MeteorPrefab.h"
#include "scene/hazards/RadarTowerPrefab.h"
#include "scene/hazards/RockFallPrefab.h"
#include "scene/hazards/RocketPrefab.h"
#include "scene/hazards/WindPrefab.h"
#include "scene/hazards/WindmillPrefab.h"
#include "world/BigPlane.h"
#include "world/Meteor.h"
#include "world/RadarTower.h"
#include "world/RockFall.h"
#include "world/Rocket.h"
#include "world/Rotator.h"
#include "world/Wind.h"
#include "world/Windmill.h"

namespace glidepath::testing {
namespace {

using engine::Vec3;
using QuarrixSDKSlim::eGameState;

class ObstaclesTest : public ObstaclesWorld {};

constexpr float k_Tolerance = 1e-3f;

// Compares each component on its own, so a failure shows which axis is off.
void expectNear(const Vec3& i_Actual, const Vec3& i_Expected, float i_Tolerance = k_Tolerance) {
    EXPECT_NEAR(i_Actual.x, i_Expected.x, i_Tolerance);
    EXPECT_NEAR(i_Actual.y, i_Expected.y, i_Tolerance);
    EXPECT_NEAR(i_Actual.z, i_Expected.z, i_Tolerance);
}

float angleBetween(const engine::Quat& i_A, const engine::Quat& i_B) {
    return engine::angleBetween(i_A, i_B);
}

// A meteor or an airliner heading at the plane from 50 units ahead.
struct MoverCase {
    const char* kind;
    // Takes the fixture as an argument because the table is filled at namespace scope, before any
    // test and its world exist.
    std::function<engine::GameObject&(ObstaclesTest&, float i_Speed, float i_Range)> build;
};

const Vec3 k_MoverStart{0.0f, 100.0f, 50.0f};
// Half a turn about y points the forward axis from +z to -z, so a mover starting at z = 50 moves
// toward smaller z.
const Vec3 k_TowardPlane{0.0f, 180.0f, 0.0f};

const std::vector<MoverCase> k_Movers = {
    {"Meteor",
     [](ObstaclesTest& t, float i_Speed, float i_Range) -> engine::GameObject& {
         return buildMeteor(t.scene(), t.level(), {k_MoverStart, k_TowardPlane, i_Speed, i_Range, 6.0f},
                            t.context())
             .gameObject();
     }},
    {"BigPlane",
     [](ObstaclesTest& t, float i_Speed, float i_Range) -> engine::GameObject& {
         return buildBigPlane(t.scene(), t.level(), {k_MoverStart, k_TowardPlane, i_Speed, i_Range, 1.0f},
                              t.context())
             .gameObject();
     }},
};

TEST_F(ObstaclesTest, MeteorsAndPlanesMoveAFixedStepOnlyWhilePlayingWithThePlaneInRange) {
    constexpr float speed = 0.5f;
    for (const MoverCase& c : k_Movers) {
        SCOPED_TRACE(c.kind);
        launchWorld();
        engine::GameObject& mover = c.build(*this, speed, 80.0f);
        frame();
        // The plane is in range throughout, as the first frame in Playing shows, so it is the
        // state alone that holds the mover still here.
        for (eGameState state : {eGameState::Idle, eGameState::Paused, eGameState::GamePreOver,
                                 eGameState::GameOver, eGameState::Finished}) {
            setState(state);
            frame(3);
            expectNear(mover.transform().position(), k_MoverStart);
        }
        setState(eGameState::Playing);
        frame();
        // The speed is a distance per physics step, not per second: one frame takes the mover from
        // z = 50 to 49.5, and ten frames to 45.
        expectNear(mover.transform().position(), k_MoverStart - Vec3(0.0f, 0.0f, speed));
        frame(9);
        expectNear(mover.transform().position(), k_MoverStart - Vec3(0.0f, 0.0f, 10.0f * speed));

        // The plane leaves the range: the mover stops where it is, and goes on once it is back.
        placePlane({0.0f, 100.0f, -500.0f});
        // The mover is at z = 45 and the plane at -500, so they are 545 units apart against a
        // range of 80.
        frame(5);
        expectNear(mover.transform().position(), k_MoverStart - Vec3(0.0f, 0.0f, 10.0f * speed));
        placePlane({0.0f, 100.0f, 0.0f});
        frame();
        // Eleven steps of 0.5 give z = 44.5: the mover continues from where it stopped, and the
        // five frames out of range are not made up.
        expectNear(mover.transform().position(), k_MoverStart - Vec3(0.0f, 0.0f, 11.0f * speed));
        shutdownWorld();
    }
}

TEST_F(ObstaclesTest, AnAirlinerWaitsForThePlaneWithinAHundredUnitsUnlessToldOtherwise) {
    launchWorld();
    // The data ends at the speed and leaves the range out, so the default range applies.
    BigPlane& plane =
        buildBigPlane(scene(), level(), {{0.0f, 100.0f, 105.0f}, k_TowardPlane, 1.0f}, context());
    setState(eGameState::Playing);
    frame(3);
    EXPECT_NEAR(plane.transform().position().z, 105.0f, k_Tolerance) << "105 units away: out of range";
    // The plane is now 95 units away, inside the default range of 100, and three steps of 1 unit
    // take the airliner from z = 105 to 102.
    placePlane({0.0f, 100.0f, 10.0f});
    frame(3);
    EXPECT_NEAR(plane.transform().position().z, 102.0f, k_Tolerance);
}

TEST_F(ObstaclesTest, RocketsShowOnlyInPlayAndFireStraightAlongTheirHeading) {
    launchWorld();
    const Vec3 launch{-60.0f, 90.0f, 40.0f};
    // A yaw of 90 degrees turns the heading to +x. The rocket moves 1.5 units a step and fires
    // once the plane is within 120 units.
    Rocket& rocket = buildRocket(scene(), level(), {launch, {0.0f, 90.0f, 0.0f}, 1.5f, 120.0f}, context());
    engine::GameObject& model = *rocket.m_Rocket;
    frame(2);
    EXPECT_FALSE(model.activeInHierarchy()) << "hidden before the level starts";

    // Keeps the plane out of range at first, about 444 units away, to separate two conditions: the
    // state alone shows the model, while moving also needs the plane near.
    placePlane({0.0f, 100.0f, -400.0f});
    startLevel();
    EXPECT_TRUE(model.activeInHierarchy()) << "shown in play";
    expectNear(rocket.transform().position(), launch); // the plane is out of range

    placePlane({0.0f, 100.0f, 0.0f});
    // The plane is now about 73 units from the launch point, so the rocket fires and covers 10 x
    // 1.5 = 15 units.
    frame(10);
    // Straight along +x, although the plane is off to the side and higher.
    expectNear(rocket.transform().position(), launch + Vec3(15.0f, 0.0f, 0.0f));

    loop().LevelCompleted();
    frame();
    EXPECT_FALSE(model.activeInHierarchy()) << "hidden once the level is over";

    loop().ResetGame();
    EXPECT_FALSE(model.activeInHierarchy()) << "hidden from the reset on, before any physics step";
    expectNear(rocket.transform().position(), launch);
    EXPECT_LT(angleBetween(rocket.transform().rotation(), engine::fromEuler(0.0f, 90.0f, 0.0f)), 0.1f);
    // The level has not been started again, so later steps must not bring the model back.
    frame(3);
    EXPECT_FALSE(model.activeInHierarchy());
}

TEST_F(ObstaclesTest, ARockFallFiresOnceALevelWhateverTheStateAndAgainAfterAReset) {
    launchWorld();
    RockFallData data;
    // From here a plane at (0, 100, 0) is 40 units higher and 30 units away in z, which makes 50
    // units, inside the detect distance of 60.
    data.position = {0.0f, 60.0f, 30.0f};
    data.detectDistance = 60.0f;
    data.fallTime = 1.0f;
    RockFall& rockFall = buildRockFall(scene(), level(), data, context());
    engine::Animator& animator = *rockFall.m_RockAnim;
    engine::Transform& rock = *rockFall.transform().find("Rock 0");
    // The boulder's local position before any fall, compared again after the fall and after the
    // reset.
    const Vec3 perch = rock.localPosition();
    // About 233 units away, so the rock fall must stay idle.
    placePlane({0.0f, 100.0f, -200.0f});
    frame(5);
    EXPECT_EQ(animator.currentState(), "Idle");

    placePlane({0.0f, 100.0f, 0.0f}); // 50 units away, and the level not even started
    frame();
    // One frame in range is enough to set the flag. It stays set until a reset, which keeps the
    // rock fall from firing again while the plane remains near.
    EXPECT_TRUE(rockFall.m_IsDone);
    // 100 frames are 2 s, twice the fall time set above, so the fall has run its length with the
    // plane in range all along.
    frame(100);
    EXPECT_EQ(animator.currentState(), "Fall");
    EXPECT_FALSE(animator.getTrigger(RockFall::k_FallTrigger)) << "two seconds near it, and no second fire";
    EXPECT_LT(rock.localPosition().y, perch.y - data.height * 0.5f) << "the boulder came down";

    loop().ResetGame();
    // The animator, the flag and the boulder are all back before any frame has run. The flag has
    // to be checked at this point, since the next frame finds the plane near and sets it again.
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_FALSE(rockFall.m_IsDone);
    expectNear(rock.localPosition(), perch);
    frame();
    EXPECT_TRUE(rockFall.m_IsDone) << "the plane is still near: it falls again";
    frame(2);
    EXPECT_EQ(animator.currentState(), "Fall");
}

// Every hazard a reset puts back, moved in play, then a final failure and a reset. One meteor
// sits outside the level, so only its reset handler brings it back.
TEST_F(ObstaclesTest, MovedHazardsAreBackAtTheirStartPoseAfterResetGame) {
    launchWorld();
    engine::GameObject& outside = scene().createObject("Outside");
    // A start pose, read as soon as the object is built. It is used twice: play must have moved
    // the object away from it, and the reset must have brought the object back.
    struct Pose {
        engine::GameObject* object;
        Vec3 position;
        engine::Quat rotation;
    };
    std::vector<Pose> poses;
    auto keep = [&poses](engine::GameObject& i_Object) {
        poses.push_back({&i_Object, i_Object.transform().position(), i_Object.transform().rotation()});
    };
    keep(buildMeteor(scene(), level(), {{0.0f, 90.0f, 60.0f}, {30.0f, 180.0f, 0.0f}, 0.7f, 200.0f}, context())
             .gameObject());
    keep(
        buildMeteor(scene(), outside, {{20.0f, 90.0f, 60.0f}, {0.0f, 200.0f, 10.0f}, 0.7f, 200.0f}, context())
            .gameObject());
    keep(buildBigPlane(scene(), level(), {{-30.0f, 110.0f, 80.0f}, {0.0f, 160.0f, 0.0f}, 0.9f, 200.0f},
                       context())
             .gameObject());
    Rocket& rocket = buildRocket(scene(), level(),
                                 {{30.0f, 80.0f, 70.0f}, {-40.0f, -90.0f, 0.0f}, 1.2f, 200.0f}, context());
    keep(rocket.gameObject());
    RockFall& rockFall = buildRockFall(scene(), level(), {{0.0f, 50.0f, 40.0f}, 0.0f, 100.0f}, context());
    // The boulders are what falls, so their poses are kept instead of that of the rock fall's own
    // object. The name prefix leaves out its other children.
    for (engine::Transform* child : rockFall.transform().children())
        if (child->gameObject().name().starts_with("Rock ")) keep(child->gameObject());

    startLevel();
    frame(120);
    // Without this check, a hazard that never moved would pass the comparison after the reset.
    for (const Pose& pose : poses)
        EXPECT_GT(glm::distance(pose.object->transform().position(), pose.position), 1.0f)
            << pose.object->name() << " should have moved in play";

    loop().GameOver(true);
    frame();
    // No frame runs between the reset and the comparison, so a hazard cannot have moved again, and
    // one that waits for a later step to return would fail.
    loop().ResetGame();
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.object->name());
        expectNear(pose.object->transform().position(), pose.position);
        EXPECT_LT(angleBetween(pose.object->transform().rotation(), pose.rotation), 0.1f);
    }
    EXPECT_FALSE(rocket.m_Rocket->activeInHierarchy());
}

TEST_F(ObstaclesTest, AMovingMeteorHitsWhatItMeets) {
    // Sits on the struck part and notes the name of what hit it. A collision without an object is
    // kept as an empty name, so it still counts as a hit.
    struct Recorder : engine::Behaviour {
        std::vector<std::string> hits;
        void onCollisionEnter(const engine::Collision& i_Collision) override {
            hits.push_back(i_Collision.gameObject ? i_Collision.gameObject->name() : "");
        }
    };
    launchWorld();
    // A frozen "Parts" body, as the plane's parts are in flight.
    engine::GameObject& part = scene().createObject("Part");
    part.setTag("Parts");
    part.transform().setPosition({0.0f, 100.0f, 20.0f});
    // With all its axes frozen, the part stays in the meteor's path instead of being pushed along.
    part.addComponent<engine::Rigidbody>().setConstraints(engine::kFreezeAll);
    part.addComponent<engine::BoxCollider>(Vec3(2.0f));
    Recorder& recorder = part.addComponent<Recorder>();
    buildMeteor(scene(), level(), {{0.0f, 100.0f, 40.0f}, k_TowardPlane, 0.5f, 100.0f, 4.0f}, context());
    setState(eGameState::Playing);
    // The centres start 20 units apart and the meteor covers 0.5 a step, so it would reach the
    // part's centre in 40 steps. 60 frames leave a margin.
    frame(60);
    // Fatal on failure, because front on an empty vector is undefined.
    ASSERT_FALSE(recorder.hits.empty());
    EXPECT_EQ(recorder.hits.front(), "Meteor");
}

// The plane flies level along +z at 60 units per second into a zone with power 1000: each step
// inside takes 1000 x 0.02 = 20 units per second off it, so it covers 0.8 units instead of 1.2.
TEST_F(ObstaclesTest, AWindmillPushesThePlaneBackOncePerStepWhileItIsInside) {
    // Both rounds expect the same result: the push counts once per step, not once per collider of
    // the plane. If the second collider doubled it, the plane would lose 40 units per second and
    // cover 4 units in ten steps instead of 8.
    for (bool withBox : {false, true}) {
        SCOPED_TRACE(withBox ? "the box collider on as well" : "the flight sphere alone");
        launchWorld();
        WindmillData data;
        data.position = {30.0f, 60.0f, 200.0f};
        data.power = 1000.0f;
        data.zoneSize = {80.0f, 50.0f, 160.0f};
        buildWindmill(scene(), level(), data, context());
        flyAt(k_MaxSpeed);
        if (withBox) {
            m_Box->setEnabled(true);
            // The frame gives the plane's own update a chance to switch the box off again. If it
            // did, this round would only repeat the first one.
            frame();
            ASSERT_TRUE(m_Box->enabled());
        }
        frame(5);
        float before = m_Plane->transform().position().z;
        frame(10);
        EXPECT_NEAR(m_Plane->transform().position().z - before, 12.0f, 0.05f) << "outside the zone";
        // The plane is stepped rather than placed, so it enters the zone in flight. The loop ends
        // because the push still leaves it 40 units per second of forward speed.
        while (m_Plane->transform().position().z < 60.0f)
            frame();
        before = m_Plane->transform().position().z;
        frame(10);
        EXPECT_NEAR(m_Plane->transform().position().z - before, 8.0f, 0.05f) << "inside the zone";
        shutdownWorld();
    }
}

TEST_F(ObstaclesTest, TheWindStreakFollowsThePlaneAndEmitsOnlyInFreeFlight) {
    struct EndCase {
        const char* name;
        std::function<void(GameManager&)> end;
    };
    // Three ways to end a flight, each of which must stop the streaks. Each needs its own world,
    // as the first would already have ended the flight for the next.
    const std::vector<EndCase> ends = {
        {"completed", [](GameManager& i_Loop) { i_Loop.LevelCompleted(); }},
        {"failed for good", [](GameManager& i_Loop) { i_Loop.GameOver(true); }},
        {"reset", [](GameManager& i_Loop) { i_Loop.ResetGame(); }},
    };
    for (const EndCase& c : ends) {
        SCOPED_TRACE(c.name);
        launchWorld();
        WindData data;
        data.followSpeed = 5.0f;
        data.offset = {0.0f, 0.0f, 20.0f};
        Wind& wind = buildWind(scene(), level(), data, context());
        engine::ParticleSystem& streaks = *wind.m_Wind;
        const Vec3 start = wind.transform().position();
        expectNear(start, k_PlaneStart + data.offset);
        placePlane(k_PlaneStart + Vec3(0.0f, 10.0f, 0.0f));
        frame();
        // A step of 0.02 s at follow speed 5 closes a tenth of the gap.
        expectNear(wind.transform().position(), start + Vec3(0.0f, 1.0f, 0.0f));
        // Back to the start place, so the level begins from the usual position and not 10 units
        // above it.
        placePlane(k_PlaneStart);
        startLevel();
        frame(10);
        EXPECT_FALSE(streaks.emissionEnabled) << "not on the runway";

        m_Plane->PlaneLiftOff();
        m_Plane->PlaneSpeed(k_MaxSpeed);
        frame(10);
        // Fatal on failure: if the plane is not in the flying state, the emission checks below say
        // nothing about the wind.
        ASSERT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneFlying);
        EXPECT_TRUE(streaks.isEmitting());
        EXPECT_GT(streaks.particleCount(), 0u);
        // No frame follows before the checks, so the particles must be removed by the call itself
        // and cannot have faded with age.
        c.end(loop());
        EXPECT_FALSE(streaks.emissionEnabled);
        EXPECT_EQ(streaks.particleCount(), 0u);
        shutdownWorld();
    }
}

TEST_F(ObstaclesTest, ARadarDishTurnsSlowlyDuringATutorialSlowDown) {
    launchWorld();
    RadarTowerData data;
    data.position = {40.0f, 0.0f, 100.0f};
    // A value other than the record default of 2, so the later check shows that the tower's own
    // turn time came back and not a fixed one.
    data.turnTime = 1.5f;
    RadarTower& tower = buildRadarTower(scene(), level(), data, context());
    Rotator& rotator = *tower.m_Rotator;
    frame();
    const engine::Quat before = rotator.transform().localRotation();
    frame(10);
    EXPECT_GT(angleBetween(rotator.transform().localRotation(), before), 1.0f) << "the dish turns on its own";

    // The first event swaps the rotator's duration for the slow one and the second puts the
    // tower's turn time back. Playing is checked after each, as a change of duration must not
    // leave the dish stopped.
    HUDManager::OnSlowDownTutorial.raise();
    EXPECT_FLOAT_EQ(rotator.Duration, RadarTower::k_SlowDownDuration);
    EXPECT_TRUE(rotator.IsPlaying());
    HUDManager::OnIncreaseSpeedTutorial.raise();
    EXPECT_FLOAT_EQ(rotator.Duration, 1.5f);
    EXPECT_TRUE(rotator.IsPlaying());
}

// Nothing in the game draws rockets from their pool, but the definition the level's rockets give it
// hands out whole, working rockets.
TEST_F(ObstaclesTest, TheRocketsGiveTheirPoolOneDefinitionWhoseRocketsWork) {
    PoolManager* pools = nullptr;
    launch([this, &pools](engine::Scene& s) {
        // The pool manager has to exist before the rockets are built, since they register their
        // definition with it through the context. The context is filled by hand because the
        // fixture's own leaves the pools unset.
        pools = &s.createObject("PoolManager").addComponent<PoolManager>();
        LevelBuildContext c;
        c.plane = m_Plane->gameObject();
        c.pools = *pools;
        // Two rockets use the same pools, so a definition made per rocket would show up below as a
        // second template.
        for (float x : {-40.0f, 40.0f})
            buildRocket(s, *s.find("Level"), {{x, 80.0f, 300.0f}, Vec3(0.0f), 1.0f, 50.0f}, c);
    });
    ASSERT_TRUE(pools->PoolItemsDefinition.contains(QuarrixSDKSlim::ePoolType::Rocket));
    const QuarrixSDKSlim::PoolConfig& config = pools->PoolItemsDefinition[QuarrixSDKSlim::ePoolType::Rocket];
    ASSERT_TRUE(config.Template);
    EXPECT_FALSE(config.Template->activeInHierarchy()) << "the template never runs";
    EXPECT_EQ(config.Template->transform().parent()->childCount(), 1u) << "one template for all the rockets";

    engine::Ref<engine::GameObject> pooled =
        pools->Dequeue(QuarrixSDKSlim::ePoolType::Rocket, {0.0f, 100.0f, 60.0f});
    ASSERT_TRUE(pooled);
    Rocket* rocket = pooled->getComponent<Rocket>();
    ASSERT_NE(rocket, nullptr);
    ASSERT_TRUE(rocket->m_Rocket);
    // A pooled rocket must refer to the model below itself. Were it still linked to the template's
    // model, showing that would have no effect, as the template is never active.
    EXPECT_EQ(rocket->m_Rocket->transform().parent(), &pooled->transform())
        << "its own model, not the template's";
    startLevel();
    frame(2);
    EXPECT_TRUE(rocket->m_Rocket->activeInHierarchy());
    EXPECT_GT(pooled->transform().position().z, 60.0f) << "the plane is near: it fires";

    // A pooled rocket leaves play on a reset by going inactive, unlike the level's rockets, which
    // return to their launch pose and wait there.
    loop().ResetGame();
    EXPECT_FALSE(pooled->activeSelf()) << "back in its pool";
}

} // namespace
} // namespace glidepath::testing
