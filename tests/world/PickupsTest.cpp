/*
 * Drives pickups, checkpoint rings, boost zones, the finish runway and the start platform in a
 * running world by moving bodies into and out of their trigger volumes and stepping frames. A
 * world test launches the world, builds its object under the current level and steps once before
 * the move under test, so that the move is a fresh entry or exit. Table tests shut the world down
 * after each case, which gives the next one its own plane, coins and progress. Marker entries are
 * also parsed on their own, without a world, to check the file and path carried by the error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PickupsWorld.h"
#include "engine/json/Json.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "scene/RunwayPrefab.h"
#include "scene/pickups/CheckPointPrefab.h"
#include "scene/pickups/PickupSpherePrefab.h"
#include "scene/pickups/ZonePrefab.h"
#include "world/CheckPoint.h"
#include "world/Finish.h"
#include "world/PickupSphere.h"
#include "world/Rotator.h"
#include "world/StartPlatform.h"
#include "world/Zone.h"

namespace glidepath::testing {
namespace {

using engine::Vec3;

class PickupsTest : public PickupsWorld {};

// The two spots are 30 units apart along z. The widest volume built at the marker has radius 9, so
// a probe sphere of radius 0.5 waiting at k_Away touches none of them.
const Vec3 k_Marker{0.0f, 50.0f, 400.0f};
const Vec3 k_Away{0.0f, 50.0f, 370.0f};

// The coins are the total after two passes through the pickup, not the pay per contact. Zero also
// means that the pickup has to stay visible and not activated.
struct PayCase {
    const char* tag;
    int colliders;
    int coins;
};

TEST_F(PickupsTest, APickupPaysTwoCoinsOnceToTheFirstPlayerCollider) {
    // In the first row two colliders enter twice, so paying per contact would give more than the
    // expected 2.
    for (const PayCase& c : {PayCase{"Player", 2, 2}, PayCase{"Player", 1, 2}, PayCase{"Parts", 1, 0},
                             PayCase{"Untagged", 1, 0}}) {
        SCOPED_TRACE(std::string(c.tag) + " x" + std::to_string(c.colliders));
        launchWorld();
        PickupSphere& pickup = buildPickupSphere(scene(), level(), k_Marker, 2.0f);
        engine::GameObject& visitor = probe(c.tag, k_Away, c.colliders);
        frame();
        // Both colliders arrive in the same step; then the visitor leaves and comes back.
        for (int pass = 0; pass < 2; ++pass) {
            visitor.transform().setPosition(k_Marker);
            frame(2);
            visitor.transform().setPosition(k_Away);
            frame(2);
        }
        EXPECT_EQ(coins(), c.coins);
        // The expected coins double as the flag here: a pickup that paid is activated and its
        // object hidden, one that did not pay is untouched.
        EXPECT_EQ(pickup.Activated(), c.coins > 0);
        EXPECT_EQ(pickup.m_Object->activeSelf(), c.coins == 0);
        shutdownWorld();
    }
}

TEST_F(PickupsTest, AResetPickupIsWholeAgainAndPaysAgainOnTopOfTheKeptCoins) {
    launchWorld();
    PickupSphere& pickup = buildPickupSphere(scene(), level(), k_Marker, 2.0f);
    engine::GameObject& visitor = probe("Player", k_Away);
    frame();
    // Taken before the pickup is collected, as the reference for the scale that the reset has to
    // bring back.
    const Vec3 scale = pickup.m_Object->transform().localScale();
    visitor.transform().setPosition(k_Marker);
    frame();
    // Forced on by hand so that the check after the reset starts from a flag that really needs
    // clearing.
    pickup._isTweeningOut = true;
    frame(5);
    // The visitor leaves before the reset. If it stayed, the restored pickup would overlap it in
    // the next frame and could be collected again before the checks.
    visitor.transform().setPosition(k_Away);
    ASSERT_EQ(coins(), 2);

    loop().ResetGame();
    frame();
    EXPECT_FALSE(pickup.Activated());
    EXPECT_FALSE(pickup.IsDestroyed());
    EXPECT_FALSE(pickup._isTweeningOut);
    EXPECT_TRUE(pickup.m_Object->activeSelf());
    EXPECT_EQ(pickup.m_Object->transform().localScale(), scale);
    EXPECT_TRUE(pickup.m_BillRotator->IsPlaying());

    visitor.transform().setPosition(k_Marker);
    frame();
    // The 2 coins from before the reset plus 2 new ones. A reset that cleared the count would
    // leave 2 here.
    EXPECT_EQ(coins(), 4);
}

TEST_F(PickupsTest, TheBillTurnsSlowlyWhileATutorialHoldsTheGame) {
    launchWorld();
    PickupSphere& pickup = buildPickupSphere(scene(), level(), k_Marker, 1.5f);
    frame();
    Rotator& spin = *pickup.m_BillRotator;
    // No frame is stepped between raising the event and the checks, so the handlers have to change
    // the spin during raise() itself.
    HUDManager::OnSlowDownTutorial.raise();
    EXPECT_FLOAT_EQ(spin.Duration, PickupSphere::k_SlowRotationDuration);
    EXPECT_TRUE(spin.IsPlaying());
    // The stored setting and the tween in progress are checked separately, because the new
    // duration has to reach the turn that is already running.
    EXPECT_FLOAT_EQ(spin.Tween.duration(), PickupSphere::k_SlowRotationDuration);
    HUDManager::OnIncreaseSpeedTutorial.raise();
    // This is the duration passed to buildPickupSphere above, so the spin has to return to the
    // pickup's own value and not to a common default.
    EXPECT_FLOAT_EQ(spin.Duration, 1.5f);
    EXPECT_FLOAT_EQ(spin.Tween.duration(), 1.5f);
}

// Here the count is of separate bodies that arrive in the same step, unlike the colliders on one
// body in PayCase.
struct RingCase {
    const char* tag;
    int visitors;
    bool passes;
};

TEST_F(PickupsTest, OnlyThePlanesPartsLightACheckpointAndOnlyOnce) {
    for (const RingCase& c : {RingCase{"Player", 1, false}, RingCase{"Parts", 1, true},
                              RingCase{"Parts", 3, true}, RingCase{"Untagged", 1, false}}) {
        SCOPED_TRACE(std::string(c.tag) + " x" + std::to_string(c.visitors));
        launchWorld();
        CheckPoint& ring = buildCheckPoint(scene(), level(), {k_Marker, 0.0f, 9.0f}, context());
        std::vector<engine::GameObject*> visitors;
        // The bodies wait side by side at x = 0, 1 and 2, so they do not share one spot.
        for (int i = 0; i < c.visitors; ++i)
            visitors.push_back(&probe(c.tag, k_Away + Vec3(static_cast<float>(i), 0.0f, 0.0f)));
        frame();
        // Keeps the x offset of each body and replaces the rest with the marker's position. The
        // farthest of three ends up 2 units from the centre, well inside the radius of 9.
        for (engine::GameObject* visitor : visitors)
            visitor->transform().setPosition(k_Marker + Vec3(visitor->transform().position().x, 0.0f, 0.0f));
        frame(2);
        EXPECT_EQ(ring.IsPassed(), c.passes);
        EXPECT_EQ(ring.m_Arrows->activeSelf(), !c.passes);
        EXPECT_EQ(ring.m_Loot->isPlaying(), c.passes);
        // Sprite 0 is the look of a ring still to be passed and sprite 1 that of a passed one.
        EXPECT_EQ(ring.m_RingMesh->instanceMaterial().texture, ring.m_RingSprites[c.passes ? 1 : 0]);

        // Cleared out of the ring first, so that no part is inside it when the reset makes it
        // ready again.
        for (engine::GameObject* visitor : visitors)
            visitor->transform().setPosition(k_Away);
        frame();
        loop().ResetGame();
        frame();
        EXPECT_FALSE(ring.IsPassed());
        EXPECT_TRUE(ring.m_Arrows->activeSelf());
        EXPECT_EQ(ring.m_RingMesh->instanceMaterial().texture, ring.m_RingSprites[0]);
        shutdownWorld();
    }
}

TEST_F(PickupsTest, EveryEntryOfABoostZoneBoostsAgain) {
    launchWorld();
    flyAt(30.0f);
    Zone& zone = buildZone(scene(), level(), {k_Marker, 0.0f, 6.0f}, context());
    engine::GameObject& visitor = probe("Player", k_Away);
    frame();
    const float boost = m_Config.Player.BoostFlyingSpeed;
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        // The second entry is 1 unit to the side of the first, still well within the zone's radius
        // of 6.
        const Vec3 at = k_Marker + Vec3(1.0f * static_cast<float>(entry), 0.0f, 0.0f);
        visitor.transform().setPosition(at);
        frame();
        EXPECT_FLOAT_EQ(m_Plane->CurrentPlaneSpeed(), boost);
        EXPECT_TRUE(m_Plane->IsBoosting());
        // The burst goes off where the plane is.
        EXPECT_LT(
            glm::distance(zone.m_ParticleExplosion->transform().position(), m_Plane->transform().position()),
            1e-3f);
        EXPECT_TRUE(zone.m_ParticleExplosion->isPlaying());
        for (const engine::Ref<engine::GameObject>& part : zone.m_ObjectToToggle)
            EXPECT_FALSE(part->activeSelf());
        visitor.transform().setPosition(k_Away);
        frame(10);
        // The speed has to drop below the boost between entries. Otherwise the next check for the
        // boost speed could pass on what was left of the first boost.
        ASSERT_LT(m_Plane->CurrentPlaneSpeed(), boost);
    }
    loop().ResetGame();
    frame();
    for (const engine::Ref<engine::GameObject>& part : zone.m_ObjectToToggle)
        EXPECT_TRUE(part->activeSelf());
}

// The setup step takes the fixture as an argument because it runs later, after launchWorld() has
// made the plane for that case.
struct TouchDownCase {
    const char* name;
    std::function<void(PickupsTest&)> before;
    bool lands;
};

TEST_F(PickupsTest, TheFinishLandsThePlaneOnlyInItsApproach) {
    const std::vector<TouchDownCase> cases = {
        {"before the level starts", [](PickupsTest&) {}, false},
        {"on the take-off roll", [](PickupsTest& t) { t.startLevel(); }, false},
        {"in free flight", [](PickupsTest& t) { t.flyAt(30.0f); }, false},
        {"in the approach",
         [](PickupsTest& t) {
             t.flyAt(30.0f);
             // Opening the gears in flight is what starts the approach: the start platform test
             // asserts PlaneLanding after the same call and a frame.
             t.m_Plane->OpenPlaneLandingGears();
             t.frame();
         },
         true},
    };
    for (const TouchDownCase& c : cases) {
        SCOPED_TRACE(c.name);
        launchWorld();
        c.before(*this);
        // Read after the setup step, so the cases that must not land can be compared with whatever
        // state they were in.
        const ePlaneState before = m_Plane->CurrentPlaneState();
        Finish& finish = buildFinishRunway(scene(), level(), {{0.0f, 0.0f, 600.0f}, 100.0f, 20.0f});
        // Into the approach first, then down onto the runway.
        engine::GameObject& wheels = probe("Player", {0.0f, 5.0f, 600.0f});
        // The probe becomes a dynamic body, but probe() has switched its gravity off, so it is not
        // pulled down between the moves made here.
        wheels.getComponent<engine::Rigidbody>()->setIsKinematic(false);
        frame();
        // The meter has to be open before the touchdown, or finding it closed afterwards would
        // prove nothing.
        ASSERT_TRUE(HUDManager::Instance().IsMeterOpen());
        // At height 0.3 a sphere of radius 0.5 reaches down to -0.2, below the height 0 at which
        // the runway is built.
        wheels.transform().setPosition({0.0f, 0.3f, 600.0f});
        frame(2);
        // The state read is that of the real plane, although the body that touched down is the
        // probe: the finish goes by the tagged visitor and then acts on the plane.
        EXPECT_EQ(m_Plane->CurrentPlaneState(), c.lands ? ePlaneState::PlaneLanded : before);
        EXPECT_EQ(finish.m_LandDetector->activeSelf(), !c.lands);
        // Touching down slides the meter out.
        EXPECT_EQ(HUDManager::Instance().IsMeterOpen(), !c.lands);
        shutdownWorld();
    }
}

TEST_F(PickupsTest, TheFinishSlidesTheMeterInOverTheRunwayAndOutBeyondIt) {
    launchWorld();
    flyAt(30.0f);
    HUDManager& hud = HUDManager::Instance();
    Finish& finish = buildFinishRunway(scene(), level(), {{0.0f, 0.0f, 600.0f}, 100.0f, 20.0f});
    // Starts 300 units above the runway, outside the approach, so the fuel meter should still be
    // showing.
    engine::GameObject& plane = probe("Player", {0.0f, 300.0f, 600.0f});
    plane.getComponent<engine::Rigidbody>()->setIsKinematic(false);
    frame();
    ASSERT_TRUE(hud.IsFuelMeterOpen());
    // Now 20 units up and 40 short of the runway's centre, which is inside the approach. The
    // landing meter replaces the fuel meter, and the destination indicator goes off until the
    // plane leaves again.
    plane.transform().setPosition({0.0f, 20.0f, 560.0f});
    frame(2);
    EXPECT_TRUE(hud.IsMeterOpen());
    EXPECT_FALSE(hud.IsFuelMeterOpen());
    EXPECT_FALSE(finish.m_DestinationIndicator->activeSelf());
    plane.transform().setPosition({0.0f, 300.0f, 600.0f});
    frame(2);
    EXPECT_FALSE(hud.IsMeterOpen());
    EXPECT_TRUE(hud.IsFuelMeterOpen());
    EXPECT_TRUE(finish.m_DestinationIndicator->activeSelf());
}

TEST_F(PickupsTest, LeavingTheStartPlatformLiftsOffOnlyFromTheTakeOffRoll) {
    for (bool flying : {false, true}) {
        SCOPED_TRACE(flying ? "already flying" : "on the roll");
        launchWorld();
        startLevel();
        engine::GameObject& platform = scene().createObject("Start Platform", &level());
        // The platform is centred on the plane, and its box is large enough to enclose the plane's
        // trigger sphere of radius 1.3, so the plane begins in contact with it.
        platform.transform().setPosition(m_Plane->transform().position());
        platform.addComponent<engine::BoxCollider>(Vec3(10.0f)).setIsTrigger(true);
        platform.addComponent<StartPlatform>();
        frame();
        if (flying) {
            m_Plane->PlaneLiftOff();
            // Lift-off alone would leave the plane in PlaneFlying, the very state that a second
            // lift-off gives. Opening the gears moves it on to PlaneLanding, where an unwanted
            // lift-off shows as a change.
            m_Plane->OpenPlaneLandingGears();
            frame();
            ASSERT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneLanding);
        }
        ASSERT_NE(m_Plane->CurrentPlaneState(), ePlaneState::PlaneFlying);
        const ePlaneState before = m_Plane->CurrentPlaneState();
        // The platform moves and the plane stays, so the exit comes about without touching the
        // plane's own position. 40 units is far beyond the box.
        platform.transform().setPosition(m_Plane->transform().position() + Vec3(0.0f, 0.0f, 40.0f));
        frame();
        EXPECT_EQ(m_Plane->CurrentPlaneState(), flying ? before : ePlaneState::PlaneFlying);
        shutdownWorld();
    }
}

// The path has the form /section/index/field, and the index is always 0 because parseEntry wraps a
// single entry.
struct ParseCase {
    const char* section;
    const char* entry;
    const char* path; // null: the entry is good
};

// Reads entry 0 of the section with its kind's parser.
void parseEntry(const std::string& i_Section, const std::string& i_Entry) {
    // An entry {"count": 2} of the pickups section becomes {"pickups": [{"count": 2}]}. The file
    // name is only a label for errors, as the text comes from memory.
    engine::JsonDocument document =
        engine::parseJson("{\"" + i_Section + "\": [" + i_Entry + "]}", "01_test.json");
    engine::JsonReader entry = engine::JsonReader(document).items(i_Section).at(0);
    // The parsed values are dropped, since only an exception matters here. A new kind of section
    // needs its own line, or its entries would be read without being parsed.
    if (i_Section == "pickups") parsePickup(entry);
    if (i_Section == "checkpoints") parseCheckPoint(entry);
    if (i_Section == "boostZones") parseZone(entry);
}

TEST_F(PickupsTest, EveryMarkerEntryNamesTheFileAndFieldOfItsFirstProblem) {
    // An entry with "positon" has two problems, an unknown field and a missing position, and the
    // unknown field has to be reported first. A position with two numbers is reported as the whole
    // field, without an element index.
    const std::vector<ParseCase> cases = {
        {"pickups", R"({"position": [0, 30, 400]})", nullptr},
        {"pickups", R"({"position": [0, 30, 400], "count": 5, "step": [0, 0, 15], "spinDuration": 2})",
         nullptr},
        {"pickups", R"({"positon": [0, 30, 400]})", "/pickups/0/positon"},
        {"pickups", R"({"count": 2})", "/pickups/0/position"},
        {"pickups", R"({"position": [0, 30]})", "/pickups/0/position"},
        {"pickups", R"({"position": [0, 30, 400], "count": 0})", "/pickups/0/count"},
        {"pickups", R"({"position": [0, 30, 400], "count": 1.5})", "/pickups/0/count"},
        {"pickups", R"({"position": [0, 30, 400], "spinDuration": -1})", "/pickups/0/spinDuration"},
        {"checkpoints", R"({"position": [0, 35, 600], "yaw": 15, "radius": 9})", nullptr},
        {"checkpoints", R"({"position": [0, 35, 600], "radius": 0.5})", "/checkpoints/0/radius"},
        {"checkpoints", R"({"position": [0, 35, 600], "yaw": "north"})", "/checkpoints/0/yaw"},
        {"boostZones", R"({"position": [0, 40, 900]})", nullptr},
        {"boostZones", R"({"position": [0, 40, 900], "radius": -6})", "/boostZones/0/radius"},
        {"boostZones", R"({"position": [0, 40, 900], "size": 6})", "/boostZones/0/size"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.entry);
        if (!c.path) {
            EXPECT_NO_THROW(parseEntry(c.section, c.entry));
            continue;
        }
        try {
            parseEntry(c.section, c.entry);
            // Reached only when the parser takes a bad entry. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::JsonError& e) {
            EXPECT_EQ(e.file(), "01_test.json");
            EXPECT_EQ(e.path(), c.path);
        }
    }
}

TEST_F(PickupsTest, APickupRowLaysItsPickupsOutStepByStep) {
    launchWorld();
    engine::JsonDocument document = engine::parseJson(
        R"({"position": [5, 30, 400], "count": 3, "step": [0, 2, 15], "spinDuration": 3})", "x.json");
    PickupData row = parsePickup(engine::JsonReader(document));
    buildPickup(scene(), level(), row, context());
    std::vector<PickupSphere*> pickups = level().getComponentsInChildren<PickupSphere>();
    // Stops the test on a wrong count, because the loop below indexes three pickups.
    ASSERT_EQ(pickups.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Pickup i sits at the position plus i steps, so the last one, i = 2, is at (5, 34, 430).
        // This relies on the children being listed in the order they were built.
        EXPECT_EQ(pickups[i]->transform().position(), Vec3(5.0f, 30.0f + 2.0f * i, 400.0f + 15.0f * i));
        EXPECT_FLOAT_EQ(pickups[i]->m_BillRotator->Duration, 3.0f);
    }
}

} // namespace
} // namespace glidepath::testing
