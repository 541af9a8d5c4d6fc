/*
 * Ties one rigid piece of the plane to the whole: it holds the piece in place, reports its
 * contacts, and lets it break away in a crash. While PlayerHealth says the plane lives, the piece
 * is put back to its recorded local pose on each update, and a harmful contact during play asks
 * PlayerHealth to destroy the plane. Runway overlap goes to the movement, HUD and camera
 * singletons. SetRefs has to run while the piece is still attached, because it finds its owners
 * and its home parent through the hierarchy.
 */
#include "plane/PlaneParts.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "plane/CameraManager.h"
#include "plane/PlaneMovement.h"
#include "plane/PlayerHealth.h"
#include "ui/hud/HUDManager.h"

namespace glidepath {

namespace {
const std::string kPartsTag = "Parts";
const std::string kRunwayTag = "Runway";
} // namespace

void PlaneParts::SetRefs() {
    m_PlayerHealth = gameObject().getComponentInParent<PlayerHealth>();
    m_PlaneMovement = gameObject().getComponentInParent<PlaneMovement>();
    m_Rigidbody = getComponent<engine::Rigidbody>();
    engine::Transform* parent = transform().parent();
    m_PartParent = parent ? &parent->gameObject() : nullptr;
}

void PlaneParts::start() {
    // The pose is recorded once, by whichever runs first, this or ResetBodies, so a later start
    // cannot overwrite it.
    if (!m_HasPose) recordPose();
    freeze();
}

void PlaneParts::recordPose() {
    m_InitialPos = transform().localPosition();
    m_InitialRot = transform().localEulerAngles();
    m_HasPose = true;
}

void PlaneParts::freeze() {
    if (!m_Rigidbody) return;
    m_Rigidbody->setVelocity(engine::Vec3(0.0f));
    m_Rigidbody->setAngularVelocity(engine::Vec3(0.0f));
    m_Rigidbody->setConstraints(engine::kFreezeAll);
}

void PlaneParts::pin() {
    transform().setLocalPosition(m_InitialPos);
    transform().setLocalEulerAngles(m_InitialRot);
}

// Contacts never knock a part of a living plane out of place.
void PlaneParts::update() {
    if (m_PlayerHealth && !m_PlayerHealth->IsDead() && m_HasPose) pin();
}

void PlaneParts::onCollisionEnter(const engine::Collision& i_Collision) {
    if (!m_PlayerHealth || m_PlayerHealth->IsDead()) return;
    if (GameManager::IsInstanceNull() ||
        GameManager::Instance().GameState != QuarrixSDKSlim::eGameState::Playing)
        return;
    if (!m_CanCollide) return;
    // After touch-down the wheels and box carry the plane; a part grazing the runway is harmless.
    if (m_PlaneMovement && m_PlaneMovement->CurrentPlaneState() == ePlaneState::PlaneLanded) return;
    if (i_Collision.compareTag(kPartsTag)) return;
    m_PlayerHealth->DestroyPlane();
}

// A part thrown off a wrecked plane no longer speaks for it: debris over the runway lowers no gear.
void PlaneParts::onTriggerStay(engine::Collider& i_Other) {
    // This repeats for as long as the overlap lasts, so the three calls below are made again and
    // again, not once per pass.
    if (!i_Other.compareTag(kRunwayTag)) return;
    if (m_PlayerHealth && m_PlayerHealth->IsDead()) return;
    if (m_PlaneMovement) m_PlaneMovement->OpenPlaneLandingGears();
    if (!HUDManager::IsInstanceNull()) HUDManager::Instance().OpenChassisView();
    if (!CameraManager::IsInstanceNull()) CameraManager::Instance().OpenChassisCam();
}

void PlaneParts::onTriggerExit(engine::Collider& i_Other) {
    if (!i_Other.compareTag(kRunwayTag)) return;
    if (m_PlaneMovement) m_PlaneMovement->ClosePlaneLandingGears();
    if (!HUDManager::IsInstanceNull()) HUDManager::Instance().CloseChassisView();
    if (!CameraManager::IsInstanceNull()) CameraManager::Instance().CloseChassisCam();
}

// The position argument is not used: every part flies off along its own forward direction.
void PlaneParts::DestroyPlanePart(const engine::Vec3&) {
    // Parts under an inactive parent stay attached and get no push.
    if (m_PartParent && !m_PartParent->activeInHierarchy()) return;
    transform().setParent(nullptr, true);
    if (!m_Rigidbody) return;
    // The constraints go first, since a fully frozen body would not respond to the force.
    m_Rigidbody->setConstraints(engine::kConstraintsNone);
    const float speed = m_PlayerHealth ? m_PlayerHealth->PartExplodeSpeed() : 0.0f;
    m_Rigidbody->addForce(transform().forward() * speed, engine::ForceMode::Force);
}

void PlaneParts::ResetBodies() {
    if (!m_HasPose) recordPose();
    // Reattach before pinning, because the pose is local: a recorded (1, 0, 0) under an unrotated,
    // unscaled parent at (10, 0, 0) lands at x = 11, but with no parent it would land at x = 1.
    if (m_PartParent) transform().setParent(&m_PartParent->transform(), true);
    freeze();
    pin();
}

} // namespace glidepath
