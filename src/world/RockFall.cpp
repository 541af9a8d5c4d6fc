/*
 * Checks the plane's distance each frame, fires one animation trigger, then latches m_IsDone until
 * a reset clears it.
 */
#include "world/RockFall.h"

#include <glm/geometric.hpp>

#include "core/GameManagerBase.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "plane/PlaneMovement.h"

namespace glidepath {

void RockFall::onEnable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.subscribe(this, &RockFall::OnGameReset);
    // Enabling counts as a reset, so rocks that have already fallen can fall again.
    OnGameReset();
}

void RockFall::onDisable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.unsubscribe(this, &RockFall::OnGameReset);
}

void RockFall::OnGameReset() {
    if (m_RockAnim) m_RockAnim->rewind();
    m_IsDone = false;
}

void RockFall::update() {
    if (m_IsDone || PlaneMovement::IsInstanceNull()) return;
    const engine::Vec3 plane = PlaneMovement::Instance().transform().position();
    if (glm::distance(transform().position(), plane) >= m_DetectDistance) return;
    if (m_RockAnim) m_RockAnim->setTrigger(k_FallTrigger);
    // Set even without an animator, which ends the distance checks either way.
    m_IsDone = true;
}

} // namespace glidepath
