/*
 * Switches a particle system between a fixed slow playback speed and the one recorded in start, as
 * tutorial events arrive. The handlers are connected only while the component is enabled.
 */
#include "world/DustParticle.h"

#include "core/GameManagerBase.h"
#include "engine/render/ParticleSystem.h"
#include "ui/hud/HUDManager.h"

namespace glidepath {

void DustParticle::start() {
    // Has to run before the first slow-down, or the slow speed would be recorded as the normal
    // one.
    if (m_ParticleDust) m_ParticleSpeed = m_ParticleDust->playbackSpeed;
}

void DustParticle::onEnable() {
    HUDManager::OnSlowDownTutorial.subscribe(this, &DustParticle::OnSlowDownTutorial);
    HUDManager::OnIncreaseSpeedTutorial.subscribe(this, &DustParticle::OnIncreaseSpeedTutorial);
    QuarrixSDKSlim::GameManagerBase::OnGameReset.subscribe(this, &DustParticle::OnGameReset);
}

void DustParticle::onDisable() {
    HUDManager::OnSlowDownTutorial.unsubscribe(this, &DustParticle::OnSlowDownTutorial);
    HUDManager::OnIncreaseSpeedTutorial.unsubscribe(this, &DustParticle::OnIncreaseSpeedTutorial);
    QuarrixSDKSlim::GameManagerBase::OnGameReset.unsubscribe(this, &DustParticle::OnGameReset);
}

void DustParticle::OnSlowDownTutorial() {
    // An absolute speed, not a factor, so repeated events don't add up: dust at 2 drops to 0.15
    // and later returns to 2.
    if (m_ParticleDust) m_ParticleDust->playbackSpeed = k_SlowPlaybackSpeed;
}

void DustParticle::OnIncreaseSpeedTutorial() {
    if (m_ParticleDust) m_ParticleDust->playbackSpeed = m_ParticleSpeed;
}

void DustParticle::OnGameReset() {
    // Covers a reset that comes while the dust is still slowed.
    OnIncreaseSpeedTutorial();
}

} // namespace glidepath
