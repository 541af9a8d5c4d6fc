/*
 * Holds a rocket at its launch pose and moves it forward on physics steps. awake records the pose
 * and OnGameReset restores it, on enable as well as on a game reset. fixedUpdate first matches the
 * rocket's visibility to the game state, then checks the distance to the plane.
 */
#include "world/Rocket.h"

#include <glm/geometric.hpp>

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "plane/PlaneMovement.h"

namespace glidepath {

namespace {

// A null manager counts as not playing, and testing for it first keeps Instance() from being
// called without one.
bool playing() {
    return !GameManager::IsInstanceNull() &&
           GameManager::Instance().GameState == QuarrixSDKSlim::eGameState::Playing;
}

} // namespace

void Rocket::awake() {
    m_StartPosition = transform().position();
    m_StartRotation = transform().rotation();
}

void Rocket::onEnable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.subscribe(this, &Rocket::OnGameReset);
    OnGameReset();
}

void Rocket::onDisable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.unsubscribe(this, &Rocket::OnGameReset);
}

// Hidden at once when not in play, so a reset level never shows a rocket for the frames before
// its next physics step.
void Rocket::OnGameReset() {
    transform().setPosition(m_StartPosition);
    transform().setRotation(m_StartRotation);
    if (!playing()) show(false);
}

void Rocket::show(bool i_Show) {
    // Runs on every physics step, so setActive is called only when the state really changes.
    if (m_Rocket && m_Rocket->activeSelf() != i_Show) m_Rocket->setActive(i_Show);
}

void Rocket::fixedUpdate() {
    if (!playing()) {
        show(false);
        return;
    }
    // Comes before the plane and distance checks, so a rocket still waiting to fire is visible.
    show(true);
    if (PlaneMovement::IsInstanceNull()) return;
    const engine::Vec3 plane = PlaneMovement::Instance().transform().position();
    if (glm::distance(transform().position(), plane) >= m_MaxFireDistance) return;
    transform().translate(transform().forward() * m_Speed, engine::Space::World);
}

} // namespace glidepath
