#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../plane/PlaneWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/SceneManager.h"
#include "scene/LevelBuildContext.h"

namespace glidepath::testing {

// The plane tests' flight world for the hazards: the plane carries its always-on "Player" trigger
// sphere, and hazards are built below the shown level, which the level controller hides and shows
// again on every game reset. One frame is one physics step.
class ObstaclesWorld : public PlaneWorld {
  public:
    static constexpr float k_PlaneSphereRadius = 1.3f;

    void launchWorld() {
        launch();
        m_Plane->gameObject().addComponent<engine::SphereCollider>(k_PlaneSphereRadius).setIsTrigger(true);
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
    // The plane stands still on the ground phases, so tests place it where they need it.
    void placePlane(const engine::Vec3& i_Position) { m_Plane->transform().setPosition(i_Position); }
    void setState(QuarrixSDKSlim::eGameState i_State) { loop().GameState = i_State; }
};

} // namespace glidepath::testing
