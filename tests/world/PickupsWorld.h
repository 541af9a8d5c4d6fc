#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../plane/PlaneWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/SceneManager.h"
#include "scene/LevelBuildContext.h"

namespace glidepath::testing {

// Every haptic the level objects play, with its flags.
class RecordingHaptics : public engine::Behaviour, public QuarrixSDKSlim::IHapticManager {
  public:
    struct Played {
        QuarrixSDKSlim::HapticTypes type;
        bool fallback;
        bool legacy;
    };
    void PlayHaptic(QuarrixSDKSlim::HapticTypes i_Type, bool i_Fallback, bool i_Legacy) override {
        played.push_back({i_Type, i_Fallback, i_Legacy});
    }
    std::vector<Played> played;
};

// The flight world of the plane tests with what the level world needs on top: the plane carries
// an always-on "Player" trigger sphere (its box is off in flight), and the level objects under
// test go below the shown level, which the level controller hides and shows again on every game
// reset. Probes are kinematic "tagged" bodies that tests move into volumes.
class PickupsWorld : public PlaneWorld {
  public:
    static constexpr float k_PlaneSphereRadius = 1.3f;

    void SetUp() override {
        PlaneWorld::SetUp();
        m_Config.HUD.IsUseCollectables = false;
        m_Config.Haptics.ZoneHaptic = QuarrixSDKSlim::HapticTypes::HeavyImpact;
        m_Config.Haptics.PortalHaptic = QuarrixSDKSlim::HapticTypes::Success;
    }

    void launchWorld() {
        launch([](engine::Scene&) {});
        m_Plane->gameObject().addComponent<engine::SphereCollider>(k_PlaneSphereRadius).setIsTrigger(true);
        m_Haptics = &Managers::Instance().gameObject().addComponent<RecordingHaptics>();
        Managers::Instance().HapticManager = *m_Haptics;
        frame();
    }

    // Ends the world and its stored progress, so a table of cases can launch a fresh one per case.
    void shutdownWorld() {
        engine::SceneManager::shutdown();
        engine::TweenManager::reset();
        engine::Time::reset();
        engine::PlayerPrefs::openInMemory();
        engine::PlayerPrefs::setInt("HighScoreLevel", 4);
    }

    engine::Scene& scene() { return *engine::SceneManager::activeScene(); }
    engine::GameObject& level() { return LevelController::Instance().CurrentLevel()->gameObject(); }
    LevelBuildContext context() {
        LevelBuildContext c;
        c.plane = m_Plane->gameObject();
        c.planePosition = m_Plane->transform().position();
        return c;
    }

    // A kinematic body at i_Position with i_Colliders spheres of radius 0.5 (all on its object).
    engine::GameObject& probe(const std::string& i_Tag, const engine::Vec3& i_Position, int i_Colliders = 1) {
        engine::GameObject& object = scene().createObject("Probe " + i_Tag);
        object.setTag(i_Tag);
        object.transform().setPosition(i_Position);
        engine::Rigidbody& body = object.addComponent<engine::Rigidbody>();
        body.setIsKinematic(true);
        body.setUseGravity(false);
        for (int i = 0; i < i_Colliders; ++i)
            object.addComponent<engine::SphereCollider>(
                0.5f, engine::Vec3(0.3f * static_cast<float>(i), 0.0f, 0.0f));
        return object;
    }

    // What pickups paid: the coins themselves fly to the counter and land later.
    int coins() { return HUDManager::Instance().CoinsAwarded(); }
    // How often a haptic of this type played, with no plain-vibration fallback and legacy
    // vibration allowed.
    int haptics(QuarrixSDKSlim::HapticTypes i_Type) const {
        int n = 0;
        for (const RecordingHaptics::Played& p : m_Haptics->played)
            n += p.type == i_Type && !p.fallback && p.legacy;
        return n;
    }

    RecordingHaptics* m_Haptics = nullptr;
};

} // namespace glidepath::testing
