/*
 * Gives each flight test a scene it can build, step and inspect. SetUp clears the engine's shared
 * state and fills m_Config; the test may then change the config or the stored level before launch
 * registers the scene, loads it and runs one frame. From there startLevel or flyAt brings the game
 * into play, and frame moves it on. While the scene is built, the fixture keeps raw pointers to
 * the parts of the rig and the plane, and tests drive and read the game through them. TearDown
 * shuts the scene down and clears the shared state again.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "analytics/RemoteSettingsManager.h"
#include "core/GameManager.h"
#include "core/LevelController.h"
#include "core/Managers.h"
#include "core/config/GameConfig.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenService.h"
#include "plane/AccelerationHandle.h"
#include "plane/CameraManager.h"
#include "plane/InputManager.h"
#include "plane/PlaneMovement.h"
#include "plane/PlaneWheels.h"
#include "storage/StorageManager.h"
#include "ui/hud/HUDManager.h"

namespace glidepath::testing {

// A headless world for the flight code: the game loop, storage, one level with a 100-unit tank,
// the input manager, a camera rig holding a throttle lever, the HUD, and a bare plane (a
// "Player" root with its body, its box and PlaneMovement, a wheel set, one boost effect, the
// height line and label) high above an empty world. One frame is one physics step.
class PlaneWorld : public ::testing::Test {
  public:
    // With a tank of 100, units of fuel read directly as percent: 35 units left is 35%.
    static constexpr float k_MaxFuel = 100.0f;
    // Fifty frames make one second of game time, so frame(40) covers 0.8 s.
    static constexpr double k_Dt = 0.02;
    static constexpr float k_MaxSpeed = 60.0f;
    // Being inline, the constant can sit in a header that several test sources include.
    inline static const engine::Vec3 k_PlaneStart{0.0f, 100.0f, 0.0f};

    void SetUp() override {
        engine::Time::reset();
        engine::TweenManager::reset();
        engine::Input::reset();
        engine::Physics::resetSettings();
        // Opened before the level is stored, since that write goes into this store.
        engine::PlayerPrefs::openInMemory();
        // Past the tutorial levels unless a test says otherwise.
        engine::PlayerPrefs::setInt("HighScoreLevel", 4);
        m_Config.Player.MaxFlyingSpeed = k_MaxSpeed;
        m_Config.Player.BoostFlyingSpeed = 90.0f;
        // On the runway until a test lifts off; speed equals the target after one step.
        m_Config.Player.LiftOffUpVelocity = 1000.0f;
        m_Config.Player.SpeedChangeDuration = 1.0f;
        m_Config.Player.SpeedChangeDurationLanding = 1.0f;
        // The curve value is the share of the way to the target covered per step once landed. At
        // 1, a plane rolling at 60 with target 0 stops in one step; at 0.2 it would drop to 48
        // first.
        m_Config.Player.PlaneLandedSpeedAnimCurve = QuarrixSDKSlim::AnimationCurve({{0.0f, 1.0f}});
    }
    void TearDown() override {
        // The scene goes first, so its objects are gone before the tweens, execution order and
        // physics settings they ran with are cleared.
        engine::SceneManager::shutdown();
        engine::TweenManager::reset();
        engine::ExecutionOrder::clear();
        engine::Physics::resetSettings();
        engine::Time::reset();
        // Turned on whatever the test did, so a test that silences the log does not silence the
        // next one.
        engine::Log::setEnabled(true);
    }

    void launch(std::function<void(engine::Scene&)> i_Extra = nullptr) {
        // The orders are set before the scene loads because they decide which components wake
        // first.
        engine::ExecutionOrder::set<QuarrixSDKSlim::InputManager>(
            QuarrixSDKSlim::eExecutionOrder::InputManager);
        engine::ExecutionOrder::set<CameraManager>(QuarrixSDKSlim::eExecutionOrder::CameraManager);
        // The builder holds its own copy of i_Extra. Anything i_Extra captured by reference must
        // live until the scene is built, which happens before launch returns.
        engine::SceneManager::registerScene("Flight", [this, i_Extra](engine::Scene& s) {
            s.addService<engine::TweenService>();
            engine::GameObject& root = s.createObject("Managers");
            auto& registry = root.addComponent<Managers>();
            s.createObject("StorageManager", &root).addComponent<StorageManager>();
            s.createObject("RemoteSettingsManager", &root)
                .addComponent<QuarrixSDKSlim::RemoteSettingsManager>();
            s.createObject("GameManager", &root).addComponent<GameManager>();
            registry.Reset();

            engine::GameObject& levels = s.createObject("LevelController");
            LevelController& controller = levels.addComponent<LevelController>();
            s.createObject("Level", &levels).addComponent<Level>().m_MaxFuel = k_MaxFuel;
            // Comes after the Level child has been added under the controller.
            controller.SetRefs();

            s.createObject("InputManager").addComponent<QuarrixSDKSlim::InputManager>();
            s.createObject("HUD").addComponent<HUDManager>();
            buildRig(s);
            buildPlane(s);
            // Runs last, so the extra code can already use m_Camera, m_Plane and the other
            // pointers, yet still before the first frame.
            if (i_Extra) i_Extra(s);
        });
        engine::SceneManager::loadScene("Flight");
        frame();
    }

    void buildRig(engine::Scene& s) {
        engine::GameObject& rig = s.createObject("Camera Rig");
        m_Camera = &rig.addComponent<CameraManager>();
        engine::GameObject& lever = s.createObject("Lever", &rig);
        m_Handle = &lever.addComponent<AccelerationHandle>();
        // Heights run from 0 to 1 here, not -0.2 to 0.2 as on the throttle prefab. A landing speed
        // of 35 between 20 and 60 therefore stands at 15 / 40 = 0.375.
        m_Handle->m_HandleLimit = {0.0f, 1.0f};
        m_Handle->m_Handle = s.createObject("Knob", &lever);
        // The lever's own behaviour is tested with it; here it only answers DraggingHandle and
        // takes the landing cap, so the tests set the target speed themselves.
        m_Handle->setEnabled(false);
    }

    void buildPlane(engine::Scene& s) {
        engine::GameObject& plane = s.createObject("Plane");
        plane.setTag("Player");
        plane.setLayer(8);
        plane.transform().setPosition(k_PlaneStart);
        m_Body = &plane.addComponent<engine::Rigidbody>();
        // Without gravity and with rotation frozen, the physics step neither pulls the plane down
        // nor spins it on contact.
        m_Body->setUseGravity(false);
        m_Body->setConstraints(engine::kFreezeRotation);
        m_Box = &plane.addComponent<engine::BoxCollider>(engine::Vec3(1.0f));
        engine::GameObject& model = s.createObject("Model", &plane);
        (void)model;
        engine::GameObject& wheels = s.createObject("Wheels", &plane);
        m_Wheels = &wheels.addComponent<PlaneWheels>();
        m_Boost = &s.createObject("Boost", &plane).addComponent<engine::ParticleSystem>();
        m_Boost->playOnAwake = false;
        engine::LineRenderer& line =
            s.createObject("Height Line", &plane).addComponent<engine::LineRenderer>();
        // Created without a parent, unlike the height line, so it does not move along with the
        // plane.
        engine::GameObject& label = s.createObject("Height Label");
        m_Label = &label.addComponent<engine::TextLabel3D>();

        // Its references are filled in below, before launch runs the first frame.
        m_Plane = &plane.addComponent<PlaneMovement>();
        m_Plane->m_RigidPlane = *m_Body;
        m_Plane->m_PlayerCollider = *m_Box;
        m_Plane->m_PlaneWheels = *m_Wheels;
        m_Plane->m_BoostParticle = {*m_Boost};
        m_Plane->m_LineRenderer = line;
        m_Plane->m_LandingTextObject = label;
        m_Plane->m_LandingText = *m_Label;
        // Clears bit 8 (1u << 8 = 256), the layer given to the plane above, so its own box is not
        // detected. Change both places together.
        m_Plane->m_DetectLayer = engine::Physics::kDefaultRaycastLayers & ~(1u << 8);
        m_Line = &line;
    }

    // Needs a launched scene. Input is closed after the scene's frame, so a press made before the
    // call is still seen by that frame.
    void frame(int i_Count = 1) {
        for (int i = 0; i < i_Count; ++i) {
            engine::SceneManager::activeScene()->frame(k_Dt);
            engine::Input::endFrame();
        }
    }
    void startLevel() {
        GameManager::Instance().StartGame();
        frame();
    }
    // Playing and in free flight, with the lever standing for i_Target.
    void flyAt(float i_Target) {
        startLevel();
        // Called directly, because the LiftOffUpVelocity of 1000 keeps the plane from leaving the
        // runway by itself.
        m_Plane->PlaneLiftOff();
        m_Plane->PlaneSpeed(i_Target);
        frame();
    }
    // Replaces the 4 stored by SetUp; levels 1 to 3 bring the start hint.
    void setLevel(int i_Level) { engine::PlayerPrefs::setInt("HighScoreLevel", i_Level); }

    GameManager& loop() { return GameManager::Instance(); }
    float pitch() const { return signedPitch(m_Plane->transform().eulerAngles().x); }
    // Maps 0 to 360 degrees onto -180 to 180, so 350 becomes -10 while exactly 180 stays 180.
    static float signedPitch(float i_Degrees) { return i_Degrees > 180.0f ? i_Degrees - 360.0f : i_Degrees; }

    // A fixture member, so it outlives the scene, which TearDown has already shut down.
    GameConfig m_Config;
    // This and the pointers below are null until launch, are not owned here, and are replaced by
    // each new launch.
    PlaneMovement* m_Plane = nullptr;
    engine::Rigidbody* m_Body = nullptr;
    engine::BoxCollider* m_Box = nullptr;
    PlaneWheels* m_Wheels = nullptr;
    engine::ParticleSystem* m_Boost = nullptr;
    engine::LineRenderer* m_Line = nullptr;
    engine::TextLabel3D* m_Label = nullptr;
    CameraManager* m_Camera = nullptr;
    AccelerationHandle* m_Handle = nullptr;
};

} // namespace glidepath::testing
