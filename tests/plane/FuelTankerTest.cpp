#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FuelAndCrashWorld.h"
#include "engine/render/TextLabel3D.h"
#include "plane/FuelControlPanel.h"
#include "plane/FuelPlaneMovement.h"
#include "plane/Refueling.h"
#include "scene/FuelGaugePrefab.h"
#include "scene/TankerPrefab.h"
#include "world/Rotator.h"

namespace glidepath::testing {
namespace {

// The tanker 200 units ahead of the plane and level with it, heading +z like the plane.
class FuelTankerTest : public FuelAndCrashWorld {
  protected:
    inline static const engine::Vec3 k_TankerStart = k_PlaneStart + engine::Vec3(0.0f, 0.0f, 200.0f);

    void launchWithTanker() {
        launch([this](engine::Scene& s) { m_Tanker = &buildTanker(s, nullptr, k_TankerStart); });
    }
    engine::Rigidbody& tankerBody() { return *m_Tanker->m_Rigidbody; }
    Refueling& volume() { return *m_Tanker->gameObject().findDeep("Refueling")->getComponent<Refueling>(); }
    engine::Vec3 anchor() { return volume().m_AttachPoint->transform().position(); }
    // Puts the plane where the docking anchor is, shifted by i_Offset.
    void dockAt(const engine::Vec3& i_Offset) { planeObject().transform().setPosition(anchor() + i_Offset); }

    FuelPlaneMovement* m_Tanker = nullptr;
};

TEST_F(FuelTankerTest, TheTankerWaitsForTheTakeOffAndLeavesTwentySecondsAfterTheLastReset) {
    launchWithTanker();
    loop().StartGame();
    runUntil(12.0);
    // A reset restarts the escape timer.
    loop().ResetGame();
    loop().StartGame();
    const double reset = engine::Time::time();
    runUntil(reset + 19.9);
    EXPECT_FALSE(m_Tanker->IsRefuelingComplete());
    runUntil(reset + 20.1);
    EXPECT_TRUE(m_Tanker->IsRefuelingComplete());
    // All the while the plane stood on the runway, so the tanker never moved.
    EXPECT_NEAR(glm::distance(m_Tanker->transform().position(), k_TankerStart), 0.0f, 1e-4f);
    EXPECT_EQ(tankerBody().velocity(), engine::Vec3(0.0f));
    EXPECT_EQ(m_Tanker->CurrentSpeed(), m_Config.GamePlay.FuelPlaneMovingSpeed);
    EXPECT_EQ(m_FuelFullAnim->getTrigger(HUDManager::k_FuelFullTrigger), false); // the timer is no full tank

    // Lift-off: the tanker leaves at once, +10 per second up to MaxFlyingSpeed + 30, climbing away.
    m_Plane->PlaneLiftOff();
    const engine::Quat escape = engine::fromEuler(FuelPlaneMovement::k_EscapeAttitude);
    float previousAngle = engine::angleBetween(m_Tanker->transform().rotation(), escape);
    float speed = m_Config.GamePlay.FuelPlaneMovingSpeed;
    const float cap = m_Config.Player.MaxFlyingSpeed + FuelPlaneMovement::k_EscapeSpeedMargin;
    for (int step = 1; step <= 500; ++step) {
        const engine::Vec3 forward = m_Tanker->transform().forward();
        frame();
        // Driven with the speed the step began with, then sped up.
        const engine::Vec3 velocity = tankerBody().velocity();
        ASSERT_NEAR(glm::distance(velocity, forward * speed), 0.0f, 1e-3f) << "step " << step;
        speed = std::min(speed + FuelPlaneMovement::k_EscapeAcceleration * k_Dt, cap);
        ASSERT_NEAR(m_Tanker->CurrentSpeed(), speed, 1e-3f) << "step " << step;
        const float angle = engine::angleBetween(m_Tanker->transform().rotation(), escape);
        // Read through acos, angles under half a degree are mostly noise.
        if (previousAngle > 0.5f) {
            ASSERT_LT(angle, previousAngle) << "step " << step;
        }
        previousAngle = angle;
    }
    EXPECT_EQ(m_Tanker->CurrentSpeed(), cap);
    EXPECT_LT(previousAngle, 0.5f);
    EXPECT_GT(m_Tanker->transform().position().y, k_TankerStart.y); // it climbs off
}

TEST_F(FuelTankerTest, TheVolumePullsTheDockedPlaneUntilTenShortOfFullAndSendsTheTankerOffAtTwoShort) {
    launchWithTanker();
    takeOff(30.0f);
    // Out of the level limits the plane burns 20 per second; well below the pull's limit it docks.
    m_Plane->InLimits(false);
    runUntil(0.9);
    ASSERT_LT(m_Plane->CurrentFuel(), k_MaxFuel - 12.0f);
    m_Plane->InLimits(true);
    dockAt({1.5f, 0.0f, 0.0f});
    frame(); // the contacts begin: from the next step on the plane stays inside

    bool pulled = false;      // the step before left the tank more than 10 short, so it pulled
    bool sawPullStop = false; // a step inside the pull's limit left the plane's sideways speed alone
    for (int step = 0; step < 150 && !m_Tanker->IsRefuelingComplete(); ++step) {
        const float planeX = planeObject().transform().position().x;
        frame();
        const float fuel = m_Plane->CurrentFuel();
        ASSERT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::Refueling) << "step " << step;
        // The pull added in a step's contacts moves the plane in the next step.
        const float sideways = m_PlaneBody->velocity().x;
        if (pulled) {
            EXPECT_LT(sideways, -1e-3f) << "step " << step;
            EXPECT_LT(planeObject().transform().position().x, planeX) << "step " << step;
        } else if (step > 0) {
            EXPECT_NEAR(sideways, 0.0f, 1e-4f) << "step " << step;
            sawPullStop = true;
        }
        pulled = fuel < k_MaxFuel - PlaneMovement::k_AttachFuelMargin;
        // The tanker leaves exactly when the tank comes within 2 of full; until then fuel flows.
        EXPECT_EQ(m_Tanker->IsRefuelingComplete(), fuel >= k_MaxFuel - Refueling::k_FullMargin)
            << "step " << step;
        EXPECT_EQ(volume().m_Heal->isPlaying(), !m_Tanker->IsRefuelingComplete()) << "step " << step;
    }
    EXPECT_TRUE(sawPullStop);
    ASSERT_TRUE(m_Tanker->IsRefuelingComplete());
    EXPECT_GE(m_Plane->CurrentFuel(), k_MaxFuel - Refueling::k_FullMargin);
    EXPECT_LT(m_Plane->CurrentFuel(), k_MaxFuel - Refueling::k_FullMargin + 0.3f);
    EXPECT_TRUE(m_FuelFullAnim->getTrigger(HUDManager::k_FuelFullTrigger));
    EXPECT_FALSE(m_Tanker->IsDone());
}

TEST_F(FuelTankerTest, LeavingTheZoneEndsTheVisitForGood) {
    launchWithTanker();
    takeOff(30.0f);
    frame();
    dockAt(engine::Vec3(0.0f));
    frame(3);
    ASSERT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::Refueling);
    ASSERT_TRUE(m_Plane->InRefuelingPlane());

