#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FuelAndCrashWorld.h"
#include "PlaneWorld.h"
#include "devtools/TutorialJournal.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "plane/FuelPlaneMovement.h"
#include "plane/Tutorial.h"
#include "scene/TankerPrefab.h"
#include "scene/ThrottlePrefab.h"

namespace glidepath::testing {
namespace {

using engine::GameObject;
using engine::Ref;

bool shows(const Ref<GameObject>& i_Hint) {
    return i_Hint && i_Hint->activeSelf();
}

// The tutorial as the HUD holds it: six hidden hint objects and two pointers, the pointers far
// from the lever until the tutorial places them.
Tutorial& addTutorial(engine::Scene& s) {
    GameObject& root = s.createObject("Tutorial");
    Tutorial& tutorial = root.addComponent<Tutorial>();
    auto hint = [&](const char* i_Name) {
        GameObject& object = s.createObject(i_Name, &root);
        object.setActive(false);
        return Ref<GameObject>(object);
    };
    tutorial.m_TutorialStart = hint("Start");
    tutorial.m_TutorialFlying = hint("Flying");
    tutorial.m_TutorialLanded = hint("Landed");
    tutorial.m_TutorialLanding = hint("Landing");
    tutorial.m_TutorialFuel = hint("Fuel");
    tutorial.m_RefuelingTutorial = hint("Refueling");
    for (const char* name : {"Pointer A", "Pointer B"}) {
        GameObject& pointer = s.createObject(name, &root);
        pointer.transform().setPosition({-500.0f, -500.0f, 0.0f});
        tutorial.m_TutorialHandlePoint.push_back(pointer);
    }
    s.findObjectOfType<HUDManager>()->Tutorial = tutorial;
    return tutorial;
}

// The flight world with the tutorial on the HUD, and a main camera on the rig whose lever middle
// ("HandlePos") sits where the game puts it, on a 540x960 screen.
class TutorialTest : public PlaneWorld {
  protected:
    void launchOnLevel(int i_Level) {
        setLevel(i_Level);
        engine::Screen::setSize(540, 960);
        launch([this](engine::Scene& s) {
            GameObject& eye = s.createObject("Main Camera", &m_Camera->gameObject());
            eye.setTag(engine::Camera::kMainCameraTag);
            m_Camera->m_MainCamera = eye.addComponent<engine::Camera>();
            GameObject& middle = s.createObject(CameraManager::k_HandlePosName, &eye);
            middle.transform().setLocalPosition(k_ThrottleLocalPosition);
            m_Camera->HandlePos = middle;
            m_Tutorial = &addTutorial(s);
        });
        // The events subscribe at launch, so each launch starts counting afresh.
        m_SlowDowns = m_SpeedUps = m_FreezeEnds = 0;
    }
    void TearDown() override {
        for (auto& [event, token] : m_Tokens)
            event->unsubscribe(token);
        PlaneWorld::TearDown();
    }

    // Counts the tutorial's notifications, and writes each into m_Order.
    void listen() {
        auto count = [this](engine::Event<>& i_Event, int& o_Count, const char* i_Name) {
            m_Tokens.emplace_back(&i_Event, i_Event.subscribe([this, &o_Count, i_Name] {
                ++o_Count;
                m_Order.push_back(std::string(i_Name) +
                                  (HUDManager::Instance().IsFuelMeterOpen() ? "+meter" : ""));
            }));
        };
        count(HUDManager::OnSlowDownTutorial, m_SlowDowns, "slow");
        count(HUDManager::OnIncreaseSpeedTutorial, m_SpeedUps, "speed");
        count(HUDManager::OnRefuelingTutorialComplete, m_FreezeEnds, "thaw");
    }

