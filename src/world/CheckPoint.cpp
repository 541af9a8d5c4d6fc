/*
 * Uses the collider's enabled flag as the one record of whether the ring was passed. Passing it
 * turns the collider off and changes the look; enabling the component or resetting the game turns
 * both back.
 */
#include "world/CheckPoint.h"

#include "core/GameManagerBase.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace glidepath {

void CheckPoint::onEnable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.subscribe(this, &CheckPoint::OnGameReset);
    OnGameReset();
}

void CheckPoint::onDisable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.unsubscribe(this, &CheckPoint::OnGameReset);
}

bool CheckPoint::IsPassed() const {
    // With no collider set, the ring never counts as passed.
    return m_Collider && !m_Collider->enabled();
}

void CheckPoint::onTriggerEnter(engine::Collider& i_Other) {
    // Several parts cross the ring in the same step; the first one lights it.
    if (!i_Other.gameObject().compareTag(k_PartsTag) || IsPassed()) return;
    // From here IsPassed returns true, so parts arriving later in the same step are turned away.
    if (m_Collider) m_Collider->setEnabled(false);
    if (m_Loot) m_Loot->play();
    if (m_Arrows) m_Arrows->setActive(false);
    setRingTexture(1);
}

void CheckPoint::OnGameReset() {
    if (m_Collider) m_Collider->setEnabled(true);
    if (m_Arrows) m_Arrows->setActive(true);
    setRingTexture(0);
}

void CheckPoint::setRingTexture(std::size_t i_Index) {
    // An index without a texture keeps the current one: with a single entry, passing the ring
    // leaves its texture unchanged.
    if (!m_RingMesh || i_Index >= m_RingSprites.size()) return;
    m_RingMesh->instanceMaterial().texture = m_RingSprites[i_Index];
}

} // namespace glidepath
