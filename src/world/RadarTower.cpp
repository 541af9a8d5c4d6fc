/*
 * Swaps the duration of a Rotator when the HUD raises its tutorial events, keeping the authored
 * value aside so that it can be put back.
 */
#include "world/RadarTower.h"

#include "ui/hud/HUDManager.h"
#include "world/Rotator.h"

namespace glidepath {

void RadarTower::start() {
    recordDuration();
}

// A slow-down that comes before the tower's first frame must not lose the authored pace.
void RadarTower::recordDuration() {
    // Only the first call that finds a rotator records; a later one could store the slow duration
    // as the authored one.
    if (m_HasDuration || !m_Rotator) return;
    m_CurrentDuration = m_Rotator->Duration;
    m_HasDuration = true;
}

void RadarTower::onEnable() {
    HUDManager::OnSlowDownTutorial.subscribe(this, &RadarTower::OnSlowDownTutorial);
    HUDManager::OnIncreaseSpeedTutorial.subscribe(this, &RadarTower::OnIncreaseSpeedTutorial);
}

void RadarTower::onDisable() {
    HUDManager::OnSlowDownTutorial.unsubscribe(this, &RadarTower::OnSlowDownTutorial);
    HUDManager::OnIncreaseSpeedTutorial.unsubscribe(this, &RadarTower::OnIncreaseSpeedTutorial);
}

void RadarTower::OnSlowDownTutorial() {
    if (!m_Rotator) return;
    recordDuration();
    m_Rotator->Duration = k_SlowDownDuration;
    // Rotator reads Duration when it builds its tween, so a spin already running needs a restart
    // to take the new value.
    m_Rotator->RestartAnimation();
}

void RadarTower::OnIncreaseSpeedTutorial() {
    // With nothing recorded, m_CurrentDuration is still 0 and must not reach the rotator.
    if (!m_Rotator || !m_HasDuration) return;
    m_Rotator->Duration = m_CurrentDuration;
    m_Rotator->RestartAnimation();
}

} // namespace glidepath