    // The started level's plane in free flight at i_Target (the speed reaches it in one step);
    // returns the moment of the lift-off.
    double liftOff(float i_Target = 40.0f) {
        const double at = now();
        m_Plane->PlaneLiftOff();
        m_Plane->PlaneSpeed(i_Target);
        frame();
        return at;
    }
    static double now() { return engine::Time::timeAsDouble(); }
    void runUntil(double i_Time) {
        while (now() < i_Time - 1e-9)
            frame();
    }
    void touch() { m_Tutorial->StopTutorial(); }
    void land() {
        m_Plane->OpenPlaneLandingGears();
        m_Plane->PlaneLanded();
        frame();
    }
    Level& level() { return *LevelController::Instance().CurrentLevel(); }

    Tutorial* m_Tutorial = nullptr;
    int m_SlowDowns = 0;
    int m_SpeedUps = 0;
    int m_FreezeEnds = 0;
    std::vector<std::string> m_Order;
    std::vector<std::pair<engine::Event<>*, engine::Event<>::Token>> m_Tokens;
};

TEST_F(TutorialTest, TheStartHintShowsOnLevelsOneToThreeWithItsPointersOnTheLeversMiddle) {
    for (auto [level, hint] : {std::pair{1, true}, {2, true}, {3, true}, {4, false}}) {
        SCOPED_TRACE(level);
        launchOnLevel(level);
        EXPECT_FALSE(shows(m_Tutorial->m_TutorialStart));
        startLevel();
        EXPECT_EQ(shows(m_Tutorial->m_TutorialStart), hint);
        EXPECT_EQ(m_Tutorial->ShowingHint(), hint ? Tutorial::k_StartHint : "");
        for (const auto& pointer : m_Tutorial->m_TutorialHandlePoint) {
            const engine::Vec3 at = pointer->transform().position();
            if (!hint) {
                EXPECT_EQ(at, engine::Vec3(-500.0f, -500.0f, 0.0f));
                continue;
            }
            EXPECT_EQ(at, HUDManager::Instance().GetHandleCenterPosition());
            // The lever's middle: halfway between the grip's pixels at the bottom (818) and the
            // top (610), counted from the bottom of the 960-pixel window.
            EXPECT_NEAR(at.x, 441.0f, 1.0f);
            EXPECT_NEAR(at.y, 960.0f - 714.0f, 1.0f);
        }
        // Nothing else on the levels above the first.
        m_Plane->PlaneLiftOff();
        runUntil(now() + 1.5);
        EXPECT_EQ(shows(m_Tutorial->m_TutorialFlying), level == 1);
    }
}

TEST_F(TutorialTest, AboveLevelOneAStopHidesTheStartHintAndLeavesScheduledCallsAlone) {
    for (auto [level, keeps] : {std::pair{1, false}, {2, true}, {3, true}}) {
        SCOPED_TRACE(level);
        launchOnLevel(level);
        startLevel();
        m_Tutorial->OpenTutorialWithWait(5.0f);
        ASSERT_TRUE(m_Tutorial->isInvoking(Tutorial::k_OpenTutorialInvoke));
        touch();
        EXPECT_FALSE(shows(m_Tutorial->m_TutorialStart));
        EXPECT_EQ(m_Tutorial->isInvoking(Tutorial::k_OpenTutorialInvoke), keeps);
    }
}

TEST_F(TutorialTest, TheSteeringHintOpensOneSecondAfterLiftOffAndSlowsThePlaneToACrawl) {
    launchOnLevel(1);
    listen();
    startLevel();
    touch(); // the lever drag that hides the start hint
    const double liftOff = this->liftOff();
    runUntil(liftOff + 0.98);
    EXPECT_FALSE(shows(m_Tutorial->m_TutorialFlying));
    EXPECT_EQ(m_SlowDowns, 0);
    runUntil(liftOff + 1.0);
    EXPECT_TRUE(shows(m_Tutorial->m_TutorialFlying));
    EXPECT_EQ(m_Tutorial->ShowingHint(), Tutorial::k_FlyingHint);
    EXPECT_EQ(m_SlowDowns, 1);
    EXPECT_TRUE(m_Plane->OnFlyingTutorial());
    // 40 down to 5 at 50 per second takes 0.7 s.
    runUntil(liftOff + 1.0 + 0.8);
    EXPECT_EQ(m_Plane->CurrentPlaneSpeed(), PlaneMovement::k_TutorialCrawlSpeed);
    touch();
    EXPECT_FALSE(shows(m_Tutorial->m_TutorialFlying));
    EXPECT_TRUE(m_Tutorial->FlyingTutorialIsDone());
    EXPECT_EQ(m_SpeedUps, 1);
    EXPECT_FALSE(m_Plane->OnFlyingTutorial());
    EXPECT_FALSE(m_Tutorial->isInvoking(Tutorial::k_StopTutorialInvoke));
}

TEST_F(TutorialTest, ATouchBeforeTheSteeringHintCancelsItYetFinishesIt) {
    launchOnLevel(1);
    listen();
    startLevel();
    const double liftOff = this->liftOff();
    runUntil(liftOff + 0.5);
    touch();
    EXPECT_TRUE(m_Tutorial->FlyingTutorialIsDone());
    EXPECT_EQ(m_SpeedUps, 1);
    runUntil(liftOff + 3.0);
    EXPECT_FALSE(shows(m_Tutorial->m_TutorialFlying));
    EXPECT_EQ(m_SlowDowns, 0);
    EXPECT_NEAR(m_Plane->CurrentPlaneSpeed(), 40.0f, 0.01f);
}

TEST_F(TutorialTest, AFingerDownAsTheSteeringHintOpensKeepsThePlaneAtSpeed) {
    launchOnLevel(1);
    listen();
    startLevel();
    const double liftOff = this->liftOff();
    QuarrixSDKSlim::InputManager::Instance().InputDown();
    runUntil(liftOff + 1.0);
    ASSERT_TRUE(shows(m_Tutorial->m_TutorialFlying));
    EXPECT_EQ(m_SlowDowns, 0);
    EXPECT_FALSE(m_Plane->OnFlyingTutorial());
    runUntil(liftOff + 2.0);
    EXPECT_NEAR(m_Plane->CurrentPlaneSpeed(), 40.0f, 0.01f);
    // The next touch still finishes it.
    touch();
    EXPECT_TRUE(m_Tutorial->FlyingTutorialIsDone());
    EXPECT_FALSE(shows(m_Tutorial->m_TutorialFlying));
}

TEST_F(TutorialTest, TheSteeringAndBrakingHintsCloseThemselvesAfterTheirDurations) {
    const GamePlayVariablesEditor defaults;
    ASSERT_EQ(defaults.FlyingTutorialDuration, 8.0f);
    ASSERT_EQ(defaults.LandedTutorialDuration, 8.0f);
    struct Case {
        bool landed;
        float flying;
        float braking;
    };
    for (Case c :
         {Case{false, 8.0f, 8.0f}, Case{false, 5.0f, 3.0f}, Case{true, 8.0f, 8.0f}, Case{true, 5.0f, 3.0f}}) {
        SCOPED_TRACE(std::string(c.landed ? "braking " : "steering ") + std::to_string(c.flying) + "/" +
                     std::to_string(c.braking));
        m_Config.GamePlay.FlyingTutorialDuration = c.flying;
        m_Config.GamePlay.LandedTutorialDuration = c.braking;
        launchOnLevel(1);
        listen();
        startLevel();
        const double liftOff = this->liftOff(30.0f);
        if (!c.landed) runUntil(liftOff + 1.0);
        if (c.landed) {
            touch(); // no steering hint on the way
            land();
        }
        const Ref<GameObject>& hint = c.landed ? m_Tutorial->m_TutorialLanded : m_Tutorial->m_TutorialFlying;
        ASSERT_TRUE(shows(hint));
        // The steering hint opened in the frame just run, the braking hint at the touch-down
        // before it.
        const double opened = c.landed ? now() - k_Dt : now();
        const float duration = c.landed ? c.braking : c.flying;
        runUntil(opened + duration - 0.02);
        EXPECT_TRUE(shows(hint));
        EXPECT_TRUE(m_Plane->OnFlyingTutorial());
        runUntil(opened + duration);
        EXPECT_FALSE(shows(hint));
        EXPECT_TRUE(c.landed ? m_Tutorial->LandedTutorialIsDone() : m_Tutorial->FlyingTutorialIsDone());
        // The slow-down ends: in flight at once, on the runway once the plane has regained speed.
        frame(40);
        EXPECT_FALSE(m_Plane->OnFlyingTutorial());
    }
}

TEST_F(TutorialTest, AStopClosesTheBrakingLowFuelAndRefuelingHintsInThatOrder) {
    struct Case {
        bool landed;
        std::vector<std::string> order;
    };
    // Braking first, then the two freezes end (the meter still closed), then the meter opens;
    // in flight the unfinished steering hint ends the slow-down last.
    for (const Case& c :
         {Case{true, {"speed", "thaw", "thaw"}}, Case{false, {"thaw", "thaw", "speed+meter"}}}) {
        SCOPED_TRACE(c.landed ? "landed" : "flying");
        launchOnLevel(1);
        startLevel();
        this->liftOff(30.0f);
        if (c.landed) {
            touch();
            land();
        } else {
            HUDManager::OnSlowDownTutorial.raise(); // a slow-down in force, the steering hint not finished
        }
        m_Tutorial->OpenFuelTutorial();
        m_Tutorial->OpenRefuelingTutorial();
        EXPECT_FALSE(HUDManager::Instance().IsFuelMeterOpen()) << "the refuelling hint closes the meter";
        EXPECT_EQ(m_Tutorial->ShowingHint(), Tutorial::k_RefuelingHint);
        m_Order.clear();
        listen();
        touch();
        EXPECT_EQ(m_Order, c.order);
        EXPECT_TRUE(HUDManager::Instance().IsFuelMeterOpen());
        EXPECT_TRUE(m_Tutorial->LowFuelTutorialIsDone());
        EXPECT_EQ(m_Tutorial->LandedTutorialIsDone(), c.landed);
        EXPECT_EQ(m_Tutorial->ShowingHint(), "");
        for (auto& [event, token] : m_Tokens)
            event->unsubscribe(token);
        m_Tokens.clear();
    }
}

TEST_F(TutorialTest, TheLowFuelHintComesBelowThirtyFivePercentInFlightOnLevelOneOnce) {
    // No burn: the gauge reads the fuel the level start put in over the tank size set after it.
    m_Config.GamePlay.FuelDecreaseSpeed = 0.0f;
    m_Config.GamePlay.FuelDecreaseSpeedMinimum = 0.0f;
    struct Case {
        int level;
        float fuel;
        bool landing;
        bool hint;
    };
    for (Case c : {Case{1, 34.0f, false, true}, Case{1, 35.0f, false, false}, Case{1, 34.0f, true, false},
                   Case{2, 34.0f, false, false}}) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.fuel) + (c.landing ? " landing" : ""));
        launchOnLevel(c.level);
        level().m_MaxFuel = c.fuel;
        startLevel();
        this->liftOff(30.0f);
        touch();
        if (c.landing) m_Plane->OpenPlaneLandingGears();
        level().m_MaxFuel = 100.0f;
        frame(2);
        EXPECT_EQ(shows(m_Tutorial->m_TutorialFuel), c.hint);
        EXPECT_EQ(m_Plane->OnRefuelingTutorial(), c.hint) << "the hint holds the plane still";
        if (!c.hint) continue;
        EXPECT_EQ(m_Plane->CurrentPlaneSpeed(), 0.0f);
        touch();
        frame(2);
        EXPECT_FALSE(shows(m_Tutorial->m_TutorialFuel)) << "once per level";
        EXPECT_FALSE(m_Plane->OnRefuelingTutorial());
    }
}

