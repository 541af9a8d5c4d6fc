/*
 * Eases the rig toward its target once per physics step and drives the colour and bloom effects on
 * the main camera. start() stores the pose that a game reset restores. FlashBloom() and
 * ChangedTheme() each write strong bloom values and raise a flag; easeBloom() reads the two flags
 * on every physics step to decide which values to pull back. Without a camera or its effect, the
 * saturation and bloom writes are skipped.
 */
#include "plane/CameraManager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/PostEffects.h"
#include "plane/AccelerationHandle.h"

namespace glidepath {

void CameraManager::OnAwakeEvent() {
    if (!m_MainCamera) m_MainCamera = gameObject().getComponentInChildren<engine::Camera>(true);
    if (!m_AccelerationHandle)
        m_AccelerationHandle = gameObject().getComponentInChildren<AccelerationHandle>(true);
}

void CameraManager::onEnable() {
    GameManager::OnGameReset.subscribe(this, &CameraManager::onGameReset);
}

void CameraManager::onDisable() {
    Singleton<CameraManager>::onDisable();
    GameManager::OnGameReset.unsubscribe(this, &CameraManager::onGameReset);
}

void CameraManager::start() {
    m_InitialPosition = transform().position();
    m_InitialRotation = transform().eulerAngles();
}

void CameraManager::onGameReset() {
    // Bloom is left alone here: a flash or theme change in progress runs on through a reset.
    transform().setPositionAndRotation(m_InitialPosition, engine::fromEuler(m_InitialRotation));
    m_IsShaking = false;
    CloseChassisCam();
}

void CameraManager::fixedUpdate() {
    // Comes before the target check, so the bloom also eases on a rig with nothing to follow.
    easeBloom();
    if (!m_Target) return;
    float dt = engine::Time::fixedDeltaTime();
    engine::Transform& target = m_Target->transform();
    engine::Transform& rig = transform();
    rig.setPosition(engine::lerp(rig.position(), target.position(), engine::clamp01(m_MoveSpeed * dt)));
    // World up is used rather than the target's, so the rig does not bank with it.
    rig.setRotation(
        engine::nlerp(rig.rotation(), engine::lookRotation(target.forward(), engine::kUp), m_TurnSpeed * dt));
}

engine::Camera* CameraManager::MainCamera() const {
    return m_MainCamera.get();
}

AccelerationHandle* CameraManager::Handle() const {
    return m_AccelerationHandle.get();
}

bool CameraManager::DraggingHandle() const {
    return m_AccelerationHandle && m_AccelerationHandle->DraggingHandle();
}

engine::SaturationEffect* CameraManager::saturationEffect() const {
    return m_MainCamera ? m_MainCamera->gameObject().getComponent<engine::SaturationEffect>() : nullptr;
}

void CameraManager::UpdateSaturation(float i_Speed, float i_MaxSpeed) {
    engine::SaturationEffect* effect = saturationEffect();
    if (!effect) return;
    // The cap matters above full speed: with a maximum of 100, a speed of 50 gives 0.4, while 120
    // would give 0.96 and is held at 0.8.
    effect->saturation =
        std::min(engine::remap(i_Speed, 0.0f, i_MaxSpeed, 0.0f, k_MaxSaturation), k_MaxSaturation);
}

float CameraManager::Saturation() const {
    engine::SaturationEffect* effect = saturationEffect();
    return effect ? effect->saturation : 1.0f;
}

// A theme change's bloom eases back to normal in full, a pickup's flash in its intensity only.
void CameraManager::easeBloom() {
    engine::BloomEffect* bloom = bloomEffect();
    if (!bloom || (!m_IsChangingTheme && !m_FlashBloom)) return;
    float t = m_BloomEffectSpeed * engine::Time::fixedDeltaTime();
    bloom->intensity = engine::lerp(bloom->intensity, m_BloomIntensity, t);
    if (!m_IsChangingTheme) return;
    // The cast drops the fraction, so the count falls faster than the other values: with t at
    // 0.04, 4 toward 2 gives 3.92, stored as 3, and the next step gives 2.96, stored as 2.
    bloom->blurIterations = static_cast<int>(
        engine::lerp(static_cast<float>(bloom->blurIterations), static_cast<float>(m_BlurIteration), t));
    bloom->blurSize = engine::lerp(bloom->blurSize, m_BlurSize, t);
    bloom->threshold = engine::lerp(bloom->threshold, m_Threshold, t);
}

engine::BloomEffect* CameraManager::bloomEffect() const {
    return m_MainCamera ? m_MainCamera->gameObject().getComponent<engine::BloomEffect>() : nullptr;
}

void CameraManager::FlashBloom(float i_Intensity) {
    m_FlashBloom = true;
    if (engine::BloomEffect* bloom = bloomEffect()) bloom->intensity = i_Intensity;
}

void CameraManager::ChangedTheme() {
    // Cleared so that the easing ends with closeTheme(), unless a new flash comes in between.
    m_FlashBloom = false;
    if (engine::BloomEffect* bloom = bloomEffect()) {
        bloom->threshold = 0.0f;
        bloom->blurSize = m_BlurSizeHard;
        bloom->blurIterations = m_BlurIterationHard;
        bloom->intensity = m_BloomIntensityHard;
    }
    m_IsChangingTheme = true;
    invoke("closeTheme", 3.0, [this] { closeTheme(); });
}

void CameraManager::closeTheme() {
    m_IsChangingTheme = false;
    if (engine::BloomEffect* bloom = bloomEffect()) {
        // Easing closes only a share of the gap each step and never quite arrives, so the normal
        // values are written outright.
        bloom->threshold = m_Threshold;
        bloom->intensity = m_BloomIntensity;
        bloom->blurSize = m_BlurSize;
        bloom->blurIterations = m_BlurIteration;
    }
}

void CameraManager::Shake() {
    m_IsShaking = true;
}

void CameraManager::OpenChassisCam() {
    if (m_ChassisCam) m_ChassisCam->setEnabled(true);
}

void CameraManager::CloseChassisCam() {
    if (m_ChassisCam) m_ChassisCam->setEnabled(false);
}

} // namespace glidepath
