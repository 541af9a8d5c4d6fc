#include "world/PickupSphere.h"

#include "core/GameManagerBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "plane/CameraManager.h"
#include "ui/hud/HUDManager.h"
#include "world/Rotator.h"

namespace glidepath {

namespace {

// A shrinking bill loses this share of its remaining scale per second.
constexpr float k_TweenOutRate = 5.0f;

} // namespace

void PickupSphere::SetRefs() {
    m_BillRotator = gameObject().getComponentInChildren<Rotator>(true);
}

void PickupSphere::start() {
    if (m_Object) m_InitialScale = m_Object->transform().localScale();
    if (m_BillRotator) m_InitialRotationSpeed = m_BillRotator->Duration;
    m_Recorded = true;
}

void PickupSphere::onEnable() {
    HUDManager::OnSlowDownTutorial.subscribe(this, &PickupSphere::OnSlowDownTutorial);
    HUDManager::OnIncreaseSpeedTutorial.subscribe(this, &PickupSphere::OnIncreaseSpeedTutorial);
    QuarrixSDKSlim::GameManagerBase::OnGameReset.subscribe(this, &PickupSphere::OnGameReset);
    // The level controller shows the level again while the reset is being raised, and handlers
    // added during a raise miss it: a pickup that comes back is ready again.
    OnGameReset();
}

void PickupSphere::onDisable() {
    HUDManager::OnSlowDownTutorial.unsubscribe(this, &PickupSphere::OnSlowDownTutorial);
    HUDManager::OnIncreaseSpeedTutorial.unsubscribe(this, &PickupSphere::OnIncreaseSpeedTutorial);
    QuarrixSDKSlim::GameManagerBase::OnGameReset.unsubscribe(this, &PickupSphere::OnGameReset);
}

void PickupSphere::update() {
    if (!_isTweeningOut || !m_Object) return;
    engine::Transform& t = m_Object->transform();
    t.setLocalScale(
        engine::lerp(t.localScale(), engine::Vec3(0.0f), engine::Time::deltaTime() * k_TweenOutRate));
}

void PickupSphere::onTriggerEnter(engine::Collider& i_Other) {
    if (_activated || !i_Other.gameObject().compareTag(k_PlayerTag)) return;
    _activated = true;
    if (m_Object) m_Object->setActive(false);
    _isDestroyed = true;
    if (!HUDManager::IsInstanceNull()) HUDManager::Instance().BillCollected(k_Coins);
}

void PickupSphere::OnSlowDownTutorial() {
    if (!m_BillRotator) return;
    m_BillRotator->Duration = k_SlowRotationDuration;
    m_BillRotator->RestartAnimation();
}

void PickupSphere::OnIncreaseSpeedTutorial() {
    if (!m_BillRotator) return;
    m_BillRotator->Duration = m_InitialRotationSpeed;
    m_BillRotator->RestartAnimation();
}

void PickupSphere::OnGameReset() {
    _isDestroyed = false;
    _activated = false;
    _isTweeningOut = false;
    if (m_Object) m_Object->setActive(true);
    // Before the first frame nothing has been recorded yet, and nothing has changed either.
    if (!m_Recorded) return;
    if (m_Object) m_Object->transform().setLocalScale(m_InitialScale);
    OnIncreaseSpeedTutorial();
}

void PickupSphere::TweenBloom(float i_Value) {
    if (!CameraManager::IsInstanceNull()) CameraManager::Instance().FlashBloom(i_Value);
}

} // namespace glidepath
