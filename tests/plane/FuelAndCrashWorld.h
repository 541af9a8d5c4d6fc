#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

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
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenService.h"
#include "plane/PlaneMovement.h"
#include "plane/PlaneParts.h"
#include "plane/PlayerHealth.h"
#include "storage/StorageManager.h"
#include "ui/hud/HUDManager.h"

namespace glidepath::testing {

// A headless world with the game loop, storage, one level with a 100-unit tank, a HUD whose
// fuel-full animation can be watched, and a small plane built like the prefab: a "Player" root
// with its body, box and flight trigger, the model as first child with four "Parts" (the wings
// turned 30 degrees out, the tail pitched up, so every part has its own forward axis), a hidden
// second model with one part, an "Explosion" effect and a smoke trail.
class FuelAndCrashWorld : public ::testing::Test {
  public:
    static constexpr float k_MaxFuel = 100.0f;
    static constexpr float k_Dt = 0.02f;
    inline static const engine::Vec3 k_PlaneStart{0.0f, 50.0f, 0.0f};

    void SetUp() override {
        engine::Time::reset();
        engine::TweenManager::reset();
        engine::Input::reset();
        engine::Physics::resetSettings();
        engine::PlayerPrefs::openInMemory();
        // Above the tutorial levels unless a test says otherwise.
        engine::PlayerPrefs::setInt("HighScoreLevel", 4);
        m_Config.Player.MaxFlyingSpeed = 60.0f;
        m_Config.Player.BoostFlyingSpeed = 90.0f;
        m_Config.Player.LiftOffUpVelocity = 25.0f;
        // Gentle smoothing: in a tanker's zone the plane then holds the tanker's cruise speed.
        m_Config.Player.SpeedChangeDuration = 0.01f;
    }
    void TearDown() override {
        shutdownWorld();
        engine::ExecutionOrder::clear();
        engine::Physics::resetSettings();
        engine::Log::setEnabled(true);
    }
    // Ends the world, so a table of cases can launch a fresh one per case.
    void shutdownWorld() {
        engine::SceneManager::shutdown();
        engine::TweenManager::reset();
        engine::Time::reset();
    }

    // Builds the world (plus whatever i_Extra adds) and runs its first frame.
    void launch(std::function<void(engine::Scene&)> i_Extra = nullptr) {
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
            controller.SetRefs();

            engine::GameObject& hud = s.createObject("HUD");
            HUDManager& hudManager = hud.addComponent<HUDManager>();
            m_FuelFullAnim = &s.createObject("FuelFull", &hud).addComponent<engine::Animator>();
            hudManager.m_FuelFullAnim = *m_FuelFullAnim;

            buildPlane(s);
            if (i_Extra) i_Extra(s);
        });
        engine::SceneManager::loadScene("Flight");
        frame();
    }

    void buildPlane(engine::Scene& s) {
        engine::GameObject& plane = s.createObject("Plane");
        plane.setTag("Player");
        plane.transform().setPosition(k_PlaneStart);
        m_PlaneBody = &plane.addComponent<engine::Rigidbody>();
        m_PlaneBody->setUseGravity(false);
        engine::BoxCollider& box = plane.addComponent<engine::BoxCollider>(engine::Vec3(2.0f, 1.6f, 4.0f),
                                                                           engine::Vec3(0.0f, -0.6f, 0.0f));
        plane.addComponent<engine::SphereCollider>(1.5f).setIsTrigger(true);

        engine::GameObject& model = s.createObject("Model", &plane);
        part(s, model, "Fuselage", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.8f, 0.8f, 3.2f});
        part(s, model, "Wing L", {-1.8f, 0.0f, 0.0f}, {0.0f, -30.0f, 0.0f}, {2.4f, 0.15f, 1.0f});
        part(s, model, "Wing R", {1.8f, 0.0f, 0.0f}, {0.0f, 30.0f, 0.0f}, {2.4f, 0.15f, 1.0f});
        part(s, model, "Tail", {0.0f, 0.6f, -1.9f}, {-15.0f, 0.0f, 0.0f}, {0.2f, 0.8f, 0.6f});
        engine::GameObject& hidden = s.createObject("Model B", &plane);
        part(s, hidden, "Hidden Wing", {0.0f, 0.0f, 0.5f}, {0.0f, 0.0f, 0.0f}, {3.0f, 0.15f, 1.0f});
        hidden.setActive(false);

        engine::GameObject& explosion = s.createObject(PlayerHealth::k_ExplosionChild, &plane);
        m_Explosion = &explosion.addComponent<engine::ParticleSystem>();
        m_Explosion->playOnAwake = false;
        m_Explosion->looping = false;
        m_Explosion->bursts = {{0.0f, 20}};
        m_Trail = &s.createObject("Smoke", &model).addComponent<engine::TrailRenderer>();

        m_Plane = &plane.addComponent<PlaneMovement>();
        m_Plane->m_RigidPlane = *m_PlaneBody;
        m_Plane->m_PlayerCollider = box;
        m_Health = &AddPlaneDamage(plane);
    }

    engine::GameObject& part(engine::Scene& s, engine::GameObject& i_Parent, const std::string& i_Name,
                             const engine::Vec3& i_Position, const engine::Vec3& i_Euler,
                             const engine::Vec3& i_Size) {
        engine::GameObject& object = s.createObject(i_Name, &i_Parent);
        object.setTag("Parts");
        object.transform().setLocalPosition(i_Position);
        object.transform().setLocalEulerAngles(i_Euler);
        object.addComponent<engine::BoxCollider>(i_Size);
        object.addComponent<engine::Rigidbody>().setUseGravity(false);
        return object;
    }

    // A static box; solid unless i_Trigger.
    engine::GameObject& box(const std::string& i_Name, const std::string& i_Tag,
                            const engine::Vec3& i_Position, const engine::Vec3& i_Size,
                            bool i_Trigger = false) {
        engine::GameObject& object = scene().createObject(i_Name);
        object.setTag(i_Tag);
        object.transform().setPosition(i_Position);
        object.addComponent<engine::BoxCollider>(i_Size).setIsTrigger(i_Trigger);
        return object;
    }

    void frame(int i_Count = 1) {
        for (int i = 0; i < i_Count; ++i)
            scene().frame(k_Dt);
    }
    // Frames until the game clock has passed i_Time seconds.
    void runUntil(double i_Time) {
        while (engine::Time::time() < i_Time)
            frame();
    }

    engine::Scene& scene() { return *engine::SceneManager::activeScene(); }
    GameManager& loop() { return GameManager::Instance(); }
    engine::GameObject& planeObject() { return m_Plane->gameObject(); }
    // By name among the plane's parts, attached or thrown off.
    PlaneParts& partNamed(const std::string& i_Name) {
        for (const auto& part : m_Health->m_PlaneParts)
            if (part && part->gameObject().name() == i_Name) return *part;
        throw std::invalid_argument("no part " + i_Name);
    }
    // Level running, plane airborne with this target speed.
    void takeOff(float i_TargetSpeed) {
        loop().StartGame();
        m_Plane->PlaneLiftOff();
        m_Plane->PlaneSpeed(i_TargetSpeed);
    }

    GameConfig m_Config;
    PlaneMovement* m_Plane = nullptr;
    engine::Rigidbody* m_PlaneBody = nullptr;
    PlayerHealth* m_Health = nullptr;
    engine::ParticleSystem* m_Explosion = nullptr;
    engine::TrailRenderer* m_Trail = nullptr;
    engine::Animator* m_FuelFullAnim = nullptr;
};

} // namespace glidepath::testing
