/*
 * These tests fly one plane through runway roll, free flight, steering, refuelling, landing and
 * reset, and check the state, speed, attitude and fuel it reports. A test builds its scene with
 * launch(), usually brings the plane up to speed with flyAt(), then acts on it through direct
 * calls, raised events or pointer input. Many effects only show after frame() has run the steps
 * that apply them, so the order of call, frame and check matters. A test that launches more than
 * once shuts the scene manager down before the next launch. Frame counts stand for time at 0.02 s
 * a step, so 50 frames are one second.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "PlaneWorld.h"

namespace {

using glidepath::ePlaneState;
using glidepath::HUDManager;
using glidepath::PlaneMovement;
using glidepath::testing::PlaneWorld;
using QuarrixSDKSlim::eGameState;

constexpr float k_Dt = static_cast<float>(PlaneWorld::k_Dt);

// ---- Runway and lift-off ----

using PlaneStartTest = PlaneWorld;

TEST_F(PlaneStartTest, FirstFrameStandsOnTheRunwayWithAFullTankAndBeforeTheLevelStartsNothingMoves) {
    launch();
    EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneStart);
    EXPECT_EQ(m_Plane->CurrentFuel(), k_MaxFuel);
    // A target speed is set and the body already moves at 3, so a take-off roll that ran too early
    // would overwrite that velocity and show up below.
    m_Plane->PlaneSpeed(30.0f);
    m_Body->setVelocity(engine::Vec3(0.0f, 0.0f, 3.0f));
    frame();
    // Not playing: the take-off roll leaves the body alone.
    EXPECT_EQ(m_Body->velocity(), engine::Vec3(0.0f, 0.0f, 3.0f));
    EXPECT_EQ(pitch(), 0.0f);
}

TEST_F(PlaneStartTest, TheNoseRisesOnlyFromTheMinimumFlyingSpeed) {
    struct Case {
        float target;
        bool rises;
    };
    // The two targets sit on either side of the minimum flying speed of 20, which itself counts as
    // fast enough: 19.9 keeps the nose level and 20.0 lifts it.
    for (Case c : {Case{19.9f, false}, Case{20.0f, true}}) {
        SCOPED_TRACE(c.target);
        launch();
        // Gravity is switched on by hand so that the later check proves the roll itself turns it
        // off.
        m_Body->setUseGravity(true);
        startLevel();
        m_Plane->PlaneSpeed(c.target);
        frame(5);
        EXPECT_EQ(m_Plane->CurrentPlaneSpeed(), c.target);
        EXPECT_NEAR(glm::length(m_Body->velocity()), c.target, 1e-3f);
        EXPECT_FALSE(m_Body->useGravity());
        // A negative pitch is nose up here; the same sign convention holds for the target attitude
        // in the steering tests.
        if (c.rises)
            EXPECT_LT(pitch(), -0.1f);
        else
            EXPECT_NEAR(pitch(), 0.0f, 1e-4f);
        engine::SceneManager::shutdown();
    }
}

TEST_F(PlaneStartTest, LiftOffAboveTheThresholdRetractsTheWheelsAndDisablesTheBox) {
    // With the threshold at 25, three steps at 24 leave the plane on the runway, and a single step
    // at 26 is enough to lift it off.
    m_Config.Player.LiftOffUpVelocity = 25.0f;
    launch();
    startLevel();
    m_Plane->PlaneSpeed(24.0f);
    frame(3);
    EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneStart);
    m_Plane->PlaneSpeed(26.0f);
    frame();
    EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneFlying);
    EXPECT_FALSE(m_Box->enabled());
    EXPECT_FALSE(m_Wheels->IsOpen());
    EXPECT_TRUE(HUDManager::Instance().IsFuelMeterOpen());
}

TEST_F(PlaneStartTest, LiftOffTakesTheAttitudeAsTargetAndTheNextStepBanksAgainstTheHeading) {
    launch([](engine::Scene& s) { s.find("Plane")->transform().setEulerAngles({0.0f, 200.0f, 0.0f}); });
    startLevel();
    m_Plane->PlaneLiftOff();
    // Yaw 200 reads as -160 and is held at -30; the roll is 360 minus the old target yaw (0).
    EXPECT_NEAR(m_Plane->TargetPlane().y, -30.0f, 1e-3f);
    EXPECT_NEAR(m_Plane->TargetPlane().z, 360.0f, 1e-3f);
    m_Plane->PlaneSpeed(30.0f);
    // The press comes without any pointer movement, so the yaw target has to stay at -30 while the
    // roll is worked out again.
    QuarrixSDKSlim::InputManager::Instance().InputDown();
    frame();
    EXPECT_NEAR(m_Plane->TargetPlane().y, -30.0f, 1e-3f);
    // The roll uses the yaw target left by the lift-off: 360 - (-30) = 390. At the lift-off itself
    // that older target was still 0, which gave 360.
    EXPECT_NEAR(m_Plane->TargetPlane().z, 390.0f, 1e-3f);
}

// ---- Speed smoothing ----

using PlaneSpeedTest = PlaneWorld;

TEST_F(PlaneSpeedTest, LevelOneInFreeFlightClosesTenPercentOfTheGapPerStep) {
    struct Case {
        int level;
        float factor;
    };
    for (Case c : {Case{1, 0.1f}, Case{4, 0.5f}}) {
        SCOPED_TRACE(c.level);
        setLevel(c.level);
        // The setting acts as the share of the gap closed in each step, not as a time. Level 4
        // uses it as it stands, so a gap of 10 shrinks by 5; level 1 goes by a fixed 0.1 instead,
        // so the same gap shrinks by 1.
        m_Config.Player.SpeedChangeDuration = 0.5f;
        launch();
        flyAt(40.0f);
        frame(20);
        // The expected value is built from the measured speed, so the test holds even if the plane
        // has not quite settled at 40 yet.
        float before = m_Plane->CurrentPlaneSpeed();
        m_Plane->PlaneSpeed(50.0f);
        frame();
        EXPECT_NEAR(m_Plane->CurrentPlaneSpeed(), before + (50.0f - before) * c.factor, 1e-3f);
        engine::SceneManager::shutdown();
    }
}

TEST_F(PlaneSpeedTest, SpeedIsCappedAtTheMaximumOutsideABoost) {
    launch();
    flyAt(200.0f);
    EXPECT_EQ(m_Plane->CurrentPlaneSpeed(), k_MaxSpeed);
}

TEST_F(PlaneSpeedTest, BoostDecaysAtOneHundredPerSecondThenSmoothingResumes) {
    launch();
    flyAt(40.0f);
    m_Plane->ApplyBoost();
    EXPECT_TRUE(m_Boost->isPlaying());
    // The boost takes effect inside the call, before any frame, and may exceed the maximum that
    // caps ordinary flight.
    EXPECT_EQ(m_Plane->CurrentPlaneSpeed(), 90.0f);
    frame();
    EXPECT_NEAR(m_Plane->CurrentPlaneSpeed(), 88.0f, 1e-3f);
    // 90 - 2 x 15 = 60 is not below the maximum; the 16th step (58) ends the boost.
    frame(14);
    EXPECT_TRUE(m_Plane->IsBoosting());
    frame();
    EXPECT_NEAR(m_Plane->CurrentPlaneSpeed(), 58.0f, 1e-3f);
    EXPECT_FALSE(m_Plane->IsBoosting());
    EXPECT_FALSE(m_Boost->isPlaying());
    // The first step after the boost goes from 58 straight to the target of 40: with the fixture's
    // settings the smoothing closes the whole gap at once. Other tests rely on this when they
    // expect a new target after a single frame.
    frame();
    EXPECT_EQ(m_Plane->CurrentPlaneSpeed(), 40.0f);
}

TEST_F(PlaneSpeedTest, GameOverHoldsThePlaneStill) {
    launch();
    flyAt(40.0f);
    loop().GameOver(true);
    // The velocity is set after the game has ended, so the zero below must come from the next step
    // and not just from the GameOver() call.
    m_Body->setVelocity(engine::Vec3(5.0f));
    frame();
    EXPECT_EQ(m_Body->velocity(), engine::Vec3(0.0f));
}

// ---- Steering and gliding ----

using PlaneSteeringTest = PlaneWorld;

// One inch of drag (320 pixels at the default density) is one degree of target attitude.
TEST_F(PlaneSteeringTest, DragsMoveTheTargetAttitudeOnlyWhileTheLeverIsFree) {
    struct Case {
        bool inverted;
        bool leverHeld;
        engine::Vec3 target;
    };
    // Dragging up raises the nose, which is -1 in pitch, and inverted controls flip only that
    // axis. The roll stays at 360 in each case because it follows the yaw target from before the
    // step, still 0, and not the new value of 1.
    for (Case c : {Case{false, false, {-1.0f, 1.0f, 360.0f}}, Case{true, false, {1.0f, 1.0f, 360.0f}},
                   Case{false, true, {0.0f, 0.0f, 360.0f}}}) {
        SCOPED_TRACE(std::to_string(c.inverted) + " " + std::to_string(c.leverHeld));
        m_Config.Player.InvertControls = c.inverted;
        launch();
        flyAt(30.0f);
        if (c.leverHeld) m_Handle->HandlePressed();
        // The pointer is placed before the press so that the drag is measured from here. Moving on
        // to (520, 280) is then 320 pixels right and, as window y grows downwards, 320 pixels up.
        engine::Input::pointerMove({200.0f, 600.0f});
        QuarrixSDKSlim::InputManager::Instance().InputDown();
        // Up and to the right by one inch each.
        engine::Input::pointerMove({520.0f, 280.0f});
        frame();
        EXPECT_NEAR(m_Plane->TargetPlane().x, c.target.x, 1e-3f);
        EXPECT_NEAR(m_Plane->TargetPlane().y, c.target.y, 1e-3f);
        EXPECT_NEAR(m_Plane->TargetPlane().z, c.target.z, 1e-3f);
        engine::SceneManager::shutdown();
    }
}

TEST_F(PlaneSteeringTest, BelowTheMinimumSpeedWithTheLeverLowThePlaneNosesDown) {
    struct Case {
        float target;
        bool glides;
    };
    for (Case c : {Case{18.0f, true}, Case{25.0f, false}}) {
        SCOPED_TRACE(c.target);
        // Closing only 2 percent of the gap per step keeps the real speed under 20 for both
        // targets, which the assertion below confirms. What separates the cases is the target
        // alone: 18 lets the nose drop, while 25 asks for flying speed and keeps it level.
        m_Config.Player.SpeedChangeDuration = 0.02f;
        launch();
        flyAt(c.target);
        frame(30);
        ASSERT_LT(m_Plane->CurrentPlaneSpeed(), 20.0f);
        if (c.glides) {
            EXPECT_GT(pitch(), 1.0f);
            EXPECT_GT(m_Plane->TargetPlane().x, 1.0f);
        } else {
            EXPECT_NEAR(pitch(), 0.0f, 1e-4f);
        }
        engine::SceneManager::shutdown();
    }
}

TEST_F(PlaneSteeringTest, FlyingTutorialSlowsToACrawlAndTheTouchLetsTheSpeedBack) {
    launch();
    flyAt(40.0f);
    HUDManager::OnSlowDownTutorial.raise();
    frame();
    EXPECT_NEAR(m_Plane->CurrentPlaneSpeed(), 39.0f, 1e-3f);
    // The first step took off 1, so 100 steps are more than enough to reach the crawl speed from
    // 39; the remaining ones show that it is held there and not undershot.
    frame(100);
    EXPECT_EQ(m_Plane->CurrentPlaneSpeed(), PlaneMovement::k_TutorialCrawlSpeed);
    HUDManager::OnIncreaseSpeedTutorial.raise();
    frame();
    // In flight the full speed is back after one step, unlike on the ground, where the landed
    // plane climbs back at a fixed rate.
    EXPECT_EQ(m_Plane->CurrentPlaneSpeed(), 40.0f);
}

TEST_F(PlaneSteeringTest, CrashStopsThePlaneExceptOnceLanded) {
    launch();
    flyAt(40.0f);
    m_Plane->PlaneCrashed();
    EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneCrashed);
    EXPECT_EQ(m_Body->velocity(), engine::Vec3(0.0f));
    engine::SceneManager::shutdown();

    launch();
    flyAt(40.0f);
    m_Plane->OpenPlaneLandingGears();
    m_Plane->PlaneLanded();
    // A crash reported after touchdown must leave the state alone, otherwise a contact during the
    // roll-out would turn a landing into a crash.
    m_Plane->PlaneCrashed();
    EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneLanded);
}

TEST_F(PlaneSteeringTest, WindMillPushesBackAlongTheNoseWithoutTouchingTheSpeed) {
    // Before the level starts nothing else writes the velocity.
    launch();
    // The vector points along x, yet the velocity may change only along -z, straight back from the
    // nose: the argument does not steer the push.
    m_Plane->WindMill(3.0f, engine::Vec3(1.0f, 0.0f, 0.0f));
    frame();
    EXPECT_NEAR(m_Body->velocity().z, -3.0f, 1e-3f);
    EXPECT_NEAR(m_Body->velocity().x, 0.0f, 1e-3f);
    EXPECT_EQ(m_Plane->CurrentPlaneSpeed(), 0.0f);
}

// A windmill pushes from its trigger callback, after the step; the plane writes its velocity
// again in the next step, and the push must still move it back.
TEST_F(PlaneSteeringTest, WindMillPushSurvivesThePlanesNextVelocityWrite) {
    launch();
    flyAt(30.0f);
    frame(5);
    // Returns how far the plane moved along its nose beyond what its own speed explains. The nose
    // is read before the frame, so a change of attitude during the step cannot alter the axis.
    // Without a push the result is 0; with a push of 5 and a mass of 1 it would be -5 x 0.02 =
    // -0.1.
    auto stepAlongNose = [&](bool push) {
        engine::Vec3 before = m_Body->transform().position();
        engine::Vec3 nose = m_Body->transform().forward();
        if (push) m_Plane->WindMill(5.0f, engine::Vec3(0.0f));
        frame();
        float moved = glm::dot(m_Body->transform().position() - before, nose);
        return moved - m_Plane->CurrentPlaneSpeed() * float(k_Dt);
    };
    EXPECT_NEAR(stepAlongNose(false), 0.0f, 1e-3f);
    EXPECT_NEAR(stepAlongNose(true), -5.0f / m_Body->mass() * float(k_Dt), 1e-3f);
}

// ---- Fuel ----

using PlaneFuelTest = PlaneWorld;

TEST_F(PlaneFuelTest, BurnRateFollowsTheSpeedAndTheLevelLimits) {
    struct Case {
        float speed;
        bool inLimits;
        float perSecond;
    };
    // Nothing burns up to and including speed 20. The last case repeats speed 21 outside the
    // limits, so the jump from 1 to 20 per second comes from the limits alone.
    for (Case c : {Case{20.0f, true, 0.0f}, Case{21.0f, true, 1.0f}, Case{60.0f, true, 5.0f},
                   Case{10.0f, true, 0.0f}, Case{21.0f, false, 20.0f}}) {
        SCOPED_TRACE(std::to_string(c.speed) + (c.inLimits ? " in" : " out"));
        launch();
        flyAt(c.speed);
        m_Plane->InLimits(c.inLimits);
        float before = m_Plane->CurrentFuel();
        frame(10);
        // Ten frames are 0.2 s, so 5 per second uses 1 unit and 20 per second uses 4.
        EXPECT_NEAR(before - m_Plane->CurrentFuel(), c.perSecond * 10.0f * k_Dt, 1e-3f);
        engine::SceneManager::shutdown();
    }
}

TEST_F(PlaneFuelTest, NoFuelBurnsDuringATutorialSlowDownOrTheRefuelingHint) {
    // Each event must stop the burn by itself. The plane is at 60, where ten frames would
    // otherwise use 1 unit, so a missed pause is easy to see.
    for (engine::Event<>* hint : {&HUDManager::OnSlowDownTutorial, &HUDManager::OnRefuelingTutorialShow}) {
        launch();
        flyAt(60.0f);
        hint->raise();
        float before = m_Plane->CurrentFuel();
        frame(10);
        EXPECT_EQ(m_Plane->CurrentFuel(), before);
        engine::SceneManager::shutdown();
    }
}

TEST_F(PlaneFuelTest, AnEmptyTankSwitchesToEmptyFuelAndNosesDown) {
    launch();
    flyAt(30.0f);
    m_Plane->InLimits(false);
    // 20 per second drains the 100-unit tank in 5 seconds.
    frame(250);
    EXPECT_EQ(m_Plane->CurrentFuel(), 0.0f);
    EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::EmptyFuel);
    // The target speed is still 30, above the minimum of 20, so the nose drops because of the
    // empty tank and not because of a low lever. The extra second also shows that the fuel does
    // not go below zero.
    frame(50);
    EXPECT_GT(pitch(), 1.0f);
    EXPECT_EQ(m_Plane->CurrentFuel(), 0.0f);
}

TEST_F(PlaneFuelTest, TheDockingPullStopsWithinTenOfAFullTank) {
    // Far ahead, so the pull is forward for the whole test.
    launch([](engine::Scene& s) {
        s.createObject("Anchor").transform().setPosition(k_PlaneStart + engine::Vec3(0.0f, 0.0f, 2000.0f));
    });
    engine::GameObject* anchor = engine::SceneManager::activeScene()->find("Anchor");
    startLevel();
    m_Plane->PlaneLiftOff();
    m_Plane->InLimits(false);
    m_Plane->PlaneSpeed(30.0f);
    // Down to 86 (0.7 s at 20 per second).
    frame(35);
    ASSERT_NEAR(m_Plane->CurrentFuel(), 86.0f, 1e-3f);
    m_Plane->InLimits(true);
    m_Plane->PlaneSpeed(20.0f); // no burn at the minimum speed
    frame();
    // Each call adds 15 x 0.02 = 0.3 and pulls while the tank has more than 10 of room.
    float fuel = 0.0f;
    // From 86 the thirteenth call gives 89.9 and the fourteenth 90.2, which ends the loop before
    // its frame runs. The frame after the loop is therefore the first one without a pull. The
    // limit of 20 only keeps the loop finite if the fuel stops rising.
    for (int i = 0; i < 20 && (fuel = m_Plane->IncreaseFuel(*anchor)) < 90.0f; ++i) {
        frame();
        EXPECT_GT(m_Body->velocity().z, 20.0f + 1.0f) << "pulled toward the anchor at fuel " << fuel;
    }
    frame();
    EXPECT_NEAR(m_Body->velocity().z, 20.0f, 1e-3f) << "no pull from fuel " << fuel;
    while (m_Plane->IncreaseFuel(*anchor) < k_MaxFuel)
        frame();
    // One more call on a full tank must return the maximum again and not add another 0.3.
    EXPECT_EQ(m_Plane->IncreaseFuel(*anchor), k_MaxFuel);
}

TEST_F(PlaneFuelTest, InTheTankersZoneTheSpeedFallsToTheTankersAndRisesPastTheTargetAfterLeaving) {
    launch();
    flyAt(40.0f);
    // From here the smoothing holds the speed where the zone and the sequence put it.
    m_Config.Player.SpeedChangeDuration = 0.0f;
    m_Plane->ApplyBoost(); // 90: the zone ends a boost once the tanker is slower
    frame();
    // The zone takes off 20 per second, 0.4 a call, and does so in the call itself, so no frame is
    // needed between calls. The boost had decayed from 90 to 88 in the frame before, which leaves
    // 87.6.
    m_Plane->EnterFuelPlane(15.0f);
    EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::Refueling);
    EXPECT_FALSE(m_Plane->IsBoosting());
    EXPECT_TRUE(m_Plane->InRefuelingPlane());
    float speed = m_Plane->CurrentPlaneSpeed();
    EXPECT_NEAR(speed, 88.0f - 20.0f * k_Dt, 1e-3f);
    // From 87.6 down to 15 takes 182 calls, the last of which would overshoot to 14.8. The
    // remaining calls show that the speed stays at the tanker's.
    for (int i = 0; i < 400; ++i)
        m_Plane->EnterFuelPlane(15.0f);
    EXPECT_EQ(m_Plane->CurrentPlaneSpeed(), 15.0f);

    m_Plane->PlaneSpeed(16.05f);
    m_Plane->ExitFuelPlane();
    EXPECT_FALSE(m_Plane->InRefuelingPlane());
    EXPECT_NEAR(m_Plane->CurrentPlaneSpeed(), 15.0f + 5.0f * k_Dt, 1e-4f);
    // 0.1 a frame up to 16.1, past the target; the frame after that ends the refuelling.
    frame(10);
    EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::Refueling);
    EXPECT_NEAR(m_Plane->CurrentPlaneSpeed(), 16.1f, 1e-3f);
    frame();
    EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneFlying);
    // The smoothing is set to close none of the gap, so the step from 16.1 back to exactly 16.05
    // has to come from the end of the refuelling.
    EXPECT_EQ(m_Plane->CurrentPlaneSpeed(), 16.05f);
}

// ---- Landing ----

using PlaneLandingTest = PlaneWorld;

TEST_F(PlaneLandingTest, GearDownCapsTheTargetAtTheLandingSpeedOnlyForAFasterPlane) {
    struct Case {
        float speed;
        float target;
    };
    for (Case c : {Case{50.0f, 35.0f}, Case{30.0f, 30.0f}}) {
        SCOPED_TRACE(c.speed);
        launch();
        flyAt(c.speed);
        // The lever starts at full, a value that matches neither speed, so an unchanged 1 proves
        // that the slower plane's lever was not touched.
        m_Handle->m_DragValue = 1.0f;
        m_Plane->OpenPlaneLandingGears();
        EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneLanding);
        EXPECT_TRUE(m_Box->enabled());
        EXPECT_TRUE(m_Wheels->IsOpen());
        EXPECT_EQ(m_Plane->PlaneTargetSpeed(), c.target);
        if (c.speed > 35.0f)
            EXPECT_NEAR(m_Handle->m_DragValue, (35.0f - 20.0f) / (k_MaxSpeed - 20.0f), 1e-4f);
        else
            EXPECT_EQ(m_Handle->m_DragValue, 1.0f);
        engine::SceneManager::shutdown();
    }
}

TEST_F(PlaneLandingTest, GearGoesDownOnlyWithTheBoxOffAndUpReturnsToFreeFlight) {
    launch();
    startLevel();
    m_Plane->OpenPlaneLandingGears();
    EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneStart) << "the box is on: still on the runway";
    m_Plane->PlaneLiftOff();
    m_Plane->OpenPlaneLandingGears();
    ASSERT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneLanding);
    m_Plane->ClosePlaneLandingGears();
    EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneFlying);
    // The box has to stay off when the gear goes up, because the gear only goes down while the box
    // is off; the second lowering below depends on it.
    EXPECT_FALSE(m_Box->enabled());
    EXPECT_FALSE(m_Wheels->IsOpen());
    m_Plane->OpenPlaneLandingGears();
    EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneLanding);
}

TEST_F(PlaneLandingTest, HeightLabelShowsTheTruncatedDistanceDoubledOrHidesWithoutGround) {
    struct Case {
        float height;
        const char* label;
    };
    // The distance is cut to a whole number before it is doubled: 12.7 becomes 12 and then 24,
    // where doubling first would give 25.
    for (Case c : {Case{12.7f, "24 m"}, Case{13.2f, "26 m"}}) {
        SCOPED_TRACE(c.height);
        launch([c](engine::Scene& s) {
            engine::GameObject& ground = s.createObject("Ground");
            // The ground box is 1 high, so its centre goes half a unit lower to put its top
            // surface exactly the given height below the plane's start.
            ground.transform().setPosition(k_PlaneStart - engine::Vec3(0.0f, c.height + 0.5f, 0.0f));
            ground.addComponent<engine::BoxCollider>(engine::Vec3(100.0f, 1.0f, 100.0f));
        });
        flyAt(20.0f);
        m_Plane->OpenPlaneLandingGears();
        m_Plane->PlaneSpeed(0.0f);
        frame();
        EXPECT_EQ(m_Label->text, c.label);
        EXPECT_TRUE(m_Label->gameObject().activeSelf());
        EXPECT_EQ(m_Line->positionCount(), 2u);
        engine::SceneManager::shutdown();
    }
    launch();
    flyAt(30.0f);
    m_Plane->OpenPlaneLandingGears();
    frame();
    EXPECT_EQ(m_Line->positionCount(), 0u);
    EXPECT_FALSE(m_Label->gameObject().activeSelf());
}

TEST_F(PlaneLandingTest, ApproachLimitsThePitchToTenDegrees) {
    launch();
    flyAt(30.0f);
    m_Plane->OpenPlaneLandingGears();
    engine::Input::pointerMove({200.0f, 900.0f});
    QuarrixSDKSlim::InputManager::Instance().InputDown();
    // Eight inches up in one step.
    engine::Input::pointerMove({200.0f, 900.0f - 8.0f * 320.0f});
    // The sensitivity is read when the step measures the drag, so setting it after the pointer has
    // moved still counts. Eight inches times 5 asks for 40 degrees, well past the limit.
    m_Config.Input.DragSensitivity = {1.0f, 5.0f};
    frame();
    EXPECT_NEAR(m_Plane->TargetPlane().x, -10.0f, 1e-3f);
}

TEST_F(PlaneLandingTest, RollOutCompletesOnlyAtTargetZeroAndLowSpeedAfterTheDelay) {
    struct Case {
        float target;
        bool completes;
    };
    // Both targets bring the speed to 15 or less, so the case with 10 shows that a slow plane
    // still waits until the lever asks for zero.
    for (Case c : {Case{0.0f, true}, Case{10.0f, false}}) {
        SCOPED_TRACE(c.target);
        launch();
        flyAt(30.0f);
        m_Plane->OpenPlaneLandingGears();
        m_Plane->PlaneLanded();
        ASSERT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneLanded);
        m_Plane->PlaneSpeed(c.target);
        frame();
        EXPECT_EQ(m_Plane->HasLanded(), c.completes);
        // LevelCompleteCallDelay is 1.5 s.
        frame(70);
        EXPECT_EQ(loop().GameState, eGameState::Playing);
        frame(10);
        EXPECT_EQ(loop().GameState, c.completes ? eGameState::Finished : eGameState::Playing);
        engine::SceneManager::shutdown();
    }
}

TEST_F(PlaneLandingTest, RollOutWaitsForTheSpeedToFallToFifteen) {
    // A slow brake: a quarter of the gap each step.
    m_Config.Player.PlaneLandedSpeedAnimCurve = QuarrixSDKSlim::AnimationCurve({{0.0f, 0.25f}});
    launch();
    flyAt(40.0f);
    m_Plane->OpenPlaneLandingGears();
    m_Plane->PlaneLanded();
    m_Plane->PlaneSpeed(0.0f);
    // The speed goes 40, 30, 22.5, 16.9, 12.7, so the fourth step is the first at or below 15. No
    // frame follows the loop, which means the landing must be recognised in that same step.
    while (m_Plane->CurrentPlaneSpeed() > 15.0f) {
        EXPECT_FALSE(m_Plane->HasLanded()) << m_Plane->CurrentPlaneSpeed();
        frame();
    }
    EXPECT_TRUE(m_Plane->HasLanded());
}

TEST_F(PlaneLandingTest, DuringTheLandedTutorialTheStoppedPlaneDoesNotComplete) {
    launch();
    flyAt(30.0f);
    m_Plane->OpenPlaneLandingGears();
    m_Plane->PlaneLanded();
    HUDManager::OnSlowDownTutorial.raise();
    m_Plane->PlaneSpeed(0.0f);
    frame(10);
    EXPECT_FALSE(m_Plane->HasLanded());
    // After the touch the plane regains its speed at 80 per second, then brakes and completes.
    HUDManager::OnIncreaseSpeedTutorial.raise();
    // Forty steps are 0.8 s, in which 80 per second covers 64 units. That is more than the 30 the
    // plane flew at, so there is time left to brake.
    frame(40);
    EXPECT_TRUE(m_Plane->HasLanded());
}

// ---- Reset ----

using PlaneResetTest = PlaneWorld;

TEST_F(PlaneResetTest, GameResetPutsThePlaneBackOnItsStartWithAFullTank) {
    launch();
    flyAt(60.0f);
    // One second outside the limits uses fuel and moves the plane away, and the gear is lowered
    // after it, so the reset has a changed value to restore for each of these.
    m_Plane->InLimits(false);
    frame(50);
    m_Plane->OpenPlaneLandingGears();
    loop().ResetGame();
    // The checks come a step after the reset, so they also show that the plane stays at rest on
    // its start and does not pick up its old target speed.
    frame();
    EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneStart);
    EXPECT_EQ(m_Plane->CurrentPlaneSpeed(), 0.0f);
    EXPECT_EQ(m_Plane->PlaneTargetSpeed(), 0.0f);
    EXPECT_EQ(m_Plane->CurrentFuel(), k_MaxFuel);
    EXPECT_TRUE(m_Plane->InLimits());
    EXPECT_TRUE(m_Box->enabled());
    EXPECT_TRUE(m_Wheels->IsOpen());
    engine::Vec3 p = m_Plane->transform().position();
    EXPECT_NEAR(glm::length(p - k_PlaneStart), 0.0f, 1e-4f);
    EXPECT_FALSE(m_Label->gameObject().activeSelf());
}

} // namespace
