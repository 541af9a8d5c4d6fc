#include "plane/FuelPlaneMovement.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "plane/PlaneMovement.h"
#include "plane/Tutorial.h"
#include "storage/StorageManager.h"
#include "ui/hud/HUDManager.h"
#include "world/Rotator.h"

namespace glidepath {

namespace {

const std::string kPlayerTag = "Player";
const std::string kWheelTag = "Wheel";

float maxFlyingSpeed() {
    const GameConfig* config = GameConfig::Instance();
    return config ? config->Player.MaxFlyingSpeed : PlayerVariablesEditor{}.MaxFlyingSpeed;
}

PlaneMovement* plane() {
    return PlaneMovement::IsInstanceNull() ? nullptr : &PlaneMovement::Instance();
}

Tutorial* tutorial() {
    if (HUDManager::IsInstanceNull()) return nullptr;
    return HUDManager::Instance().Tutorial.get();
}

int currentLevel() {
    return StorageManager::IsInstanceNull() ? 0 : StorageManager::Instance().CurrentLevel();
}

void setActive(const engine::Ref<engine::GameObject>& i_Object, bool i_Active) {
    if (i_Object) i_Object->setActive(i_Active);
}

} // namespace

float FuelPlaneMovement::fuelPlaneMovingSpeed() {
    const GameConfig* config = GameConfig::Instance();
    return config ? config->GamePlay.FuelPlaneMovingSpeed : GamePlayVariablesEditor{}.FuelPlaneMovingSpeed;
}

void FuelPlaneMovement::awake() {
    if (!m_Rigidbody) m_Rigidbody = getComponent<engine::Rigidbody>();
    m_InitialPos = transform().position();
    m_InitialRotation = transform().eulerAngles();
    m_CurrentSpeed = fuelPlaneMovingSpeed();
}

void FuelPlaneMovement::onEnable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.subscribe(this, &FuelPlaneMovement::onGameReset);
    HUDManager::OnRefuelingTutorialShow.subscribe(this, &FuelPlaneMovement::onRefuelingTutorialShow);
    HUDManager::OnRefuelingTutorialComplete.subscribe(this, &FuelPlaneMovement::onRefuelingTutorialComplete);
    onGameReset();
}

void FuelPlaneMovement::onDisable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.unsubscribe(this, &FuelPlaneMovement::onGameReset);
    HUDManager::OnRefuelingTutorialShow.unsubscribe(this, &FuelPlaneMovement::onRefuelingTutorialShow);
    HUDManager::OnRefuelingTutorialComplete.unsubscribe(this,
                                                        &FuelPlaneMovement::onRefuelingTutorialComplete);
}

void FuelPlaneMovement::fixedUpdate() {
    PlaneMovement* player = plane();
    const float dt = static_cast<float>(engine::Time::deltaTime());
    // The tanker waits for the take-off, however long its escape timer has run.
    const bool planeLeftStart = player && player->CurrentPlaneState() != ePlaneState::PlaneStart &&
                                player->CurrentPlaneState() != ePlaneState::MenuState;
    if (planeLeftStart && !m_IsDone) {
        if (m_Rigidbody) m_Rigidbody->setVelocity(transform().forward() * m_CurrentSpeed);
        if (m_RefuelingComplete) {
            m_CurrentSpeed =
                std::min(m_CurrentSpeed + k_EscapeAcceleration * dt, maxFlyingSpeed() + k_EscapeSpeedMargin);
            transform().setLocalRotation(engine::nlerp(
                transform().localRotation(), engine::fromEuler(k_EscapeAttitude), k_EscapeTurnRate * dt));
        }
    }
    updateMarkers();
    if (player && planeLeftStart && canServe(*player) &&
        glm::distance(transform().position(), player->transform().position()) <
            Tutorial::k_RefuelingHintDistance)
        if (Tutorial* hints = tutorial()) hints->OpenRefuelingTutorial();
}

