#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "analytics/RemoteSettingsManager.h"
#include "core/GameManager.h"
#include "core/Level.h"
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
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "plane/AccelerationHandle.h"
#include "plane/CameraManager.h"
#include "plane/InputManager.h"
#include "plane/PlaneMovement.h"
#include "scene/HudPrefab.h"
#include "scene/ThrottlePrefab.h"
#include "storage/StorageManager.h"
#include "ui/hud/HUDManager.h"

namespace glidepath::testing {

// A headless 540x960 world around the HUD as the game builds it: the game loop and storage, one
// level whose tank size a test picks, the input manager, a bare plane far below the camera, and a
// camera rig with its main camera, the throttle lever and "HandlePos". One frame is one physics
// step of 0.02 s.
class HudWorld : public ::testing::Test {
  public:
    static constexpr double k_Dt = 0.02;

    void SetUp() override {
        engine::Time::reset();
        engine::TweenManager::reset();
        engine::Input::reset();
        engine::Physics::resetSettings();
        engine::PlayerPrefs::openInMemory();
        engine::Screen::setSize(540, 960);
        setLevel(2);
    }
    void TearDown() override {
        engine::SceneManager::shutdown();
        engine::TweenManager::reset();
        engine::ExecutionOrder::clear();
        engine::Physics::resetSettings();
        engine::Time::reset();
        engine::Input::reset();
        engine::Log::setEnabled(true);
    }

    // The plane fills its tank to `i_MaxFuel` on its first frame.
    void launch(float i_MaxFuel = 100.0f) {
        engine::ExecutionOrder::set<QuarrixSDKSlim::InputManager>(
            QuarrixSDKSlim::eExecutionOrder::InputManager);
        engine::ExecutionOrder::set<CameraManager>(QuarrixSDKSlim::eExecutionOrder::CameraManager);
        engine::SceneManager::registerScene("Hud", [this, i_MaxFuel](engine::Scene& s) {
            s.addService<engine::TweenService>();
            engine::GameObject& root = s.createObject("Managers");
            Managers& registry = root.addComponent<Managers>();
            s.createObject("StorageManager", &root).addComponent<StorageManager>();
            s.createObject("RemoteSettingsManager", &root)
                .addComponent<QuarrixSDKSlim::RemoteSettingsManager>();
            s.createObject("GameManager", &root).addComponent<GameManager>();
            registry.Reset();

            engine::GameObject& levels = s.createObject("LevelController");
            LevelController& controller = levels.addComponent<LevelController>();
            m_Level = &s.createObject("Level", &levels).addComponent<Level>();
            m_Level->m_MaxFuel = i_MaxFuel;
            controller.SetRefs();

            s.createObject("InputManager").addComponent<QuarrixSDKSlim::InputManager>();
            // Far below the camera, out of the way of the lever's grab ray.
            engine::GameObject& plane = s.createObject("Plane");
            plane.transform().setPosition({0.0f, -100.0f, 0.0f});
            m_Plane = &plane.addComponent<PlaneMovement>();
            m_Plane->m_PlayerCollider =
                engine::Ref<engine::BoxCollider>(plane.addComponent<engine::BoxCollider>());

            engine::GameObject& rig = s.createObject("Camera Rig");
            CameraManager& manager = rig.addComponent<CameraManager>();
            engine::GameObject& camera = s.createObject("Main Camera", &rig);
            camera.setTag(engine::Camera::kMainCameraTag);
            m_Camera = &camera.addComponent<engine::Camera>();
            manager.m_MainCamera = *m_Camera;
            AccelerationHandle& lever = buildThrottleLever(s, camera);
            manager.m_AccelerationHandle = lever;
            engine::GameObject& handlePos =
                s.createObject(CameraManager::k_HandlePosName, &lever.gameObject());
            handlePos.transform().setLocalPosition({0.0f, 0.05f, 0.0f});
            manager.HandlePos = handlePos;

            m_Hud = &buildHud(s);
        });
        engine::SceneManager::loadScene("Hud");
        frame();
    }

    engine::Scene& scene() { return *engine::SceneManager::activeScene(); }
    HUDManager& hud() { return *m_Hud; }
    GameManager& loop() { return GameManager::Instance(); }
    QuarrixSDKSlim::InputManager& input() { return QuarrixSDKSlim::InputManager::Instance(); }
    void setLevel(int i_Level) { engine::PlayerPrefs::setInt("HighScoreLevel", i_Level); }

    void frame(int i_Count = 1) {
        for (int i = 0; i < i_Count; ++i) {
            scene().frame(k_Dt);
            engine::Input::endFrame();
        }
    }
    void wait(double i_Seconds) { frame(int(std::ceil(i_Seconds / k_Dt - 1e-6))); }
    void startLevel() {
        loop().StartGame();
        frame();
    }

    // A new tank size for the fuel already in it: the gauge reads fuel / i_MaxFuel from the next
    // frame on, while the plane stands and burns nothing.
    void setMaxFuel(float i_MaxFuel) { m_Level->m_MaxFuel = i_MaxFuel; }
    float barFill(int i_Bar) { return hud().m_FuelBars[std::size_t(i_Bar)]->fillAmount(); }
    float alpha() { return hud().m_CanvasGroup->alpha(); }
    float localX(const engine::Ref<engine::GameObject>& i_Object) {
        return i_Object->transform().localPosition().x;
    }

    GameConfig m_Config;
    HUDManager* m_Hud = nullptr;
    PlaneMovement* m_Plane = nullptr;
    Level* m_Level = nullptr;
    engine::Camera* m_Camera = nullptr;
};

} // namespace glidepath::testing
