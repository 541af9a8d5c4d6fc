#include "world/Finish.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "plane/PlaneMovement.h"
#include "ui/hud/HUDManager.h"

namespace glidepath {

namespace {

HUDManager* hud() {
    return HUDManager::IsInstanceNull() ? nullptr : &HUDManager::Instance();
}

} // namespace

void Finish::show(const engine::Ref<engine::GameObject>& i_Object, bool i_Show) {
    if (i_Object) i_Object->setActive(i_Show);
}

void Finish::onEnable() {
    GameManager::OnGameReset.subscribe(this, &Finish::onGameReset);
    // The level controller shows the level again while the reset is being raised, and handlers
    // added during a raise miss it: a finish that comes back is waiting again.
    onGameReset();
}

void Finish::onDisable() {
    GameManager::OnGameReset.unsubscribe(this, &Finish::onGameReset);
}

void Finish::onGameReset() {
    show(m_DestinationIndicator, true);
    show(m_LandDetector, true);
}

void Finish::onTriggerEnter(engine::Collider& i_Other) {
    if (!i_Other.gameObject().compareTag(k_PlayerTag)) return;
    if (HUDManager* h = hud()) h->OpenMeter();
}

void Finish::onTriggerStay(engine::Collider& i_Other) {
    const engine::GameObject& other = i_Other.gameObject();
    if (other.compareTag(k_PlayerTag) || other.compareTag(k_PartsTag)) show(m_DestinationIndicator, false);
}

void Finish::onTriggerExit(engine::Collider& i_Other) {
    if (!i_Other.gameObject().compareTag(k_PlayerTag)) return;
    // The meter slides out and the fuel gauge back in.
    if (HUDManager* h = hud()) {
        h->CloseMeter();
        h->OpenFuelMeter();
    }
    show(m_DestinationIndicator, true);
}

void Finish::onCollisionEnter(const engine::Collision& i_Collision) {
    if (!i_Collision.compareTag(k_PlayerTag) || PlaneMovement::IsInstanceNull()) return;
    if (m_LandDetector && !m_LandDetector->activeSelf()) return;
    PlaneMovement& plane = PlaneMovement::Instance();
    if (plane.CurrentPlaneState() != ePlaneState::PlaneLanding) return;
    plane.PlaneLanded();
    if (HUDManager* h = hud()) h->CloseMeter();
    show(m_LandDetector, false);
}

} // namespace glidepath
