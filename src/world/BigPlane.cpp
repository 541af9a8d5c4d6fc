/*
 * Records the pose on awake, restores it on enable and on each game reset, and in between moves
 * the object forwards one step per physics update while its conditions hold.
 */
#include "world/BigPlane.h"

#include <glm/geometric.hpp>

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "plane/PlaneMovement.h"

namespace glidepath {

void BigPlane::awake() {
    // Position is kept in world space and rotation in local space; OnGameReset must write each
    // back in the same space.
    m_StartPosition = transform().position();
    m_StartLocalRotation = transform().localRotation();
}

void BigPlane::onEnable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.subscribe(this, &BigPlane::OnGameReset);
    OnGameReset();
}

void BigPlane::onDisable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.unsubscribe(this, &BigPlane::OnGameReset);
}

void BigPlane::OnGameReset() {
    transform().setLocalRotation(m_StartLocalRotation);
    transform().setPosition(m_StartPosition);
}

void BigPlane::fixedUpdate() {
    if (GameManager::IsInstanceNull() ||
        GameManager::Instance().GameState != QuarrixSDKSlim::eGameState::Playing)
        return;
    if (PlaneMovement::IsInstanceNull()) return;
    const engine::Vec3 plane = PlaneMovement::Instance().transform().position();
    // At exactly m_MaxDistance it already stands still: with 100, it moves at 99.9 but not at 100.
    if (glm::distance(transform().position(), plane) >= m_MaxDistance) return;
    // No step time is multiplied in, so changing the physics rate changes its pace.
    transform().translate(transform().forward() * m_PlaneSpeed, engine::Space::World);
}

} // namespace glidepath
