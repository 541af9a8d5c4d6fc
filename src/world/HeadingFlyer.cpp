/*
 * Records a pose in awake, restores it on enable and on game reset, and in between steps the
 * object forward from fixedUpdate while the game-state and range checks pass.
 */
#include "world/HeadingFlyer.h"

#include <glm/geometric.hpp>

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "plane/PlaneMovement.h"

namespace glidepath {

void HeadingFlyer::awake() {
    m_StartPosition = transform().position();
    m_StartLocalRotation = transform().localRotation();
}

void HeadingFlyer::onEnable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.subscribe(this, &HeadingFlyer::OnGameReset);
    // Relies on awake having recorded the pose; with the default values the object would jump to
    // the world origin.
    OnGameReset();
}

void HeadingFlyer::onDisable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.unsubscribe(this, &HeadingFlyer::OnGameReset);
}

void HeadingFlyer::OnGameReset() {
    transform().setLocalRotation(m_StartLocalRotation);
    transform().setPosition(m_StartPosition);
}

void HeadingFlyer::fixedUpdate() {
    if (GameManager::IsInstanceNull() ||
        GameManager::Instance().GameState != QuarrixSDKSlim::eGameState::Playing)
        return;
    if (PlaneMovement::IsInstanceNull()) return;
    const engine::Vec3 plane = PlaneMovement::Instance().transform().position();
    // Measured from the current position, so the flyer halts again once the plane is range() or
    // more away.
    if (glm::distance(transform().position(), plane) >= range()) return;
    transform().translate(transform().forward() * speedPerStep(), engine::Space::World);
}

} // namespace glidepath