    dockAt({0.0f, 40.0f, 0.0f});
    frame();
    EXPECT_TRUE(m_Tanker->IsDone());
    EXPECT_FALSE(m_Plane->InRefuelingPlane());
    const engine::Vec3 drift = tankerBody().velocity();
    frame(200); // the plane speeds back up toward its target and flies on
    EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneFlying);
    EXPECT_NEAR(glm::distance(tankerBody().velocity(), drift), 0.0f, 1e-3f); // no longer driven

    // Back in the zone, the tanker no longer takes the plane in.
    dockAt(engine::Vec3(0.0f));
    frame(3);
    EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneFlying);
}

TEST_F(FuelTankerTest, AResetWhileDockedLeavesTheTankerReadyForTheNextTry) {
    launchWithTanker();
    takeOff(30.0f);
    frame();
    dockAt(engine::Vec3(0.0f));
    frame(3);
    ASSERT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::Refueling);

    loop().ResetGame(); // the plane is back on the runway, out of the zone
    frame(3);
    EXPECT_FALSE(m_Tanker->IsDone());
    EXPECT_NEAR(glm::distance(m_Tanker->transform().position(), k_TankerStart), 0.0f, 1e-4f);
    takeOff(30.0f);
    frame();
    EXPECT_NEAR(glm::distance(tankerBody().velocity(), engine::kForward * m_Tanker->CurrentSpeed()), 0.0f,
                1e-3f);
    dockAt(engine::Vec3(0.0f));
    frame(3);
    EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::Refueling);
}

struct HitCase {
    const char* tag;
    bool explodes;
};