TEST_F(TutorialTest, NoFuelBurnsWhileAHintHoldsThePlane) {
    launchOnLevel(1);
    startLevel();
    this->liftOff(50.0f);
    touch();
    frame();
    m_Tutorial->OpenFuelTutorial();
    frame();
    const float fuel = m_Plane->CurrentFuel();
    frame(50);
    EXPECT_EQ(m_Plane->CurrentFuel(), fuel);
    EXPECT_EQ(m_Body->velocity(), engine::Vec3(0.0f));
    touch();
    frame(50);
    EXPECT_LT(m_Plane->CurrentFuel(), fuel);
}

TEST_F(TutorialTest, AResetClearsTheFourFlagsAndHidesEveryHint) {
    launchOnLevel(1);
    startLevel();
    this->liftOff(30.0f);
    touch();
    m_Tutorial->OpenFuelTutorial();
    touch();
    m_Tutorial->OpenRefuelingTutorial();
    land();
    touch();
    ASSERT_TRUE(m_Tutorial->FlyingTutorialIsDone() && m_Tutorial->LowFuelTutorialIsDone() &&
                m_Tutorial->LandedTutorialIsDone() && m_Tutorial->RefuelingTutorialShown());
    m_Tutorial->OpenTutorial(); // a fresh call in PlaneLanded shows nothing now
    EXPECT_FALSE(shows(m_Tutorial->m_TutorialLanded));
    const std::vector<Ref<GameObject>> hints{m_Tutorial->m_TutorialStart,  m_Tutorial->m_TutorialFlying,
                                             m_Tutorial->m_TutorialLanded, m_Tutorial->m_TutorialLanding,
                                             m_Tutorial->m_TutorialFuel,   m_Tutorial->m_RefuelingTutorial};
    for (const Ref<GameObject>& hint : hints)
        hint->setActive(true);
    loop().ResetGame();
    EXPECT_FALSE(m_Tutorial->FlyingTutorialIsDone());
    EXPECT_FALSE(m_Tutorial->LowFuelTutorialIsDone());
    EXPECT_FALSE(m_Tutorial->LandedTutorialIsDone());
    EXPECT_FALSE(m_Tutorial->RefuelingTutorialShown());
    // The start hint goes with the HUD's stop at the reset, the others with the tutorial's reset.
    for (const Ref<GameObject>& hint : hints)
        EXPECT_FALSE(shows(hint)) << hint->name();
    // And the level shows them again.
    startLevel();
    EXPECT_TRUE(shows(m_Tutorial->m_TutorialStart));
    m_Tutorial->OpenFuelTutorial();
    EXPECT_TRUE(shows(m_Tutorial->m_TutorialFuel));
}