// A hit tanker, one already visited or on its way out, or one the plane has flown past offers
// nothing, nor does one still waiting for the take-off: its refuelling hint would freeze the world
// for no docking.
bool FuelPlaneMovement::canServe(const PlaneMovement& i_Plane) const {
    if (m_IsDone || m_RefuelingComplete) return false;
    const engine::Vec3 ahead = transform().position() - i_Plane.transform().position();
    return glm::dot(ahead, i_Plane.transform().forward()) > 0.0f;
}

// Above level 2 no marker shows; levels 1 and 2 point the tanker out, and only level 1 may keep
// its docking hint.
void FuelPlaneMovement::updateMarkers() {
    const int level = currentLevel();
    if (level > 2) {
        setActive(m_FuelIndicator, false);
        setActive(m_AttachPlaneTutorial, false);
        return;
    }
    setActive(m_FuelIndicator, true);
    if (level == 2) setActive(m_AttachPlaneTutorial, false);
}

void FuelPlaneMovement::onTriggerStay(engine::Collider& i_Other) {
    if (m_IsDone || !i_Other.compareTag(kPlayerTag)) return;
    if (PlaneMovement* player = plane()) player->EnterFuelPlane(fuelPlaneMovingSpeed());
    setActive(m_AttachPlaneTutorial, false);
    if (Tutorial* hints = tutorial()) hints->StopTutorial();
}

// Leaving the zone ends a refuelling visit, whatever became of the tanker meanwhile: the plane
// must speed back up. A plane taken out of the zone by a reset was never on a visit here.
void FuelPlaneMovement::onTriggerExit(engine::Collider& i_Other) {
    if (!i_Other.compareTag(kPlayerTag)) return;
    PlaneMovement* player = plane();
    if (!player || !player->InRefuelingPlane()) return;
    m_IsDone = true;
    player->ExitFuelPlane();
}

void FuelPlaneMovement::onCollisionEnter(const engine::Collision& i_Collision) {
    if (m_IsDone || i_Collision.compareTag(kWheelTag)) return;
    if (m_Explosion) m_Explosion->play();
    m_IsDone = true;
    setActive(m_FuelIndicator, false);
    setActive(m_AttachPlaneTutorial, false);
    if (m_Rigidbody) m_Rigidbody->setUseGravity(true);
    if (m_Propellar) m_Propellar->StopAnimation();
}

void FuelPlaneMovement::RefuelingComplete() {
    if (m_RefuelingComplete) return;
    m_RefuelingComplete = true;
    cancelInvoke();
    if (!HUDManager::IsInstanceNull()) HUDManager::Instance().FuelFull();
}

void FuelPlaneMovement::fuelPlaneEscape() {
    m_RefuelingComplete = true;
    cancelInvoke();
}

void FuelPlaneMovement::onGameReset() {
    if (m_Rigidbody) {
        m_Rigidbody->setUseGravity(false);
        m_Rigidbody->setVelocity(engine::Vec3(0.0f));
        m_Rigidbody->setAngularVelocity(engine::Vec3(0.0f));
    }
    transform().setPosition(m_InitialPos);
    transform().setEulerAngles(m_InitialRotation);
    m_IsDone = false;
    m_RefuelingComplete = false;
    if (m_Propellar) m_Propellar->StartAnimation();
    m_CurrentSpeed = fuelPlaneMovingSpeed();
    cancelInvoke();
    // The timer runs from the reset, also while the plane still waits on the runway.
    invoke("fuelPlaneEscape", k_EscapeDelay, [this] { fuelPlaneEscape(); });
}

// The tanker hangs still while the refuelling hint shows.
void FuelPlaneMovement::onRefuelingTutorialShow() {
    m_CurrentSpeed = 0.0f;
}

void FuelPlaneMovement::onRefuelingTutorialComplete() {
    if (!m_RefuelingComplete) m_CurrentSpeed = fuelPlaneMovingSpeed();
}

} // namespace glidepath