TEST_F(FuelTankerTest, AnythingButAWheelBlowsTheTankerUp) {
    for (const HitCase& c : {HitCase{"Wheel", false}, HitCase{"Untagged", true}, HitCase{"Parts", true}}) {
        SCOPED_TRACE(c.tag);
        launchWithTanker();
        takeOff(30.0f);
        frame();
        Rotator& propeller = *m_Tanker->m_Propellar;
        ASSERT_TRUE(propeller.IsPlaying());
        engine::GameObject& hitter = scene().createObject("Hitter");
        hitter.setTag(c.tag);
        hitter.transform().setPosition(m_Tanker->transform().position());
        hitter.addComponent<engine::BoxCollider>(engine::Vec3(0.5f));
        hitter.addComponent<engine::Rigidbody>().setIsKinematic(true);
        frame(2);
        EXPECT_EQ(m_Tanker->IsDone(), c.explodes);
        EXPECT_EQ(tankerBody().useGravity(), c.explodes);
        EXPECT_EQ(m_Tanker->m_Explosion->isPlaying(), c.explodes);
        EXPECT_EQ(propeller.IsPlaying(), !c.explodes);
        shutdownWorld();
    }
}

struct MarkerCase {
    int level;
    bool indicator;
    bool hint;
};

// Above level 2 nothing points the tanker out; on level 2 only the indicator does; on level 1
// the docking hint keeps its visibility. The indicator comes back even after a hit.
TEST_F(FuelTankerTest, MarkersFollowTheLevelEvenAfterAHit) {
    for (const MarkerCase& c :
         {MarkerCase{1, true, true}, MarkerCase{2, true, false}, MarkerCase{3, false, false}}) {
        SCOPED_TRACE(c.level);
        engine::PlayerPrefs::setInt("HighScoreLevel", c.level);
        launchWithTanker();
        ASSERT_EQ(StorageManager::Instance().CurrentLevel(), c.level);
        frame();
        EXPECT_EQ(m_Tanker->m_FuelIndicator->activeSelf(), c.indicator);
        EXPECT_EQ(m_Tanker->m_AttachPlaneTutorial->activeSelf(), c.hint);

        engine::GameObject& hitter = scene().createObject("Hitter");
        hitter.transform().setPosition(m_Tanker->transform().position());
        hitter.addComponent<engine::BoxCollider>(engine::Vec3(0.5f));
        hitter.addComponent<engine::Rigidbody>().setIsKinematic(true);
        frame(2);
        ASSERT_TRUE(m_Tanker->IsDone());
        EXPECT_EQ(m_Tanker->m_FuelIndicator->activeSelf(), c.indicator);
        EXPECT_FALSE(m_Tanker->m_AttachPlaneTutorial->activeSelf());
        shutdownWorld();
    }
}

struct GaugeCase {
    float fuel;
    float maxFuel;
    const char* text;
    engine::Vec4 colour;
    bool warning;
};

TEST_F(FuelTankerTest, TheGaugeShowsTheTruncatedPercentFromRedToYellowAndWarnsBelowThirty) {
    FuelControlPanel* gauge = nullptr;
    launch([&gauge](engine::Scene& s) { gauge = &buildFuelGauge(s, s.createObject("Main Camera")); });
    frame();
    EXPECT_EQ(gauge->m_FuelText->text, "100%"); // the plane's full tank, read every frame
    EXPECT_EQ(gauge->m_FuelText->colour, FuelControlPanel::k_FullColour);

    const std::vector<GaugeCase> cases = {
        {50.0f, 100.0f, "50%", {1.0f, 0.5f, 0.0f, 1.0f}, false},
        {30.0f, 100.0f, "30%", {1.0f, 0.3f, 0.0f, 1.0f}, false},
        {29.99f, 100.0f, "29%", {1.0f, 0.2999f, 0.0f, 1.0f}, true},
        {99.9f, 100.0f, "99%", {1.0f, 0.999f, 0.0f, 1.0f}, false},
        {40.0f, 120.0f, "33%", {1.0f, 1.0f / 3.0f, 0.0f, 1.0f}, false},
        {0.0f, 100.0f, "0%", FuelControlPanel::k_EmptyColour, true},
        {0.0f, 0.0f, "0%", FuelControlPanel::k_EmptyColour, true},
    };
    for (const GaugeCase& c : cases) {
        SCOPED_TRACE(c.text);
        gauge->ShowFuel(c.fuel, c.maxFuel);
        EXPECT_EQ(gauge->m_FuelText->text, c.text);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(gauge->m_FuelText->colour[i], c.colour[i], 1e-4f);
        EXPECT_EQ(gauge->m_WarningAnim->getBool(FuelControlPanel::k_WarningParameter), c.warning);
    }
    gauge->ShowFuel(10.0f, 100.0f);
    frame(2);
    EXPECT_EQ(gauge->m_WarningAnim->currentState(), "Off"); // the frame shows the plane's full tank again
    m_Plane->InLimits(false);
    takeOff(30.0f);
    runUntil(4.0); // 20 per second out of bounds
    EXPECT_LT(m_Plane->CurrentFuel(), 30.0f);
    EXPECT_EQ(gauge->m_WarningAnim->currentState(), "Blink");
}

} // namespace
} // namespace glidepath::testing
