#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "core/Level.h"
#include "core/LevelController.h"
#include "core/config/GameConfig.h"
#include "core/eExecutionOrder.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/SceneManager.h"
#include "plane/AccelerationHandle.h"
#include "plane/CameraManager.h"
#include "plane/InputManager.h"
#include "plane/PlaneMovement.h"
#include "scene/HudPrefab.h"
#include "scene/ThrottlePrefab.h"
#include "storage/StorageManager.h"
#include "ui/hud/HUDManager.h"

namespace {

using engine::Vec2;
using glidepath::AccelerationHandle;
using glidepath::ePlaneState;
using glidepath::GameManager;
using glidepath::PlaneMovement;
using QuarrixSDKSlim::InputManager;

// The lever in a camera rig, the plane it drives, the input manager, the game loop and one level,
// on the 540x960 window (drags measured at 320 pixels per inch). MaxFlyingSpeed is 60, so the
// lever's speed range is 18 ... 60 in flight and 0 ... 60 landed, over heights -0.2 ... 0.2.
class ThrottleTest : public ::testing::Test {
  protected:
    static constexpr float k_Max = 60.0f;
    static constexpr float k_Bottom = glidepath::k_ThrottleHandleLimit.x;
    static constexpr float k_Top = glidepath::k_ThrottleHandleLimit.y;
    static constexpr float k_Step = 0.02f;

    void SetUp() override {
        engine::Time::reset();
        engine::Input::reset();
        engine::Physics::resetSettings();
        engine::PlayerPrefs::openInMemory();
        engine::Screen::setSize(540, 960);
        engine::ExecutionOrder::set<InputManager>(QuarrixSDKSlim::eExecutionOrder::InputManager);
        m_Config.Player.MaxFlyingSpeed = k_Max;
        m_Config.Player.LiftOffUpVelocity = 1000.0f; // the plane stays on the runway until told
    }
    void TearDown() override {
        engine::SceneManager::shutdown();
        engine::Input::reset();
        engine::ExecutionOrder::clear();
    }

    // `i_MaxFuel` 0 leaves the tank dry, so the plane runs out of fuel at its first flying step.
    void launch(float i_MaxFuel = 100.0f) {
        engine::SceneManager::registerScene("ThrottleTest", [i_MaxFuel](engine::Scene& s) {
            s.createObject("StorageManager").addComponent<glidepath::StorageManager>();
            s.createObject("GameManager").addComponent<GameManager>();
            s.createObject("InputManager").addComponent<InputManager>();
            engine::GameObject& levels = s.createObject("LevelController");
            glidepath::LevelController& controller = levels.addComponent<glidepath::LevelController>();
            s.createObject("Level 1", &levels).addComponent<glidepath::Level>().m_MaxFuel = i_MaxFuel;
            controller.SetRefs();

            // Far below the camera, out of the way of the grab ray.
            engine::GameObject& plane = s.createObject("Plane");
            plane.transform().setPosition({0.0f, -100.0f, 0.0f});
            PlaneMovement& movement = plane.addComponent<PlaneMovement>();
            movement.m_PlayerCollider =
                engine::Ref<engine::BoxCollider>(plane.addComponent<engine::BoxCollider>());

            engine::GameObject& rig = s.createObject("CameraRig");
            rig.addComponent<glidepath::CameraManager>();
            engine::GameObject& camera = s.createObject("Main Camera", &rig);
            camera.setTag(engine::Camera::kMainCameraTag);
            camera.addComponent<engine::Camera>();
            glidepath::buildThrottleLever(s, camera);
        });
        engine::SceneManager::loadScene("ThrottleTest");
        step();
    }

    engine::Scene& scene() { return *engine::SceneManager::activeScene(); }
    PlaneMovement& plane() { return PlaneMovement::Instance(); }
    AccelerationHandle& lever() { return *glidepath::CameraManager::Instance().Handle(); }
    InputManager& input() { return InputManager::Instance(); }
    float knobHeight() { return lever().m_Handle->transform().localPosition().y; }
    std::string readout() { return lever().m_Text->text; }
    bool highlightShown() { return lever().m_HandleMesh->enabled(); }
    void step(int i_Steps = 1) {
        for (int i = 0; i < i_Steps; ++i)
            scene().frame(k_Step);
    }
    void start() { GameManager::Instance().StartGame(); }
    void fly() {
        start();
        plane().PlaneLiftOff();
    }
    // Touch-down on the finish runway at speed: full throttle, gear down, then the wheels meet it.
    // The roll-out completes only once the plane is slow, so the lever keeps setting the target.
    void land() {
        fly();
        holdAt(k_Top);
        lever().HandleReleased();
        step(20);
        plane().OpenPlaneLandingGears();
        plane().PlaneLanded();
    }
    // The lever's window pixel, where the camera shows the knob.
    Vec2 gripPixel() {
        engine::Camera* camera = engine::Camera::main(scene());
        return Vec2(camera->worldToScreenPoint(lever().m_Handle->transform().position()));
    }
    // The HUD's input area: the pointer lands, then the input manager hears of it.
    void press(Vec2 i_Window) {
        engine::Input::pointerDown(i_Window);
        input().InputDown();
    }
    void release() {
        engine::Input::pointerUp(engine::Input::mousePosition());
        input().InputUp();
    }
    // Holds the lever at a height, so the next step maps it to a speed without moving it.
    void holdAt(float i_Height) {
        lever().HandlePressed();
        lever().m_DragValue = i_Height;
        step();
    }