// The start hint comes in the same moment as the level start: the journal gives it to that level
// whether it hears the start before the plane does or after.
TEST_F(TutorialTest, TheJournalNotesEachLevelsHintsOnceInTheOrderTheyFirstShowed) {
    for (bool journalFirst : {true, false}) {
        SCOPED_TRACE(journalFirst ? "journal first" : "journal last");
        setLevel(1);
        // Ahead of the plane in the waking order, or switched on after the world woke.
        if (journalFirst) engine::ExecutionOrder::set<TutorialJournal>(-500);
        TutorialJournal* journal = nullptr;
        launch([&](engine::Scene& s) {
            m_Tutorial = &addTutorial(s);
            GameObject& object = s.createObject("TutorialJournal");
            journal = &object.addComponent<TutorialJournal>();
            if (!journalFirst) object.setActive(false);
        });
        if (!journalFirst) journal->gameObject().setActive(true);
        startLevel();
        this->liftOff(30.0f);
        touch();
        m_Tutorial->OpenRefuelingTutorial();
        touch();
        m_Tutorial->OpenRefuelingTutorial();
        m_Tutorial->OpenFuelTutorial();
        touch();
        loop().ResetGame();
        startLevel();
        ASSERT_EQ(journal->Levels().size(), 2u);
        EXPECT_EQ(journal->Levels()[0].level, 1);
        EXPECT_EQ(journal->Levels()[0].hints, (std::vector<std::string>{"Start", "Refueling", "Fuel"}));
        EXPECT_EQ(journal->Levels()[1].hints, std::vector<std::string>{"Start"});
    }
}

