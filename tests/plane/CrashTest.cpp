/*
 * Crash and reset behaviour of the plane, checked in a headless world that launch() builds and
 * steps once. A test brings the loop and plane into a state, puts a box on the right wing tip, and
 * steps frames so that physics can report the contact. Health, plane state, game state and the
 * parts are then compared with what that contact should cause. Contacts show up only after a
 * frame, so nothing can be asserted straight after placing a box.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FuelAndCrashWorld.h"

namespace glidepath::testing {
namespace {

using QuarrixSDKSlim::eGameState;

class CrashTest : public FuelAndCrashWorld {
  public:
    // A static box of this tag around the right wing tip, clear of every other part.
    void touchRightWing(const std::string& i_Tag) {
        // The wing is 2.4 wide, so its local x ends at 1.2 and 1.1 lies just inside. Going through
        // the transform follows the wing's 30 degree turn: x is about 1.8 + 1.1 * 0.87 = 2.75,
        // well outside the plane's own box, which ends at 1.
        const engine::Vec3 tip = partNamed("Wing R").transform().transformPoint({1.1f, 0.0f, 0.0f});
        box("Obstacle", i_Tag, tip, engine::Vec3(0.5f));
    }
};

struct ContactCase {
    const char* name;
    // Runs after launch() and before the obstacle exists, to set the state the contact meets.
    std::function<void(CrashTest&)> before;
    std::string obstacleTag;
    bool crashes;
};

TEST_F(CrashTest, OnlyAHarmfulPartContactWhilePlayingDestroysThePlane) {
    const std::vector<ContactCase> cases = {
        {"an obstacle while playing", [](CrashTest& t) { t.loop().StartGame(); }, "Untagged", true},
        {"the ground in flight", [](CrashTest& t) { t.takeOff(30.0f); }, "Untagged", true},
        {"another plane's part", [](CrashTest& t) { t.loop().StartGame(); }, "Parts", false},
        {"before the level starts", [](CrashTest&) {}, "Untagged", false},
        {"after touch-down",
         [](CrashTest& t) {
             t.takeOff(30.0f);
             t.m_Plane->OpenPlaneLandingGears();
             t.m_Plane->PlaneLanded();
         },
         "Untagged", false},
        {"a part that may not collide",
         [](CrashTest& t) {
             t.loop().StartGame();
             // Only this wing is exempted, so the case also relies on the box reaching no other
             // part.
             t.partNamed("Wing R").m_CanCollide = false;
         },
         "Untagged", false},
    };
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.name);
        launch();
        c.before(*this);
        // Read after the setup, since the harmless cases start from different states and must keep
        // them.
        const ePlaneState stateBefore = m_Plane->CurrentPlaneState();
        touchRightWing(c.obstacleTag);
        frame(3);
        EXPECT_EQ(m_Health->IsDead(), c.crashes);
        EXPECT_EQ(m_Health->IsExploded(), c.crashes);
        EXPECT_EQ(m_Plane->CurrentPlaneState(), c.crashes ? ePlaneState::PlaneCrashed : stateBefore);
        if (c.crashes) {
            EXPECT_EQ(loop().GameState, eGameState::GameOver);
        }
        // The left wing is never touched; its release shows that one hit breaks up the whole
        // plane.
        EXPECT_EQ(partNamed("Wing L").transform().parent() == nullptr, c.crashes);
        shutdownWorld();
    }
}

TEST_F(CrashTest, ACrashThrowsEveryShownPartAlongItsOwnForwardAxis) {
    launch();
    loop().StartGame();
    std::map<std::string, engine::Vec3> forwards;
    // Saved before the crash, because loose parts may turn. Wing R is left out, as it is the part
    // in contact with the box.
    for (const char* name : {"Fuselage", "Wing L", "Tail"})
        forwards[name] = partNamed(name).transform().forward();
    engine::Transform* hiddenParent = partNamed("Hidden Wing").transform().parent();
    touchRightWing("Untagged");
    frame(); // the contact: parts released, a push queued for the next step
    ASSERT_TRUE(m_Health->IsDead());
    EXPECT_TRUE(m_Explosion->isPlaying());
    EXPECT_FALSE(m_Trail->enabled());
    frame();

    const float push = m_Health->PartExplodeSpeed() * k_Dt; // per unit of mass, over the one step
    EXPECT_EQ(push, m_Config.GamePlay.PlanePartsExplodeSpeed * k_Dt);
    for (const auto& [name, forward] : forwards) {
        SCOPED_TRACE(name);
        PlaneParts& part = partNamed(name);
        EXPECT_EQ(part.transform().parent(), nullptr);
        EXPECT_EQ(part.m_Rigidbody->constraints(), engine::kConstraintsNone);
        const engine::Vec3 velocity = part.m_Rigidbody->velocity();
        // The push acts as a force for one step, so velocity is force * 0.02 / mass: a force of
        // 1000 on a mass of 2 gives 10.
        const engine::Vec3 expected = forward * push / part.m_Rigidbody->mass();
        EXPECT_NEAR(velocity.x, expected.x, 0.5f);
        EXPECT_NEAR(velocity.y, expected.y, 0.5f);
        EXPECT_NEAR(velocity.z, expected.z, 0.5f);
    }
    // The part of the model that is not shown stays where it is.
    EXPECT_EQ(partNamed("Hidden Wing").transform().parent(), hiddenParent);
    EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneCrashed);
    EXPECT_EQ(loop().GameState, eGameState::GameOver);
}

TEST_F(CrashTest, AfterAResetEveryPartIsBackInPlaceFrozenAndTheTrailsWaitForTheStart) {
    launch();
    // Parent and world position of each part at the start, comparable later because the reset puts
    // the plane back there.
    std::map<std::string, std::pair<engine::Transform*, engine::Vec3>> places;
    for (const char* name : {"Fuselage", "Wing L", "Wing R", "Tail"}) {
        engine::Transform& t = partNamed(name).transform();
        places[name] = {t.parent(), t.position()};
    }
    loop().StartGame();
    EXPECT_EQ(m_Trail->time, PlayerHealth::k_TrailTime);
    touchRightWing("Untagged");
    frame(30); // the parts fly apart
    ASSERT_TRUE(m_Health->IsDead());
    // The box still stands where the wing tip returns to, so leaving it would crash the plane
    // again as soon as play restarts.
    engine::destroy(*scene().find("Obstacle"));

    loop().ResetGame();
    frame(5);
    EXPECT_FALSE(m_Health->IsDead());
    EXPECT_FALSE(m_Health->IsExploded());
    EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneStart);
    for (const auto& [name, place] : places) {
        SCOPED_TRACE(name);
        PlaneParts& part = partNamed(name);
        EXPECT_EQ(part.transform().parent(), place.first);
        const engine::Vec3 position = part.transform().position();
        EXPECT_NEAR(glm::distance(position, place.second), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(part.transform().localPosition(), part.InitialPos()), 0.0f, 1e-4f);
        // Compared as an angle, since different Euler triples can describe the same rotation.
        EXPECT_LT(
            engine::angleBetween(part.transform().localRotation(), engine::fromEuler(part.InitialRot())),
            0.01f);
        EXPECT_EQ(part.m_Rigidbody->constraints(), engine::kFreezeAll);
        EXPECT_EQ(part.m_Rigidbody->velocity(), engine::Vec3(0.0f));
    }
    EXPECT_FALSE(m_Explosion->isPlaying());
    EXPECT_EQ(m_Explosion->particleCount(), 0u);
    EXPECT_TRUE(m_Trail->enabled());
    EXPECT_EQ(m_Trail->time, 0.0f);
    EXPECT_EQ(m_Trail->positionCount(), 0u);

    loop().StartGame();
    EXPECT_EQ(m_Trail->time, PlayerHealth::k_TrailTime);
    // Reassembled, it can crash again.
    touchRightWing("Untagged");
    frame(2);
    EXPECT_TRUE(m_Health->IsDead());
}

TEST_F(CrashTest, APartInsideTheRunwayVolumeLowersTheGearAndLeavingItRaisesIt) {
    launch();
    takeOff(30.0f);
    m_Plane->PlaneSpeed(0.0f); // hold still over the runway
    frame();
    // Off in flight, so finding it on later can only come from the runway volume.
    ASSERT_FALSE(m_Plane->m_PlayerCollider->enabled());
    engine::GameObject& runway =
        box("Runway Volume", "Runway", k_PlaneStart, engine::Vec3(20.0f, 6.0f, 20.0f), true);
    frame(2);
    EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneLanding);
    EXPECT_TRUE(m_Plane->m_PlayerCollider->enabled());

    // Moving the volume instead of the plane ends the overlap without disturbing the flight; its
    // underside is now at y = 147.
    runway.transform().setPosition(k_PlaneStart + engine::Vec3(0.0f, 100.0f, 0.0f));
    frame(2);
    EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneFlying);
    EXPECT_FALSE(m_Plane->m_PlayerCollider->enabled());
    EXPECT_FALSE(m_Health->IsDead());
}

TEST_F(CrashTest, DebrisOverTheRunwayLowersNoGear) {
    launch();
    takeOff(30.0f);
    frame();
    // Placed before the next frame together with the obstacle, so runway entry and wing hit meet
    // in the same step.
    box("Runway Volume", "Runway", k_PlaneStart, engine::Vec3(30.0f, 10.0f, 30.0f), true);
    touchRightWing("Untagged");
    frame(5);
    ASSERT_TRUE(m_Health->IsDead());
    EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneCrashed);
    EXPECT_FALSE(m_Plane->m_PlayerCollider->enabled());
}

TEST_F(CrashTest, ThePlanesOwnCollidersNeverTouchItsParts) {
    launch();
    loop().StartGame();
    // The box is on in PlaneStart and overlaps the fuselage and wings from the first step.
    ASSERT_TRUE(m_Plane->m_PlayerCollider->enabled());
    // No obstacle exists here, so a death could only come from the plane's own colliders.
    frame(10);
    EXPECT_FALSE(m_Health->IsDead());
}

} // namespace
} // namespace glidepath::testing