    glidepath::GameConfig m_Config;
};

TEST_F(ThrottleTest, APressOnTheGripTakesTheLeverAndAPressElsewhereDoesNot) {
    launch();
    // With the lever at the bottom the grip sits where the README says.
    Vec2 grip = gripPixel();
    EXPECT_NEAR(grip.x, 441.0f, 1.0f);
    EXPECT_NEAR(grip.y, 818.0f, 1.0f);

    press(grip);
    EXPECT_TRUE(lever().DraggingHandle());
    EXPECT_TRUE(glidepath::CameraManager::Instance().DraggingHandle());
    release();
    EXPECT_FALSE(lever().DraggingHandle());

    for (Vec2 elsewhere :
         {Vec2{270.0f, 480.0f}, Vec2{grip.x, grip.y - 60.0f}, Vec2{grip.x - 80.0f, grip.y}}) {
        press(elsewhere);
        EXPECT_FALSE(lever().DraggingHandle()) << elsewhere.x << ", " << elsewhere.y;
        release();
    }
}

TEST_F(ThrottleTest, TheLeverHeightMapsToTheTargetSpeedAndTheReadout) {
    struct Case {
        bool landed;
        float height;
        float speed;
        const char* readout;
    };
    // One inch of drag is 0.1 of height: from 0.2 the lever sits 0.0005 (1.5 mph) above the bottom.
    const Case cases[] = {
        {false, k_Bottom, 18.0f, "0 mph"},        {false, k_Top, k_Max, "1200 mph"},
        {false, 0.0f, 39.0f, "600 mph"},          {false, k_Bottom + 0.0005f, 18.0525f, "1 mph"},
        {false, k_Top + 1.0f, k_Max, "1200 mph"}, {false, k_Bottom - 1.0f, 18.0f, "0 mph"},
        {true, k_Bottom, 0.0f, "0 mph"},          {true, k_Top, k_Max, "1200 mph"},
        {true, 0.0f, 30.0f, "600 mph"},
    };
    for (const Case& c : cases) {
        launch();
        if (c.landed)
            land();
        else
            fly();
        holdAt(c.height);
        EXPECT_NEAR(plane().PlaneTargetSpeed(), c.speed, 1e-3f) << c.landed << " " << c.height;
        EXPECT_EQ(readout(), c.readout) << c.landed << " " << c.height;
        EXPECT_FLOAT_EQ(lever().m_DragValue, std::clamp(c.height, k_Bottom, k_Top));
        engine::SceneManager::shutdown();
    }
}

TEST_F(ThrottleTest, DraggingTheGripUpRaisesTheTargetAndTheKnobEasesAfterIt) {
    launch();
    start();
    EXPECT_EQ(readout(), "0 mph");
    EXPECT_FLOAT_EQ(plane().PlaneTargetSpeed(), 0.0f); // untouched until the lever moves

    Vec2 grip = gripPixel();
    press(grip);
    engine::Input::pointerMove({grip.x, grip.y - 320.0f}); // one inch up
    step();
    // 1 inch x 0.02 s x HandleDrag 5 = 0.1 of height: a quarter of the range.
    EXPECT_NEAR(lever().m_DragValue, -0.1f, 1e-5f);
    EXPECT_NEAR(plane().PlaneTargetSpeed(), 28.5f, 1e-3f);
    EXPECT_EQ(readout(), "300 mph");
    // The knob covers a tenth of the way per step.
    EXPECT_NEAR(knobHeight(), -0.19f, 1e-5f);
    step();
    EXPECT_NEAR(knobHeight(), -0.181f, 1e-5f);
    EXPECT_NEAR(lever().m_DragValue, -0.1f, 1e-5f); // a still finger leaves the lever where it is

    // Dragging down brings it back; a release keeps the last target.
    engine::Input::pointerMove({grip.x, grip.y});
    step();
    EXPECT_NEAR(lever().m_DragValue, k_Bottom, 1e-5f);
    EXPECT_NEAR(plane().PlaneTargetSpeed(), 18.0f, 1e-3f);
    release();
    step(5);
    EXPECT_NEAR(plane().PlaneTargetSpeed(), 18.0f, 1e-3f);
}

TEST_F(ThrottleTest, WhileTheFingerHoldsTheLeverThePlaneDoesNotSteer) {
    launch();
    fly();
    holdAt(k_Top); // target 60, above the steering threshold
    lever().HandleReleased();

    // A drag that began on the grip moves only the lever.
    Vec2 grip = gripPixel();
    press(grip);
    engine::Vec3 before = plane().TargetPlane();
    engine::Input::pointerMove({grip.x - 320.0f, grip.y - 320.0f});
    step();
    EXPECT_EQ(plane().TargetPlane(), before);
    release();

    // The same drag elsewhere steers.
    press({270.0f, 400.0f});
    engine::Input::pointerMove({270.0f - 320.0f, 400.0f - 320.0f});
    step();
    EXPECT_NE(plane().TargetPlane(), before);
    EXPECT_FALSE(lever().DraggingHandle());
}

TEST_F(ThrottleTest, AReleasedLeverSinksAtTwoPerSecondOnlyWhenLandedOrOutOfFuel) {
    struct Case {
        const char* name;
        float maxFuel;
        bool landed;
        float low; // the speed at the bottom
        bool sinks;
    };
    for (const Case& c :
         {Case{"flying", 100.0f, false, 18.0f, false}, Case{"out of fuel", 0.0f, false, 18.0f, true},
          Case{"landed", 100.0f, true, 0.0f, true}}) {
        launch(c.maxFuel);
        if (c.landed)
            land();
        else
            fly();
        holdAt(k_Top);
        lever().HandleReleased();
        if (!c.landed) {
            EXPECT_EQ(plane().CurrentPlaneState(),
                      c.maxFuel == 0.0f ? ePlaneState::EmptyFuel : ePlaneState::PlaneFlying);
        }
        step();
        float expected = c.sinks ? k_Top - 2.0f * k_Step : k_Top;
        EXPECT_NEAR(lever().m_DragValue, expected, 1e-5f) << c.name;
        EXPECT_NEAR(plane().PlaneTargetSpeed(), c.low + (k_Max - c.low) * (expected - k_Bottom) / 0.4f, 1e-3f)
            << c.name;
        // Ten steps take it from the top to the bottom, where it stays.
        step(12);
        EXPECT_NEAR(lever().m_DragValue, c.sinks ? k_Bottom : k_Top, 1e-5f) << c.name;
        EXPECT_NEAR(plane().PlaneTargetSpeed(), c.sinks ? c.low : k_Max, 1e-3f) << c.name;
        engine::SceneManager::shutdown();
    }
}

TEST_F(ThrottleTest, OnceTheLandingIsCompleteTheLeverNoLongerSetsTheTarget) {
    // The roll-out brakes by a fifth of the way to the target per step.
    m_Config.Player.PlaneLandedSpeedAnimCurve = QuarrixSDKSlim::AnimationCurve({{0.0f, 0.2f}});
    launch();
    land();
    // The released lever sinks to a stop; once slow enough the plane schedules the completion.
    int steps = 0;
    while (!plane().HasLanded() && steps < 100) {
        step();
        ++steps;
    }
    ASSERT_TRUE(plane().HasLanded());
    EXPECT_FLOAT_EQ(plane().PlaneTargetSpeed(), 0.0f);
    holdAt(k_Top);
    EXPECT_FLOAT_EQ(plane().PlaneTargetSpeed(), 0.0f);
    EXPECT_EQ(readout(), "0 mph");
}

TEST_F(ThrottleTest, ATutorialSlowDownFreezesTheLeverKnobAndHighlight) {
    launch(0.0f);
    fly(); // out of fuel: a released lever would sink
    holdAt(k_Top);
    lever().HandleReleased();
    step(20); // the knob settles near the top
    lever().m_DragValue = k_Top;
    float knob = knobHeight();
    glidepath::HUDManager::OnSlowDownTutorial.raise();
    step(5);
    EXPECT_FLOAT_EQ(lever().m_DragValue, k_Top);
    EXPECT_FLOAT_EQ(knobHeight(), knob);
    EXPECT_FALSE(highlightShown());

    // Held and dragged, it does not move either.
    Vec2 grip = gripPixel();
    press(grip);
    ASSERT_TRUE(lever().DraggingHandle());
    engine::Input::pointerMove({grip.x, grip.y + 320.0f});
    step();
    EXPECT_FLOAT_EQ(lever().m_DragValue, k_Top);
    release();

    glidepath::HUDManager::OnIncreaseSpeedTutorial.raise();
    step();
    EXPECT_NEAR(lever().m_DragValue, k_Top - 2.0f * k_Step, 1e-5f);
}

TEST_F(ThrottleTest, RefuelingPullsTheLeverDownThenLetsItRiseToTheTargetKeepingTheTarget) {
    launch();
    fly();
    holdAt(0.0f); // target 39
    lever().HandleReleased();
    step(60); // the knob settles on its height
    plane().EnterFuelPlane(15.0f);
    ASSERT_TRUE(plane().InRefuelingPlane());

    float knob = knobHeight();
    step();
    EXPECT_NEAR(lever().m_DragValue, -k_Step, 1e-5f); // 1 per second
    // The knob eases at half its factor while refuelling.
    EXPECT_NEAR(knobHeight(), knob + (-k_Step - knob) * 0.05f, 1e-5f);
    EXPECT_NEAR(plane().PlaneTargetSpeed(), 39.0f, 1e-3f);
    // Down to 0.1 above the bottom; the readout follows while the target stays.
    step(20);
    EXPECT_NEAR(lever().m_DragValue, k_Bottom + 0.1f, 1e-5f);
    EXPECT_EQ(readout(), "300 mph");
    EXPECT_NEAR(plane().PlaneTargetSpeed(), 39.0f, 1e-3f);

    // Out of the zone it rises at 1 per second up to the height of the target speed, measured
    // from MinFlyingSpeed (20): Remap(39, 20, 60, -0.2, 0.2) = -0.01.
    plane().ExitFuelPlane();
    ASSERT_FALSE(plane().InRefuelingPlane());
    ASSERT_EQ(plane().CurrentPlaneState(), ePlaneState::Refueling);
    step();
    EXPECT_NEAR(lever().m_DragValue, k_Bottom + 0.1f + k_Step, 1e-5f);
    step(10);
    EXPECT_NEAR(lever().m_DragValue, -0.01f, 1e-5f);
    EXPECT_NEAR(plane().PlaneTargetSpeed(), 39.0f, 1e-3f);
}

TEST_F(ThrottleTest, LoweringTheGearCapsTheLeverOnlyForAPlaneFasterThanTheLandingSpeed) {
    struct Case {
        float height;     // lever before the gear comes down
        int steps;        // of flight, for the speed to build up
        float leverAfter; // height after the gear
        float targetAfter;
        const char* readout;
    };
    // The landing speed 35 stands at height Remap(35, 20, 60, -0.2, 0.2) = -0.05.
    for (const Case& c : {Case{k_Top, 30, -0.05f, 35.0f, "450 mph"},
                          Case{k_Bottom + 0.05f, 30, k_Bottom + 0.05f, 23.25f, "150 mph"}}) {
        launch();
        fly();
        holdAt(c.height);
        lever().HandleReleased();
        step(c.steps);
        bool faster = plane().CurrentPlaneSpeed() > m_Config.Player.TargetLandingSpeed;
        EXPECT_EQ(faster, c.height == k_Top);
        plane().OpenPlaneLandingGears();
        EXPECT_NEAR(lever().m_DragValue, c.leverAfter, 1e-5f);
        EXPECT_NEAR(plane().PlaneTargetSpeed(), c.targetAfter, 1e-3f);
        EXPECT_EQ(readout(), c.readout);
        engine::SceneManager::shutdown();
    }
}

TEST_F(ThrottleTest, TheHighlightShowsOutsidePlayAndAResetSendsTheLeverDown) {
    launch();
    EXPECT_TRUE(highlightShown());
    fly();
    holdAt(k_Top);
    EXPECT_FALSE(highlightShown());
    glidepath::HUDManager::OnSlowDownTutorial.raise();

    GameManager::Instance().ResetGame();
    EXPECT_FLOAT_EQ(lever().m_DragValue, k_Bottom);
    EXPECT_FLOAT_EQ(knobHeight(), k_Bottom);
    EXPECT_EQ(readout(), "0 mph");
    EXPECT_FALSE(lever().m_OnFlyingTutorial);
    step();
    EXPECT_TRUE(highlightShown());
}

TEST_F(ThrottleTest, TheHudInputSurfaceReportsPressesAndReleasesToTheInputManager) {
    launch();
    glidepath::buildHud(scene());
    step(); // lays the surface out
    engine::Input::pointerDown({100.0f, 200.0f});
    EXPECT_TRUE(input().IsInputDown());
    engine::Input::pointerMove({100.0f, 136.0f});
    step();
    EXPECT_NEAR(input().DeltaDrag().y, 64.0f / 320.0f, 1e-6f);
    engine::Input::pointerUp({100.0f, 136.0f});
    EXPECT_FALSE(input().IsInputDown());
}

} // namespace
