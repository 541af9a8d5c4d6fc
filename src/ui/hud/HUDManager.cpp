#include "ui/hud/HUDManager.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tweens.h"
#include "storage/StorageManager.h"

namespace glidepath {

void HUDManager::slide(const engine::Ref<engine::GameObject>& i_Panel, float i_X, float i_Duration) const {
    if (i_Panel) engine::tween::moveLocalX(i_Panel->transform(), i_X, i_Duration);
}

void HUDManager::OpenMeter() {
    m_IsMeterOpen = true;
    slide(m_MeterPanel, k_MeterOpenX, k_SlideDuration);
    m_IsFuelMeterOpen = false;
    slide(m_FuelPanel, k_FuelClosedX, k_SlideDuration);
}

void HUDManager::CloseMeter() {
    m_IsMeterOpen = false;
    slide(m_MeterPanel, k_MeterClosedX, k_SlideDuration);
}

void HUDManager::OpenFuelMeter() {
    m_IsFuelMeterOpen = true;
    slide(m_FuelPanel, k_FuelOpenX, k_SlideDuration);
}

void HUDManager::CloseFuelMeter() {
    m_IsFuelMeterOpen = false;
    slide(m_FuelPanel, k_FuelClosedX, k_SlideDuration);
}

void HUDManager::ResetFuelMeter() {
    m_FuelMeterFill = 1.0f;
}

void HUDManager::IncreaseFuel() {
    ResetFuelMeter();
}

void HUDManager::FuelFull() {
    if (m_FuelFullAnim) m_FuelFullAnim->setTrigger(k_FuelFullTrigger);
}

void HUDManager::OpenChassisView() {
    bool playing = !GameManager::IsInstanceNull() &&
                   GameManager::Instance().GameState == QuarrixSDKSlim::eGameState::Playing;
    int level = StorageManager::IsInstanceNull() ? 0 : StorageManager::Instance().CurrentLevel();
    if (!playing || level == 1 || !m_ChassisView) return;
    m_ChassisView->setActive(true);
    slide(m_ChassisView, 0.0f, m_SpeedChassis);
}

void HUDManager::CloseChassisView() {
    if (!m_ChassisView) return;
    m_ChassisView->setActive(false);
    slide(m_ChassisView, k_ChassisClosedX, m_SpeedChassis);
}

bool HUDManager::IsChassisViewOpen() const {
    return m_ChassisView && m_ChassisView->activeSelf();
}

void HUDManager::ShowRefuelingTutorial() {
    OnRefuelingTutorialShow.raise();
}

void HUDManager::FuelTutorialComplete() {
    OnRefuelingTutorialComplete.raise();
}

void HUDManager::BillCollected(int i_Amount) {
    if (StorageManager::IsInstanceNull()) return;
    StorageManager& storage = StorageManager::Instance();
    storage.CoinsAmount(storage.CoinsAmount() + i_Amount);
}

} // namespace glidepath