// The tanker's world: level 1, the tutorial on the HUD, a tanker a given distance ahead of the
// plane, the level started. The tanker asks in its physics step, before it moves.
class RefuelingHintTest : public FuelAndCrashWorld {
  protected:
    void launchWithTanker(float i_Ahead) {
        engine::PlayerPrefs::setInt("HighScoreLevel", 1);
        launch([this, i_Ahead](engine::Scene& s) {
            m_Tanker = &buildTanker(s, nullptr, k_PlaneStart + engine::Vec3(0.0f, 0.0f, i_Ahead));
            m_Tutorial = &addTutorial(s);
        });
        loop().StartGame();
    }
    bool hint() const { return shows(m_Tutorial->m_RefuelingTutorial); }
    // The plane i_Behind the tanker, off the ground, for one step.
    void approach(float i_Behind) {
        planeObject().transform().setPosition(m_Tanker->transform().position() -
                                              engine::Vec3(0.0f, 0.0f, i_Behind));
        if (m_Plane->CurrentPlaneState() == ePlaneState::PlaneStart) m_Plane->PlaneLiftOff();
        frame();
    }

    FuelPlaneMovement* m_Tanker = nullptr;
    Tutorial* m_Tutorial = nullptr;
};

TEST_F(RefuelingHintTest, TheTankerAsksWithinNinetyUnitsOncePerLevelOnceThePlaneIsUp) {
    for (auto [ahead, asks] : {std::pair{89.9f, true}, {90.0f, false}, {-89.9f, false}}) {
        SCOPED_TRACE(ahead);
        launchWithTanker(ahead);
        frame(3);
        EXPECT_FALSE(hint()) << "a tanker that waits for the take-off does not ask";
        m_Plane->PlaneLiftOff();
        frame();
        EXPECT_EQ(hint(), asks);
        EXPECT_EQ(m_Tanker->CurrentSpeed(), asks ? 0.0f : m_Config.GamePlay.FuelPlaneMovingSpeed)
            << "the tanker hangs still while its hint shows";
        if (asks) {
            EXPECT_EQ(m_Tutorial->ShowingHint(), Tutorial::k_RefuelingHint);
            m_Tutorial->StopTutorial();
            EXPECT_EQ(m_Tanker->CurrentSpeed(), m_Config.GamePlay.FuelPlaneMovingSpeed);
            approach(40.0f);
            EXPECT_FALSE(hint()) << "a second approach in the same level shows nothing";
            loop().ResetGame();
            loop().StartGame();
            approach(40.0f);
            EXPECT_TRUE(hint()) << "the next level asks again";
        }
        shutdownWorld();
    }
}

TEST_F(RefuelingHintTest, ATankerThatCanNoLongerServeDoesNotAsk) {
    for (const char* why : {"hit", "leaving"}) {
        SCOPED_TRACE(why);
        launchWithTanker(200.0f);
        if (std::string(why) == "hit") {
            GameObject& hitter = scene().createObject("Hitter");
            hitter.transform().setPosition(m_Tanker->transform().position());
            hitter.addComponent<engine::BoxCollider>(engine::Vec3(0.5f));
            hitter.addComponent<engine::Rigidbody>().setIsKinematic(true);
            frame(2);
            ASSERT_TRUE(m_Tanker->IsDone());
            scene().destroy(hitter);
        } else {
            m_Tanker->RefuelingComplete();
        }
        approach(50.0f);
        EXPECT_FALSE(hint());
        EXPECT_FALSE(m_Tutorial->RefuelingTutorialShown());
        shutdownWorld();
    }
}

} // namespace
} // namespace glidepath::testing
