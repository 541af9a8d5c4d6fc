/*
 * Checks the parts of the plane that are for show: exhaust, yoke, dashboard, exchangeable models
 * and propellers. The first two fixtures add the part under test to the world that PlaneWorld
 * launches, while the last builds its own managers and level and takes the plane from buildPlane.
 * A test puts the plane or the game loop into some state, runs frames so that the components
 * react, and reads the result from particle lifetimes, transforms or active flags. Pointers and
 * models belong to the latest launch, so a test that needs a clean state launches again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlaneWorld.h"
#include "core/config/AdsMediation.h"
#include "core/eExecutionOrder.h"
#include "engine/render/Screen.h"
#include "plane/DashboardScaling.h"
#include "plane/JetBurner.h"
#include "plane/PlaneTheme.h"
#include "plane/Propeller.h"
#include "plane/SteeringWheel.h"
#include "scene/PlanePrefab.h"
#include "world/AnimatorBase.h"
#include "world/Rotator.h"

namespace glidepath::testing {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

// ---- The exhaust, the yoke and the dashboard, on the bare flight world's plane ----

class CosmeticsTest : public PlaneWorld {
  protected:
    // The plane carries a JetBurner over one afterburner; the rig a dashboard with a yoke whose
    // authored yaw is 25 degrees.
    void launchWithCockpit() {
        // The callback runs when the plane and the camera already exist, since it hangs the flame,
        // the burner and the dashboard on them.
        launch([this](engine::Scene& s) {
            m_Flame = &s.createObject("Flame", &m_Plane->gameObject()).addComponent<engine::ParticleSystem>();
            m_Burner = &m_Plane->gameObject().addComponent<JetBurner>();
            m_Burner->m_AfterBurner = {*m_Flame};
            GameObject& dashboard = s.createObject("Dashboard", &m_Camera->gameObject());
            dashboard.transform().setLocalPosition({0.0f, -0.9f, 1.7f});
            GameObject& yoke = s.createObject("Yoke", &dashboard);
            yoke.transform().setLocalEulerAngles({0.0f, 25.0f, 0.0f});
            m_Wheel = &dashboard.addComponent<SteeringWheel>();
            m_Wheel->m_SteeringPivot = yoke;
            // The two limits differ so that swapped axes would show: half a deflection is 10
            // degrees in pitch but 20 in roll.
            m_Wheel->m_LimitUpDown = 20.0f;
            m_Wheel->m_LimitSides = 40.0f;
        });
    }
    float lifetime() const { return m_Flame->startLifetime.max; }

    engine::ParticleSystem* m_Flame = nullptr;
    JetBurner* m_Burner = nullptr;
    SteeringWheel* m_Wheel = nullptr;
};

TEST_F(CosmeticsTest, TheExhaustGrowsWithSpeedFromTheMinimumInFlightAndFromStandstillOnTheGround) {
    const float max = k_MaxSpeed;
    struct Case {
        const char* name;
        float speed;
        float expected;
    };
    // In flight it vanishes at MinFlyingSpeed (20) and lives 30 s at MaxFlyingSpeed (60).
    for (Case c : {Case{"min", 20.0f, 0.0f}, Case{"half", 40.0f, 15.0f}, Case{"max", max, 30.0f},
                   Case{"below", 10.0f, 0.0f}}) {
        SCOPED_TRACE(c.name);
        launchWithCockpit();
        flyAt(c.speed);
        frame();
        ASSERT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneFlying);
        ASSERT_EQ(m_Plane->CurrentPlaneSpeed(), c.speed);
        // The lifetime is 30 x (v - 20) / (60 - 20): a speed of 40 gives 15. At 10 the formula
        // would give -7.5, which is held at 0. The minimum and maximum of the particle range are
        // set alike, so the flame has one length.
        EXPECT_FLOAT_EQ(m_Burner->LifeTime(), c.expected);
        EXPECT_FLOAT_EQ(lifetime(), c.expected);
        EXPECT_FLOAT_EQ(m_Flame->startLifetime.min, c.expected);
        EXPECT_EQ(m_Burner->m_TargetMinSpeed, m_Config.Player.MinFlyingSpeed);
    }
    // A boost outgrows the full-speed flame: from 90, less the step's decay, (v - 20) / 40 x 30.
    launchWithCockpit();
    flyAt(max);
    m_Plane->ApplyBoost();
    frame();
    ASSERT_TRUE(m_Plane->IsBoosting());
    // The share is not capped at 1: even at 85 the lifetime would be 48.75 s. The decay makes the
    // exact speed awkward to predict, so the next check computes from the current one.
    EXPECT_GT(m_Plane->CurrentPlaneSpeed(), 85.0f);
    EXPECT_FLOAT_EQ(lifetime(), (m_Plane->CurrentPlaneSpeed() - 20.0f) / 40.0f * 30.0f);
}

TEST_F(CosmeticsTest, RefuelingAndRollingOutTheExhaustVanishesOnlyAtAStandstill) {
    launchWithCockpit();
    flyAt(40.0f);
    m_Plane->EnterFuelPlane(25.0f);
    frame();
    ASSERT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::Refueling);
    // While refueling the scale starts at 0 instead of 20, so the lifetime is half the speed: 40
    // would give 20 s, where the flight scale gives 15. The same scale holds after landing, where
    // 30 gives 15 s instead of 7.5.
    EXPECT_EQ(m_Burner->m_TargetMinSpeed, 0.0f);
    EXPECT_FLOAT_EQ(lifetime(), m_Plane->CurrentPlaneSpeed() / k_MaxSpeed * 30.0f);
    EXPECT_GT(lifetime(), 10.0f);

    launchWithCockpit();
    flyAt(30.0f);
    m_Plane->OpenPlaneLandingGears();
    m_Plane->PlaneLanded();
    frame();
    ASSERT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneLanded);
    EXPECT_FLOAT_EQ(lifetime(), 15.0f) << "30 of 60 from a standstill";
    m_Plane->PlaneSpeed(0.0f);
    frame(3);
    ASSERT_EQ(m_Plane->CurrentPlaneSpeed(), 0.0f);
    EXPECT_EQ(lifetime(), 0.0f);
}

TEST_F(CosmeticsTest, TheExhaustIsOffWithADryTankOrOutsidePlay) {
    launchWithCockpit();
    EXPECT_EQ(lifetime(), 0.0f) << "before the level starts";
    // A tank that runs dry at once: the plane still flies on at 40.
    LevelController::Instance().CurrentLevel()->m_MaxFuel = 0.01f;
    // The tank size is changed between launch and the start of the flight, so that the level
    // begins with the tiny tank.
    flyAt(40.0f);
    frame(2);
    ASSERT_EQ(m_Plane->CurrentFuel(), 0.0f);
    // A speed above 30 would give more than 7.5 s in flight, so the zero below comes from the dry
    // tank and not from a slow plane.
    ASSERT_GT(m_Plane->CurrentPlaneSpeed(), 30.0f);
    EXPECT_EQ(lifetime(), 0.0f);

    for (const char* how : {"paused", "failed"}) {
        SCOPED_TRACE(how);
        launchWithCockpit();
        flyAt(40.0f);
        frame();
        // The flame has to burn first, or the zero after the pause or failure would prove nothing.
        ASSERT_FLOAT_EQ(lifetime(), 15.0f);
        if (std::string(how) == "paused")
            loop().PauseGame();
        else
            loop().GameOver(true);
        frame();
        EXPECT_EQ(lifetime(), 0.0f);
    }
}

TEST_F(CosmeticsTest, TheYokeFollowsPitchAndRollWithinItsLimitsAndKeepsItsYaw) {
    launchWithCockpit();
    struct Case {
        float angle;
        float share; // of the yoke's limit
    };
    // a = 30: readings between 180 and 300 hold at -60; nose-down readings are not limited.
    const Case cases[] = {{0.0f, 0.0f},    {30.0f, 0.5f}, {330.0f, -0.5f}, {200.0f, -1.0f},
                          {300.0f, -1.0f}, {60.0f, 1.0f}, {90.0f, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // An angle above 180 reads as negative, and the share is that angle divided by twice the
        // limit. 330 becomes -30, and -30 / 60 = -0.5; 200 becomes -160, is held at -60 and gives
        // -1; 90 / 60 stays at 1.5. Passing one angle for both axes checks them together.
        const engine::Vec2 yoke = m_Wheel->YokeAngles(c.angle, c.angle, 30.0f);
        EXPECT_NEAR(yoke.x, c.share * 20.0f, 1e-4f);
        EXPECT_NEAR(yoke.y, c.share * 40.0f, 1e-4f);
    }
    // The limit comes from the configuration: with 20, a 30-degree pitch is three quarters.
    EXPECT_NEAR(m_Wheel->YokeAngles(30.0f, 0.0f, 20.0f).x, 15.0f, 1e-4f);

    // Every frame, from the plane's world attitude.
    ASSERT_EQ(m_Config.Player.MaxDirectionalLimit, 30.0f);
    // Pitch 30 gives half of 20, so 10. Roll 330 is -30 and gives half of -40, so -20, which Euler
    // angles report as 340. The plane's yaw of 70 must not reach the yoke, which keeps its 25.
    m_Plane->transform().setEulerAngles({30.0f, 70.0f, 330.0f});
    frame();
    const Vec3 pivot = m_Wheel->m_SteeringPivot->transform().localEulerAngles();
    EXPECT_NEAR(pivot.x, 10.0f, 1e-2f);
    EXPECT_NEAR(pivot.y, 25.0f, 1e-2f);
    EXPECT_NEAR(pivot.z, 360.0f - 20.0f, 1e-2f);
    // The limit is read again in each frame, so a change takes effect while running: 30 / (2 x 15)
    // = 1, the full 20 degrees.
    m_Config.Player.MaxDirectionalLimit = 15.0f;
    frame();
    EXPECT_NEAR(m_Wheel->m_SteeringPivot->transform().localEulerAngles().x, 20.0f, 1e-2f);
}

// Shortest 960 pixels at y -0.7 and scale 0.9, tallest 1920 at y -0.8 and scale 1.
class DashboardTest : public PlaneWorld {
  protected:
    // The dashboard joins the running world, so its first frame comes after the banner switch.
    void launchWithDashboard(bool i_Banners, int i_Height) {
        engine::Screen::setSize(540, i_Height);
        launch();
        m_Config.AdsMediation.IsBannerEnabled(i_Banners);
        GameObject& dashboard = engine::SceneManager::activeScene()->createObject("Dashboard");
        dashboard.transform().setLocalPosition({0.2f, -0.9f, 1.7f});
        m_Dashboard = &dashboard.addComponent<DashboardScaling>();
        // The heights and targets have to be in place before the frame at the end, because the
        // first frame does the fitting and later ones do not repeat it.
        m_Dashboard->m_MinYRes = 960;
        m_Dashboard->m_MaxYRes = 1920;
        m_Dashboard->m_ControlPanelMinY = -0.7f;
        m_Dashboard->m_ControlPanelMaxY = -0.8f;
        m_Dashboard->m_ControlPanelScaleMin = 0.9f;
        m_Dashboard->m_ControlPanelScaleMax = 1.0f;
        frame();
    }
    void TearDown() override {
        // The screen size is shared by the tests, so it goes back to its usual value here.
        engine::Screen::setSize(540, 960);
        PlaneWorld::TearDown();
    }
    Vec3 position() const { return m_Dashboard->transform().localPosition(); }
    float scale() const { return m_Dashboard->transform().localScale().x; }

    DashboardScaling* m_Dashboard = nullptr;
};

TEST_F(DashboardTest, WithBannersTheScreenHeightPlacesTheDashboardOnItsFirstFrame) {
    struct Case {
        int height;
        float y;
        float scale;
    };
    // The share is (height - 960) / 960, held between 0 and 1. 1440 gives 0.5, so y is halfway
    // between -0.7 and -0.8 and the scale is 0.95; 600 and 2500 fall on the ends.
    for (Case c : {Case{960, -0.7f, 0.9f}, Case{600, -0.7f, 0.9f}, Case{1920, -0.8f, 1.0f},
                   Case{2500, -0.8f, 1.0f}, Case{1440, -0.75f, 0.95f}}) {
        SCOPED_TRACE(c.height);
        launchWithDashboard(true, c.height);
        EXPECT_NEAR(position().y, c.y, 1e-5f);
        EXPECT_NEAR(scale(), c.scale, 1e-5f);
        EXPECT_EQ(m_Dashboard->transform().localScale(), Vec3(scale()));
        EXPECT_EQ(position().x, 0.2f);
        EXPECT_EQ(position().z, 1.7f);
        // Only the first frame places it.
        engine::Screen::setSize(540, c.height == 960 ? 1920 : 960);
        // For the 1920 case the screen is now 960 high, and a second fit would move y from -0.8 to
        // -0.7.
        frame(3);
        EXPECT_NEAR(position().y, c.y, 1e-5f);
    }
}

TEST_F(DashboardTest, WithoutBannersOrWithoutTwoHeightsTheDashboardKeepsItsPlace) {
    launchWithDashboard(false, 1440);
    EXPECT_EQ(position(), Vec3(0.2f, -0.9f, 1.7f));
    EXPECT_EQ(scale(), 1.0f);

    launchWithDashboard(true, 1440);
    m_Dashboard->transform().setLocalPosition({0.2f, -0.9f, 1.7f});
    m_Dashboard->transform().setLocalScale(Vec3(1.0f));
    // The launch has already fitted the dashboard to y -0.75, so its place was put back first.
    // With both heights at 960 there is no range to blend over, as the share would be 480 / 0, and
    // Fit has to leave the transform alone.
    m_Dashboard->m_MaxYRes = m_Dashboard->m_MinYRes;
    EXPECT_FALSE(m_Dashboard->HasResolutionRange());
    m_Dashboard->Fit(1440);
    EXPECT_EQ(position(), Vec3(0.2f, -0.9f, 1.7f));
    EXPECT_EQ(scale(), 1.0f);
}

// ---- The plane's models, on the plane as the game builds it ----

class PlaneModelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::reset();
        engine::TweenManager::reset();
        engine::Input::reset();
        engine::Physics::resetSettings();
        engine::PlayerPrefs::openInMemory();
        // Written after openInMemory, so the value goes into the store in memory that the scene
        // will read.
        engine::PlayerPrefs::setInt("HighScoreLevel", 4);
        m_Config.Player.MaxFlyingSpeed = 60.0f;
    }
    void TearDown() override {
        engine::SceneManager::shutdown();
        engine::TweenManager::reset();
        engine::ExecutionOrder::clear();
        engine::Physics::resetSettings();
        engine::Time::reset();
        engine::Log::setEnabled(true);
    }
    void launch() {
        // The order for the whole AnimatorBase family is set before the scene exists, so that the
        // animators created with the plane fall under it.
        engine::ExecutionOrder::setFamily<AnimatorBase>(QuarrixSDKSlim::eExecutionOrder::Animator);
        engine::SceneManager::registerScene("Models", [this](engine::Scene& s) {
            s.addService<engine::TweenService>();
            GameObject& root = s.createObject("Managers");
            auto& registry = root.addComponent<Managers>();
            s.createObject("StorageManager", &root).addComponent<StorageManager>();
            s.createObject("RemoteSettingsManager", &root)
                .addComponent<QuarrixSDKSlim::RemoteSettingsManager>();
            s.createObject("GameManager", &root).addComponent<GameManager>();
            // The registry is reset once its managers hang below it, and SetRefs likewise follows
            // the creation of the level. The plane is built last, when the objects it may look up
            // are there.
            registry.Reset();
            GameObject& levels = s.createObject("LevelController");
            LevelController& controller = levels.addComponent<LevelController>();
            s.createObject("Level", &levels).addComponent<Level>().m_MaxFuel = 100.0f;
            controller.SetRefs();
            s.createObject("InputManager").addComponent<QuarrixSDKSlim::InputManager>();
            s.createObject("HUD").addComponent<HUDManager>();
            m_Plane = &buildPlane(s, Vec3(0.0f, 100.0f, 0.0f));
        });
        engine::SceneManager::loadScene("Models");
        frame();
    }
    void frame(int i_Count = 1) {
        for (int i = 0; i < i_Count; ++i)
            engine::SceneManager::activeScene()->frame(0.02);
    }
    PlaneTheme& theme() { return *m_Plane->m_PlaneTheme; }
    GameObject& model(int i_Number) { return *theme().m_AllPlanes[std::size_t(i_Number)]; }
    // Lists the models by their own active flag. Comparing the whole list also catches a second
    // model left on by mistake, which a check of the expected one would miss.
    std::vector<int> shown() {
        std::vector<int> on;
        for (std::size_t i = 0; i < theme().m_AllPlanes.size(); ++i)
            if (theme().m_AllPlanes[i]->activeSelf()) on.push_back(int(i));
        return on;
    }
    // The search includes inactive objects, since the propellers of hidden models are examined as
    // well. There has to be one, as the result is dereferenced.
    Propeller& propeller(int i_Number) { return *model(i_Number).getComponentInChildren<Propeller>(true); }
    Rotator& spinner(int i_Number) { return *propeller(i_Number).m_Rotater; }
    // Whether the propeller turns over a few frames.
    bool turns(int i_Number) {
        // Asking this question moves the world on by two frames, 0.04 s, so it also gives pending
        // changes time to act. Less than one degree counts as standing still.
        const engine::Quat before = spinner(i_Number).transform().localRotation();
        frame(2);
        return engine::angleBetween(before, spinner(i_Number).transform().localRotation()) > 1.0f;
    }
    GameManager& loop() { return GameManager::Instance(); }

    GameConfig m_Config;
    PlaneMovement* m_Plane = nullptr;
};

// The sizes of a model's breakable pieces, sorted: its shape in numbers.
std::vector<float> silhouette(const GameObject& i_Model) {
    std::vector<float> sizes;
    for (const engine::BoxCollider* box : i_Model.getComponentsInChildren<engine::BoxCollider>(true)) {
        const Vec3 size = box->size();
        // Packs the three sides into one number: a box of 2 by 1 by 3 becomes 2000 + 10 + 3 =
        // 2013. Sorting afterwards makes the result independent of the order of the children.
        sizes.push_back(size.x * 1000.0f + size.y * 10.0f + size.z);
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

TEST_F(PlaneModelsTest, EveryModelIsItsOwnShapeWithAChassisAnchorAfterburnersAndAPropeller) {
    launch();
    ASSERT_GE(theme().m_AllPlanes.size(), 3u);
    // The two lists run in parallel: entry i of one belongs to entry i of the other, so their
    // lengths must match.
    ASSERT_EQ(theme().m_PlaneChasses.size(), theme().m_AllPlanes.size());
    EXPECT_EQ(shown(), std::vector<int>{0});
    std::vector<std::vector<float>> shapes;
    for (int i = 0; i < int(theme().m_AllPlanes.size()); ++i) {
        SCOPED_TRACE(i);
        GameObject& m = model(i);
        EXPECT_EQ(theme().m_PlaneChasses[std::size_t(i)].get(), m.findChild("Chassis"));
        const JetBurner* burner = m.getComponent<JetBurner>();
        ASSERT_NE(burner, nullptr);
        ASSERT_FALSE(burner->m_AfterBurner.empty());
        // A flame has to hang below its own model, so that it disappears when that model is
        // hidden.
        for (const auto& flame : burner->m_AfterBurner)
            EXPECT_TRUE(flame && flame->transform().isChildOf(m.transform()));
        ASSERT_NE(m.getComponentInChildren<Propeller>(true), nullptr);
        EXPECT_TRUE(propeller(i).m_Rotater);
        int parts = 0;
        for (const engine::Transform* child : m.transform().children())
            parts += child->gameObject().compareTag("Parts") ? 1 : 0;
        EXPECT_GE(parts, 6);
        shapes.push_back(silhouette(m));
    }
    for (std::size_t a = 0; a < shapes.size(); ++a)
        for (std::size_t b = a + 1; b < shapes.size(); ++b)
            EXPECT_NE(shapes[a], shapes[b]) << a << " and " << b;
}

TEST_F(PlaneModelsTest, EachBoostShowsTheNextModelWrappingAfterTheLastAndAResetShowsTheFirst) {
    launch();
    const int count = int(theme().m_AllPlanes.size());
    // With three models the steps show 1, 2 and then 0, so the last pass checks the wrap.
    for (int step = 1; step <= count; ++step) {
        m_Plane->ChangeTheme();
        const int expected = step % count;
        EXPECT_EQ(theme().CurrentPlaneNumber(), expected);
        EXPECT_EQ(shown(), std::vector<int>{expected});
        EXPECT_EQ(m_Plane->PlaneChasses().get(), model(expected).findChild("Chassis"));
    }
    // After the full round model 0 is showing, so two more changes move away from it; otherwise
    // the reset could pass by doing nothing.
    m_Plane->ChangeTheme();
    m_Plane->ChangeTheme();
    loop().ResetGame();
    EXPECT_EQ(theme().CurrentPlaneNumber(), 0);
    EXPECT_EQ(shown(), std::vector<int>{0});
}

TEST_F(PlaneModelsTest, ResetPlanesShowsAModelButOnlyZeroMovesTheCountAndNonsenseChangesNothing) {
    launch();
    m_Plane->ChangeTheme();
    // The shown model and the count now differ: model 2 is visible while the count stays at 1.
    theme().ResetPlanes(2);
    EXPECT_EQ(shown(), std::vector<int>{2});
    EXPECT_EQ(theme().CurrentPlaneNumber(), 1);
    for (int bad : {-1, 3, 99}) {
        theme().ResetPlanes(bad);
        EXPECT_EQ(shown(), std::vector<int>{2}) << bad;
        EXPECT_EQ(theme().CurrentPlaneNumber(), 1) << bad;
    }
    // The next change goes on from the count, 1 to 2. Starting from the visible model 2 would have
    // wrapped to 0.
    m_Plane->ChangeTheme();
    EXPECT_EQ(theme().CurrentPlaneNumber(), 2);
    theme().ResetPlanes(0);
    EXPECT_EQ(theme().CurrentPlaneNumber(), 0);

    // Without models nothing happens, and there is no chassis anchor.
    PlaneTheme& empty = engine::SceneManager::activeScene()->createObject("Empty").addComponent<PlaneTheme>();
    // An empty list has no next model, and wrapping by its size would divide by zero, so the
    // switch must return without counting.
    empty.SwitchPlane();
    empty.ResetPlanes(0);
    EXPECT_EQ(empty.CurrentPlaneNumber(), 0);
    EXPECT_FALSE(empty.GetPlaneChasses());
}

TEST_F(PlaneModelsTest, APropellerStopsOnAFinalFailureAndSpinsAgainWhenTheResetShowsModelZero) {
    // The reset's re-showing of model 0 restarts the propeller after the game loop has swept the
    // tweens and the animators have heard the reset, whichever heard it first: the animator that
    // subscribed before the plane (as the scene starts), and one that subscribed after it (shown
    // again by a boost).
    for (int boosts : {0, 3}) {
        // Three boosts go once round the three models, so both cases continue with model 0
        // showing; the assertion below guards this if a model is added.
        SCOPED_TRACE(boosts);
        launch();
        loop().StartGame();
        for (int i = 0; i < boosts; ++i)
            m_Plane->ChangeTheme();
        ASSERT_EQ(theme().CurrentPlaneNumber(), 0);
        EXPECT_TRUE(spinner(0).IsPlaying());
        EXPECT_TRUE(turns(0));
        loop().GameOver(true);
        EXPECT_FALSE(spinner(0).IsPlaying());
        EXPECT_FALSE(turns(0));
        loop().ResetGame();
        EXPECT_TRUE(spinner(0).IsPlaying());
        EXPECT_TRUE(turns(0));
        // After three boosts model 1 has been shown and hidden again, so this also checks that
        // hiding a model stops its propeller.
        EXPECT_FALSE(spinner(1).IsPlaying()) << "a hidden model's propeller rests";
    }
}

TEST_F(PlaneModelsTest, APropellerSpinsThroughAFailureWithReviveAndRestartsOnRequest) {
    launch();
    loop().StartGame();
    // A failure that can still be continued leaves the propeller spinning, unlike GameOver(true)
    // further down, which stops it for good until something restarts it.
    loop().LevelFailed();
    EXPECT_TRUE(spinner(0).IsPlaying());
    EXPECT_TRUE(turns(0));
    loop().LevelContinue();
    EXPECT_TRUE(turns(0));
    loop().GameOver(true);
    ASSERT_FALSE(turns(0));
    // Restarts the propeller without a reset of the game; the assertion before it makes sure that
    // the turning comes from this call.
    propeller(0).startPropeller();
    EXPECT_TRUE(turns(0));
}

} // namespace
} // namespace glidepath::testing
