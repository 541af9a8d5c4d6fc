/*
 * Remembers where a meteor began, returns it there on enable and on game reset, and moves it along
 * its forward direction one physics step at a time.
 */
#include "world/Meteor.h"

#include <glm/geometric.hpp>

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "plane/PlaneMovement.h"

namespace glidepath {

void Meteor::awake() {
    m_StartPosition = transform().position();
    // The rotation is kept relative to the parent while the position is in world space, so
    // OnGameReset has to use the matching setters.
    m_StartLocalRotation = transform().localRotation();
}

void Meteor::onEnable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.subscribe(this, &Meteor::OnGameReset);
    OnGameReset();
}

void Meteor::onDisable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.unsubscribe(this, &Meteor::OnGameReset);
}

void Meteor::OnGameReset() {
    transform().setLocalRotation(m_StartLocalRotation);
    transform().setPosition(m_StartPosition);
}

void Meteor::fixedUpdate() {
    if (GameManager::IsInstanceNull() ||
        GameManager::Instance().GameState != QuarrixSDKSlim::eGameState::Playing)
        return;
    if (PlaneMovement::IsInstanceNull()) return;
    const engine::Vec3 plane = PlaneMovement::Instance().transform().position();
    // The limit itself is out of range: with m_MaxDistance 100, a plane at 100 leaves the meteor
    // still and one at 99 lets it move.
    if (glm::distance(transform().position(), plane) >= m_MaxDistance) return;
    transform().translate(transform().forward() * m_Speed, engine::Space::World);
}

} // namespace glidepath
