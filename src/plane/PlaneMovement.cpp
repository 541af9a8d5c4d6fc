/*
 * Moves the player's plane with a state machine advanced once per physics step. fixedUpdate first
 * eases m_CurrentSpeed toward m_TargetSpeed, then runs the routine of the current state, which
 * turns the transform and writes the speed as velocity along the nose. Some state changes come
 * from these routines, such as lift-off or a dry tank; others come through public calls such as
 * EnterFuelPlane or PlaneCrashed. Steering accumulates in m_TargetPlane, so code that turns the
 * plane by other means has to set it anew. Tutorial flags and the boost flag suspend the normal
 * easing of the speed.
 */
#include "plane/PlaneMovement.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "core/GameManager.h"
#include "core/LevelController.h"
#include "core/Managers.h"
#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/TrailRenderer.h"
#include "plane/AccelerationHandle.h"
#include "plane/CameraManager.h"
#include "plane/InputManager.h"
#include "plane/PlaneTheme.h"
#include "plane/PlaneWheels.h"
#include "plane/Tutorial.h"
#include "storage/StorageManager.h"
#include "ui/hud/HUDManager.h"

namespace glidepath {

using QuarrixSDKSlim::eGameState;
using QuarrixSDKSlim::InputManager;

namespace {

float fixedDt() {
    return engine::Time::fixedDeltaTime();
}

eGameState gameState() {
    // Without a manager the game counts as idle, so isPlaying is false and the plane does not take
    // off.
    return GameManager::IsInstanceNull() ? eGameState::Idle : GameManager::Instance().GameState;
}

int currentLevel() {
    return StorageManager::IsInstanceNull() ? 0 : StorageManager::Instance().CurrentLevel();
}

InputManager* input() {
    return InputManager::IsInstanceNull() ? nullptr : &InputManager::Instance();
}

CameraManager* cameraManager() {
    return CameraManager::IsInstanceNull() ? nullptr : &CameraManager::Instance();
}

HUDManager* hud() {
    return HUDManager::IsInstanceNull() ? nullptr : &HUDManager::Instance();
}

Tutorial* tutorial() {
    HUDManager* h = hud();
    return h ? h->Tutorial.get() : nullptr;
}

// Reads a stored Euler angle in (-180, 180].
float signedAngle(float i_Degrees) {
    // 350 becomes -10. Without this a slightly raised nose would be clamped to the positive limit
    // instead of staying near zero.
    return i_Degrees <= 180.0f ? i_Degrees : i_Degrees - 360.0f;
}

} // namespace

const PlayerVariablesEditor& PlaneMovement::player() {
    // Static because callers hold the returned reference; the defaults serve when no configuration
    // exists.
    static const PlayerVariablesEditor s_Defaults;
    const GameConfig* config = GameConfig::Instance();
    return config ? config->Player : s_Defaults;
}

const GamePlayVariablesEditor& PlaneMovement::gamePlay() {
    static const GamePlayVariablesEditor s_Defaults;
    const GameConfig* config = GameConfig::Instance();
    return config ? config->GamePlay : s_Defaults;
}

const HapticsVariablesEditor& PlaneMovement::haptics() {
    static const HapticsVariablesEditor s_Defaults;
    const GameConfig* config = GameConfig::Instance();
    return config ? config->Haptics : s_Defaults;
}

void PlaneMovement::haptic(QuarrixSDKSlim::HapticTypes i_Type) {
    if (Managers::IsInstanceNull()) return;
    // No plain vibration as a fallback; legacy devices may vibrate.
    if (QuarrixSDKSlim::IHapticManager* h = Managers::Instance().Haptics())
        h->PlayHaptic(i_Type, false, true);
}

bool PlaneMovement::isPlaying() const {
    return gameState() == eGameState::Playing;
}

bool PlaneMovement::draggingHandle() const {
    CameraManager* camera = cameraManager();
    return camera && camera->DraggingHandle();
}

float PlaneMovement::MaxFuel() const {
    // With no level the tank size is 0, and the first fuel update in flight then switches to
    // EmptyFuel.
    if (LevelController::IsInstanceNull()) return 0.0f;
    Level* level = LevelController::Instance().CurrentLevel();
    return level ? level->MaxFuel() : 0.0f;
}

// ---- Lifecycle ----

void PlaneMovement::OnAwakeEvent() {
    // No routine runs in this state, so the plane rests until start puts it on the runway.
    m_CurrentPlaneState = ePlaneState::MenuState;
}

void PlaneMovement::onEnable() {
    GameManager::OnGameReset.subscribe(this, &PlaneMovement::onGameReset);
    GameManager::OnLevelStarted.subscribe(this, &PlaneMovement::onLevelStarted);
    GameManager::OnLevelCompleted.subscribe(this, &PlaneMovement::onLevelCompleted);
    HUDManager::OnRefuelingTutorialShow.subscribe(this, &PlaneMovement::OnRefuelingTutorialShow);
    HUDManager::OnRefuelingTutorialComplete.subscribe(this, &PlaneMovement::OnRefuelingTutorialComplete);
    HUDManager::OnSlowDownTutorial.subscribe(this, &PlaneMovement::OnSlowDown);
    HUDManager::OnIncreaseSpeedTutorial.subscribe(this, &PlaneMovement::OnIncreaseSpeedTutorial);
}

void PlaneMovement::onDisable() {
    Singleton<PlaneMovement>::onDisable();
    GameManager::OnGameReset.unsubscribe(this, &PlaneMovement::onGameReset);
    GameManager::OnLevelStarted.unsubscribe(this, &PlaneMovement::onLevelStarted);
    GameManager::OnLevelCompleted.unsubscribe(this, &PlaneMovement::onLevelCompleted);
    HUDManager::OnRefuelingTutorialShow.unsubscribe(this, &PlaneMovement::OnRefuelingTutorialShow);
    HUDManager::OnRefuelingTutorialComplete.unsubscribe(this, &PlaneMovement::OnRefuelingTutorialComplete);
    HUDManager::OnSlowDownTutorial.unsubscribe(this, &PlaneMovement::OnSlowDown);
    HUDManager::OnIncreaseSpeedTutorial.unsubscribe(this, &PlaneMovement::OnIncreaseSpeedTutorial);
}

void PlaneMovement::start() {
    m_CurrentPlaneState = ePlaneState::PlaneStart;
    // ResetPlane returns to this pose, so it has to be recorded before the first reset.
    m_InitialPosition = transform().position();
    m_InitialEularAngle = transform().eulerAngles();
    clearHeightMeter();
    hideHeightLabel();
    m_CurrentFuel = MaxFuel();
}

void PlaneMovement::onLevelStarted() {
    // Filled again here because the tank size depends on the current level, which may differ from
    // the one seen in start.
    m_CurrentFuel = MaxFuel();
    if (Tutorial* t = tutorial()) t->OpenTutorial();
}

void PlaneMovement::onLevelCompleted() {
    m_CurrentSpeed = 0.0f;
}

void PlaneMovement::onGameReset() {
    m_CurrentSpeed = 0.0f;
    m_CurrentPlaneState = ePlaneState::PlaneStart;
    m_TargetSpeed = 0.0f;
    ResetTheme();
    ResetPlane();
    if (HUDManager* h = hud()) {
        h->CloseFuelMeter();
        h->CloseMeter();
    }
    clearHeightMeter();
    hideHeightLabel();
    // planeLanded schedules the level's completion only while this is false, so each new attempt
    // needs it cleared.
    m_HasLanded = false;
    m_IsBackToInitialSpeed = false;
    m_OnRefuelingTutorial = false;
    m_OnFlyingTutorial = false;
    m_IsBoosting = false;
    m_HapticRefuelTimer = 0.0f;
    m_HapticLandedTimer = 0.0f;
    m_InLimits = true;
    m_InRefuelingPlane = false;
    m_HapticFlyingtimer = 0.0f;
    m_CurrentFuel = MaxFuel();
    if (m_PlaneWheels) m_PlaneWheels->OpenWheels();
    for (const auto& particle : m_BoostParticle)
        if (particle) particle->stop();
}

void PlaneMovement::ResetPlane() {
    if (m_RigidPlane) {
        // Both velocities are cleared so that the body does not carry the old motion into the
        // restored pose.
        m_RigidPlane->setVelocity(engine::Vec3(0.0f));
        m_RigidPlane->setAngularVelocity(engine::Vec3(0.0f));
    }
    transform().setPositionAndRotation(m_InitialPosition, engine::fromEuler(m_InitialEularAngle));
    // An enabled collider also tells OpenPlaneLandingGears that the gear is already down.
    if (m_PlayerCollider) m_PlayerCollider->setEnabled(true);
}

// ---- Physics step ----

void PlaneMovement::fixedUpdate() {
    // Returns before any routine, so after a game over no fuel burns, no timer runs and no
    // steering applies.
    if (gameState() == eGameState::GameOver) {
        if (m_RigidPlane) m_RigidPlane->setVelocity(engine::Vec3(0.0f));
        return;
    }
    const PlayerVariablesEditor& vars = player();
    // A boost and a tutorial slow-down each set the speed themselves. Easing here would work
    // against them, and the cap below would cut a boost to MaxFlyingSpeed at once.
    if (!m_IsBoosting && !m_OnFlyingTutorial) {
        // With a factor of 0.1, a speed of 20 and a target of 60, the next steps give 24 and then
        // 27.6. Level 1 has its own factor in flight.
        float k = vars.SpeedChangeDuration;
        if (currentLevel() == 1 && m_CurrentPlaneState == ePlaneState::PlaneFlying)
            k = gamePlay().PlaneLerpBackToDefaultSpeed;
        if (m_CurrentPlaneState == ePlaneState::PlaneLanded) {
            // m_Time is the position on the landing curve. It advances while the plane rolls out
            // and is set to zero by the other states, so each roll-out starts at the curve's
            // beginning.
            m_Time += vars.SpeedChangeDurationLanding * fixedDt();
            m_CurrentSpeed =
                engine::lerp(m_CurrentSpeed, m_TargetSpeed, vars.PlaneLandedSpeedAnimCurve.Evaluate(m_Time));
        } else {
            // The factor is per step, not per second.
            m_CurrentSpeed = engine::lerp(m_CurrentSpeed, m_TargetSpeed, k);
            m_Time = 0.0f;
        }
        m_CurrentSpeed = std::min(m_CurrentSpeed, vars.MaxFlyingSpeed);
    }

    // A routine may change the state; the new state's routine first runs in the next step, while
    // the colour check below already sees the change.
    switch (m_CurrentPlaneState) {
    case ePlaneState::PlaneStart:
        planeStarted();
        break;
    case ePlaneState::PlaneFlying:
        planeFlying();
        break;
    case ePlaneState::PlaneLanded:
        planeLanded();
        break;
    case ePlaneState::PlaneLanding:
        planeInLandingArea();
        break;
    case ePlaneState::EmptyFuel:
        planeFuelEmpty();
        break;
    case ePlaneState::Refueling:
        planeRefueling();
        break;
    case ePlaneState::MenuState:
    case ePlaneState::PlaneCrashed:
        break;
    }

    // The colour holds while refuelling and during a tutorial slow-down.
    if (m_CurrentPlaneState != ePlaneState::Refueling && !m_OnFlyingTutorial)
        if (CameraManager* camera = cameraManager())
            camera->UpdateSaturation(m_CurrentSpeed, vars.MaxFlyingSpeed);
}

void PlaneMovement::setVelocityForward() {
    // Replaces the whole velocity, so what gravity or a push added in earlier steps does not build
    // up.
    if (m_RigidPlane) m_RigidPlane->setVelocity(transform().forward() * m_CurrentSpeed);
}

void PlaneMovement::turnWorldToward(const engine::Vec3& i_Euler, float i_Factor) {
    // The factor is a share of the remaining turn, usually a rate times the step time, so the
    // plane turns fast at first and slows as it nears the target.
    transform().setRotation(engine::nlerp(transform().rotation(), engine::fromEuler(i_Euler), i_Factor));
}

void PlaneMovement::turnLocalToward(const engine::Vec3& i_Euler, float i_Factor) {
    transform().setLocalRotation(
        engine::nlerp(transform().localRotation(), engine::fromEuler(i_Euler), i_Factor));
}

// ---- Steering ----

void PlaneMovement::checkControlInverted() {
    // Positive pitch is nose down. With inversion off the sign is -1, so an upward drag of 2
    // lowers the pitch angle by 2 and raises the nose.
    m_InvertedControls = player().InvertControls ? 1 : -1;
}

engine::Vec3 PlaneMovement::planeRotation() {
    checkControlInverted();
    InputManager* in = input();
    engine::Vec2 d = in ? in->DeltaDrag() : engine::Vec2(0.0f);
    // Adds the drag to the last target, not to the plane's actual attitude, so the target can run
    // ahead while the plane is still turning. The result is only returned; the caller stores it.
    return LimitPlaneDirection(engine::Vec3(m_TargetPlane.x + d.y * static_cast<float>(m_InvertedControls),
                                            m_TargetPlane.y + d.x, 0.0f));
}

engine::Vec3 PlaneMovement::LimitPlaneDirection(const engine::Vec3& i_Direction) const {
    const PlayerVariablesEditor& vars = player();
    float a = m_CurrentPlaneState == ePlaneState::PlaneLanding ? vars.MaxDirectionLimitOnLanding
                                                               : vars.MaxDirectionalLimit;
    // With a limit of 45, a target of 40 and a drag of 10 the result is 45. The excess is dropped,
    // so dragging back takes effect at once.
    float pitch = std::clamp(signedAngle(i_Direction.x), -a, a);
    float yaw = std::clamp(signedAngle(i_Direction.y), -a, a);
    // The roll input is ignored: the plane banks against its previous heading offset.
    return {pitch, yaw, checkTilt()};
}

float PlaneMovement::checkTilt() const {
    // A heading offset of 20 gives a roll of 340, which is -20; an offset of -20 gives 380, which
    // is 20.
    return 360.0f - m_TargetPlane.y;
}

// ---- State routines ----

void PlaneMovement::planeStarted() {
    // The plane stands still until the level is being played.
    if (!isPlaying()) return;
    const PlayerVariablesEditor& vars = player();
    float dt = fixedDt();
    setVelocityForward();
    if (m_CurrentSpeed >= vars.MinFlyingSpeed) {
        engine::Vec3 local = transform().localEulerAngles();
        // Raises the nose from the minimum flying speed on, while heading and roll keep their
        // present values.
        turnLocalToward(engine::Vec3(-vars.PlaneLiftOffMaxAngle, local.y, local.z),
                        vars.PlaneLiftOffRotationSpeed * dt);
    }
    if (m_RigidPlane) m_RigidPlane->setUseGravity(false);
    // Lift-off is judged by the body's velocity; m_CurrentSpeed stands in when there is no body.
    float velocity = m_RigidPlane ? glm::length(m_RigidPlane->velocity()) : m_CurrentSpeed;
    if (velocity > vars.LiftOffUpVelocity) PlaneLiftOff();

    // Take-off pulses come faster as the plane accelerates.
    const HapticsVariablesEditor& h = haptics();
    m_HapticTakeOffTimer += dt;
    // With intervals of 0.5 s at a standstill and 0.1 s at top speed, half of top speed gives 0.3
    // s.
    float interval = GameManager::Remaping(m_CurrentSpeed, 0.0f, vars.MaxFlyingSpeed,
                                           h.MaxTakeOffHapticDuration, h.MinTakeOffHapticDuration);
    if (m_HapticTakeOffTimer > interval) {
        m_HapticTakeOffTimer = 0.0f;
        haptic(h.TakeOffHaptic);
    }
}

void PlaneMovement::PlaneLiftOff() {
    if (m_CurrentPlaneState == ePlaneState::PlaneLanded) return;
    // Set before LimitPlaneDirection is called below, which picks its limit by state.
    m_CurrentPlaneState = ePlaneState::PlaneFlying;
    if (InputManager* in = input()) in->ResetJoystick();
    // In the air the parts detect crashes.
    if (m_PlayerCollider) m_PlayerCollider->setEnabled(false);
    if (HUDManager* h = hud()) {
        h->ResetFuelMeter();
        h->OpenFuelMeter();
    }
    if (Tutorial* t = tutorial()) t->OpenTutorialWithWait(1.0f);
    if (m_PlaneWheels) m_PlaneWheels->CloseWheels();
    // Steering starts from the climbing attitude; an older target would pull the plane away from
    // it at the first drag.
    m_TargetPlane = LimitPlaneDirection(transform().localEulerAngles());
}

void PlaneMovement::planeFlying() {
    const PlayerVariablesEditor& vars = player();
    float dt = fixedDt();
    if (m_IsBoosting) {
        // The boost fades at a constant rate: from 90 to a top speed of 60 at 10 per second takes
        // 3 s. After that the easing in fixedUpdate takes over again.
        m_CurrentSpeed -= k_BoostDecay * dt;
        if (m_CurrentSpeed < vars.MaxFlyingSpeed) {
            m_IsBoosting = false;
            if (InputManager* in = input()) in->ResetJoystick();
            for (const auto& particle : m_BoostParticle)
                if (particle) particle->stop();
        }
    } else {
        m_CurrentSpeed = std::min(m_CurrentSpeed, vars.MaxFlyingSpeed);
    }

    InputManager* in = input();
    // At or below the minimum target speed steering is off, which leaves the attitude to
    // planeGliding.
    if (in && in->IsInputDown() && m_TargetSpeed > vars.MinFlyingSpeed) {
        checkControlInverted();
        if (!draggingHandle() && !m_OnRefuelingTutorial) {
            m_TargetPlane = planeRotation();
            turnWorldToward(m_TargetPlane, vars.TurnSpeed * dt);
        }
    } else {
        // Does nothing unless a tutorial slow-down is active, so it can be called in each step
        // without steering.
        onFlyingTutorial(k_FlyingTutorialDecrease);
    }

    // Fuel comes first, so a tank that runs dry in this step already lets planeGliding drop the
    // nose.
    UpdateFuel();
    planeGliding();

    // The refuelling hint holds the plane still.
    if (m_OnRefuelingTutorial) {
        // Once the hint ends, the speed eases up again from zero toward the unchanged target.
        m_CurrentSpeed = 0.0f;
        if (m_RigidPlane) m_RigidPlane->setVelocity(engine::Vec3(0.0f));
        return;
    }
    setVelocityForward();
}

void PlaneMovement::planeGliding() {
    const PlayerVariablesEditor& vars = player();
    if (m_CurrentSpeed >= vars.MinFlyingSpeed) return;
    // A plane that is slow for a moment but has a high target keeps its attitude: with a minimum
    // of 20, a speed of 5 and a target of 50 do not lower the nose. The exact test for zero works
    // because UpdateFuel stores exactly 0 for a dry tank.
    if (!(m_TargetSpeed < vars.MinFlyingSpeed || m_CurrentFuel == 0.0f)) return;
    if (m_OnFlyingTutorial || m_OnRefuelingTutorial) return;
    turnLocalToward(engine::Vec3(vars.MaxNoseDown, 0.0f, 0.0f), vars.DurationToNoseDown * fixedDt());
    // Steering resumes from the new attitude.
    m_TargetPlane = LimitPlaneDirection(transform().localEulerAngles());
}

void PlaneMovement::PlaneCrashed() {
    // A plane that has touched down can no longer crash.
    if (m_CurrentPlaneState == ePlaneState::PlaneLanded) return;
    m_CurrentPlaneState = ePlaneState::PlaneCrashed;
    if (m_RigidPlane) {
        // fixedUpdate writes no velocity in the crashed state, so this zero is not overwritten,
        // and with gravity off the plane does not fall.
        m_RigidPlane->setVelocity(engine::Vec3(0.0f));
        m_RigidPlane->setUseGravity(false);
    }
    clearHeightMeter();
    hideHeightLabel();
}

// ---- Boost, spin, push-back, models ----

void PlaneMovement::ApplyBoost() {
    m_IsBoosting = true;
    // Set directly, not eased; planeFlying then lets it decay, and m_IsBoosting keeps the speed
    // cap away meanwhile.
    m_CurrentSpeed = player().BoostFlyingSpeed;
    for (const auto& particle : m_BoostParticle)
        if (particle) particle->play();
    startCoroutine(SpinPlane());
}

engine::Coroutine PlaneMovement::SpinPlane() {
    if (transform().childCount() == 0) co_return;
    // Only the first child spins, so the flight attitude of the root is unaffected. The reference
    // is checked each frame because the model may disappear while the coroutine waits.
    engine::Ref<engine::GameObject> model(transform().child(0).gameObject());
    for (;;) {
        if (!model) co_return;
        engine::Transform& t = model->transform();
        engine::Vec3 e = t.localEulerAngles();
        // The easing below approaches 360 without quite reaching it, so the last degree is skipped
        // and the angles are set to zero.
        if (e.z >= 359.0f) {
            t.setLocalEulerAngles(engine::Vec3(0.0f));
            co_return;
        }
        // Clamped so that a long frame cannot overshoot. A factor of 0.1 gives a roll of 36 and
        // then 68.4.
        float f = engine::clamp01(k_SpinRate * engine::Time::deltaTime());
        t.setLocalEulerAngles(e + (engine::Vec3(0.0f, 0.0f, 360.0f) - e) * f);
        co_await engine::nextFrame();
    }
}

void PlaneMovement::WindMill(float i_Power, const engine::Vec3&) {
    // The push acts against the nose direction; the second argument is not used. States that call
    // setVelocityForward overwrite the effect in their next step.
    if (m_RigidPlane) m_RigidPlane->addForce(-transform().forward() * i_Power, engine::ForceMode::Impulse);
}

void PlaneMovement::ChangeTheme() {
    if (m_PlaneTheme) m_PlaneTheme->SwitchPlane();
}

void PlaneMovement::ResetTheme() {
    if (m_PlaneTheme) m_PlaneTheme->ResetPlanes(0);
}

engine::Ref<engine::GameObject> PlaneMovement::PlaneChasses() const {
    // Empty when no theme is assigned, so callers have to check it.
    return m_PlaneTheme ? m_PlaneTheme->GetPlaneChasses() : engine::Ref<engine::GameObject>();
}

// ---- Tutorial slow-downs ----

void PlaneMovement::OnSlowDown() {
    m_OnFlyingTutorial = true;
    // increaseSpeedToNormal later climbs back to about this speed.
    m_LastPlaneSpeed = m_CurrentSpeed;
}

void PlaneMovement::onFlyingTutorial(float i_DecreaseSpeed) {
    if (!m_OnFlyingTutorial) return;
    // The decrease is per second. The lower bound also lifts a plane that is already slower than
    // the crawl speed.
    m_CurrentSpeed = std::max(m_CurrentSpeed - fixedDt() * i_DecreaseSpeed, k_TutorialCrawlSpeed);
}

void PlaneMovement::OnIncreaseSpeedTutorial() {
    if (!m_OnFlyingTutorial) return;
    if (m_CurrentPlaneState == ePlaneState::PlaneLanded) {
        // On the ground the flag m_OnFlyingTutorial stays set until the coroutine ends, because
        // the normal easing would pull the speed back toward its target. This second flag stops
        // planeLanded from braking in the meantime.
        m_IsBackToInitialSpeed = true;
        startCoroutine(increaseSpeedToNormal());
    } else {
        m_OnFlyingTutorial = false;
    }
}

engine::Coroutine PlaneMovement::increaseSpeedToNormal() {
    // Ends within 1 of the saved speed: for 30 it stops at 29 or more. A plane already there
    // passes straight through.
    while (m_CurrentSpeed < m_LastPlaneSpeed - 1.0f) {
        m_CurrentSpeed += k_BackToSpeedRate * engine::Time::deltaTime();
        co_await engine::nextFrame();
    }
    m_IsBackToInitialSpeed = false;
    m_OnFlyingTutorial = false;
}

void PlaneMovement::OnRefuelingTutorialShow() {
    // While this is set, planeFlying holds the speed at zero and ignores steering, and UpdateFuel
    // burns nothing.
    m_OnRefuelingTutorial = true;
}

void PlaneMovement::OnRefuelingTutorialComplete() {
    m_OnRefuelingTutorial = false;
}

// ---- Fuel and refuelling ----

void PlaneMovement::UpdateFuel() {
    // Fuel burns in free flight and while refuelling; a call from another state has no effect.
    if (m_CurrentPlaneState != ePlaneState::PlaneFlying && m_CurrentPlaneState != ePlaneState::Refueling)
        return;
    if (m_OnRefuelingTutorial || m_OnFlyingTutorial) return;
    const PlayerVariablesEditor& vars = player();
    const GamePlayVariablesEditor& play = gamePlay();
    // With flying speeds from 20 to 60 and rates from 1 to 5, a speed of 21 burns 1 per second,
    // 40.5 burns 3 and 60 burns 5.
    float rate = GameManager::Remaping(m_CurrentSpeed, vars.MinFlyingSpeed + 1.0f, vars.MaxFlyingSpeed,
                                       play.FuelDecreaseSpeedMinimum, play.FuelDecreaseSpeed);
    if (m_CurrentSpeed == vars.MinFlyingSpeed) rate = 0.0f;
    // A speed below the minimum cannot add fuel, and a boost burns no more than top speed does.
    rate = std::clamp(rate, 0.0f, play.FuelDecreaseSpeed);
    // Applied after the clamp, so leaving the limits can cost more than the normal maximum.
    if (!m_InLimits) rate = play.FuelDecreaseSpeed * vars.FuelDecreaseSpeedOutOfBound;
    m_CurrentFuel -= rate * fixedDt();
    if (m_CurrentFuel <= 0.0f) {
        // Exactly zero, since planeGliding compares for equality and the exhaust asks for more
        // than zero.
        m_CurrentFuel = 0.0f;
        m_CurrentPlaneState = ePlaneState::EmptyFuel;
    }
}

float PlaneMovement::IncreaseFuel(const engine::Ref<engine::GameObject>& i_AttachPoint) {
    float dt = fixedDt();
    // Uses the physics step time, so it expects one call per physics step. UpdateFuel still burns
    // while refuelling: with 10 per second coming in and 3 burning, the tank gains 7.
    m_CurrentFuel = std::min(m_CurrentFuel + gamePlay().FuelIncreaseSpeed * dt, MaxFuel());
    const HapticsVariablesEditor& h = haptics();
    m_HapticRefuelTimer += dt;
    if (m_HapticRefuelTimer > h.RefuelingHapticDuration) {
        m_HapticRefuelTimer = 0.0f;
        haptic(h.RefuelingHaptic);
    }
    if (i_AttachPoint) planeAttachWithRefuelPlane(*i_AttachPoint);
    return m_CurrentFuel;
}

void PlaneMovement::planeAttachWithRefuelPlane(const engine::GameObject& i_AttachPoint) {
    // The pull ends slightly before the tank is full, so the plane is no longer held at the attach
    // point.
    if (m_CurrentFuel >= MaxFuel() - k_AttachFuelMargin || !m_RigidPlane) return;
    // Works like a spring: a distance of 4 with a factor of 5 gives a force of 20, fading to
    // nothing at the attach point.
    engine::Vec3 pull = (i_AttachPoint.transform().position() - transform().position()) *
                        player().PlaneAttachToRefuelPlaneSpeed;
    m_RigidPlane->addForce(pull, engine::ForceMode::Force);
}

void PlaneMovement::EnterFuelPlane(float i_FuelSpeed) {
    // The tanker's onTriggerStay calls this repeatedly during contact, so the state is renewed and
    // the speed falls a little each time.
    m_CurrentPlaneState = ePlaneState::Refueling;
    m_CurrentSpeed -= player().PlaneSpeedDecreaseSpeed * fixedDt();
    // A boost ends here while the plane is still faster than the tanker; otherwise the easing and
    // the cap in fixedUpdate would stay suspended.
    if (i_FuelSpeed < m_CurrentSpeed) m_IsBoosting = false;
    // The tanker's speed is the floor, and a slower plane is lifted to it.
    m_CurrentSpeed = std::max(m_CurrentSpeed, i_FuelSpeed);
    m_InRefuelingPlane = true;
}

void PlaneMovement::ExitFuelPlane() {
    startCoroutine(IncreaseSpeedAfterRefuel());
}

engine::Coroutine PlaneMovement::IncreaseSpeedAfterRefuel() {
    // Cleared before the first wait, because the tanker's onTriggerExit tests it and must not
    // start a second exit for the same visit.
    m_InRefuelingPlane = false;
    for (;;) {
        if (m_CurrentSpeed <= m_TargetSpeed) {
            // A state change away from refuelling (crash, gear down) ends it untouched.
            if (m_CurrentPlaneState != ePlaneState::Refueling) co_return;
            // Resumes once per frame, so it uses the frame time, unlike the physics routines. The
            // state stays Refueling until the speed exceeds the target.
            m_CurrentSpeed += player().PlaneSpeedIncreaseSpeed * engine::Time::deltaTime();
            co_await engine::nextFrame();
        } else {
            if (m_CurrentPlaneState == ePlaneState::Refueling) {
                m_CurrentPlaneState = ePlaneState::PlaneFlying;
                // Removes the small overshoot of the last increase.
                m_CurrentSpeed = m_TargetSpeed;
            }
            co_return;
        }
    }
}

void PlaneMovement::planeRefueling() {
    const PlayerVariablesEditor& vars = player();
    if (!m_IsBoosting) m_CurrentSpeed = std::min(m_CurrentSpeed, vars.MaxFlyingSpeed);
    InputManager* in = input();
    if (!in || !in->IsInputDown()) {
        // Without a finger down the joystick is centred again in each step.
        if (in) in->ResetJoystick();
    } else if (!m_IsBoosting) {
        checkControlInverted();
        if (!draggingHandle()) {
            m_TargetPlane = planeRotation();
            turnWorldToward(m_TargetPlane, vars.TurnSpeed * fixedDt());
        }
    }
    UpdateFuel();
    // planeGliding is not called in this state, so matching a slow tanker does not lower the nose.
    setVelocityForward();
}

void PlaneMovement::planeFuelEmpty() {
    const PlayerVariablesEditor& vars = player();
    float dt = fixedDt();
    // Only the heading can still be steered.
    if (!draggingHandle()) {
        engine::Vec3 rotation = planeRotation();
        // The pitch comes from the transform, so a vertical drag has no effect, while heading and
        // bank follow the steering target.
        m_TargetPlane = engine::Vec3(transform().localEulerAngles().x, rotation.y, rotation.z);
        turnWorldToward(m_TargetPlane, vars.TurnSpeed * dt);
    }
    // Read again after the turn above, so that lowering the nose does not undo the new heading.
    engine::Vec3 local = transform().localEulerAngles();
    turnLocalToward(engine::Vec3(vars.MaxNoseDown, local.y, local.z), vars.DurationToNoseDown * dt);
    setVelocityForward();
}

// ---- Landing ----

void PlaneMovement::OpenPlaneLandingGears() {
    // On the runway before take-off, or already in the approach.
    if (!m_PlayerCollider || m_PlayerCollider->enabled()) return;
    // From here on a repeated call returns at the check above.
    m_PlayerCollider->setEnabled(true);
    if (m_CurrentPlaneState != ePlaneState::PlaneLanded) {
        m_CurrentPlaneState = ePlaneState::PlaneLanding;
        if (Tutorial* t = tutorial()) t->OpenTutorial();
    }
    if (m_PlaneWheels) m_PlaneWheels->OpenWheels();
    float landingSpeed = player().TargetLandingSpeed;
    // The approach only slows the plane; one that is already slower keeps its target speed.
    if (m_CurrentSpeed > landingSpeed) {
        if (CameraManager* camera = cameraManager())
            if (AccelerationHandle* handle = camera->Handle())
                handle->SetHandleWithRespectToSpeed(landingSpeed);
        m_TargetSpeed = landingSpeed;
    }
}

void PlaneMovement::ClosePlaneLandingGears() {
    // Once play has ended, leaving the approach must not put the plane back into flight.
    if (!isPlaying()) return;
    // Lets OpenPlaneLandingGears act again on the next approach. The target speed chosen there is
    // kept.
    if (m_PlayerCollider) m_PlayerCollider->setEnabled(false);
    m_CurrentPlaneState = ePlaneState::PlaneFlying;
    if (m_PlaneWheels) m_PlaneWheels->CloseWheels();
    // The height line keeps its last points.
    hideHeightLabel();
}

void PlaneMovement::planeInLandingArea() {
    const PlayerVariablesEditor& vars = player();
    float dt = fixedDt();
    m_InvertedControls = vars.InvertControls ? 1 : -1;
    // Only the nose can be steered.
    if (!draggingHandle() && m_CurrentSpeed > vars.MinFlyingSpeed) {
        engine::Vec3 rotation = planeRotation();
        engine::Vec3 local = transform().localEulerAngles();
        float limit = vars.MaxDirectionLimitOnLanding;
        // Heading and roll are copied from the present attitude, so sideways drag has no effect.
        m_TargetPlane = engine::Vec3(std::clamp(rotation.x, -limit, limit), local.y, local.z);
        turnWorldToward(m_TargetPlane, vars.TurnSpeed * dt);
    }
    engine::Vec3 local = transform().localEulerAngles();
    // Eases heading and roll to zero relative to the parent, which lines the plane up while the
    // steered pitch stays.
    turnLocalToward(engine::Vec3(local.x, 0.0f, 0.0f), vars.AdjustPlaneRotation * dt);
    setVelocityForward();
    // The velocity is rewritten in each step, so this force gives a steady sink that does not
    // build up.
    if (m_RigidPlane)
        m_RigidPlane->addForce(engine::Vec3(0.0f, -vars.DownwardForce, 0.0f), engine::ForceMode::Force);
    UpdateFuel();
    planeGliding();
    if (vars.ShowHeightMeter) updateHeightMeter();

    const HapticsVariablesEditor& h = haptics();
    m_HapticFlyingtimer += dt;
    InputManager* in = input();
    // The timer goes on counting without input, so after a long pause the first step with a finger
    // down pulses at once.
    if (m_HapticFlyingtimer > h.FlyingHapticDuration && in && in->IsInputDown()) {
        m_HapticFlyingtimer = 0.0f;
        haptic(h.FlyingHaptic);
    }
}

void PlaneMovement::updateHeightMeter() {
    engine::Vec3 origin = transform().position();
    // Looks straight down in world space whatever the plane's attitude, and only at the layers in
    // m_DetectLayer.
    m_Hit = engine::Physics::raycast(scene(), origin, engine::Vec3(0.0f, -1.0f, 0.0f),
                                     engine::Physics::kInfinity, m_DetectLayer);
    if (!m_Hit) {
        // Over nothing the old line and label would otherwise stay at the last point found.
        clearHeightMeter();
        hideHeightLabel();
        return;
    }
    // Into the renderer's own list, whose buffer is kept from step to step.
    if (m_LineRenderer) m_LineRenderer->positions.assign({origin, m_Hit->point});
    if (m_LandingTextObject) {
        m_LandingTextObject->setActive(true);
        m_LandingTextObject->transform().setPosition(m_Hit->point);
    }
    // Truncated, then doubled: the label shows even numbers only.
    if (m_LandingText) m_LandingText->text = std::to_string(static_cast<int>(m_Hit->distance) * 2) + " m";
}

void PlaneMovement::clearHeightMeter() {
    if (m_LineRenderer) m_LineRenderer->positions.clear();
}

void PlaneMovement::hideHeightLabel() {
    if (m_LandingTextObject) m_LandingTextObject->setActive(false);
}

void PlaneMovement::PlaneLanded() {
    m_CurrentPlaneState = ePlaneState::PlaneLanded;
    if (CameraManager* camera = cameraManager()) camera->Shake();
    if (Tutorial* t = tutorial()) {
        // Ends the running hint before the one for the touchdown opens.
        t->StopTutorial();
        t->OpenTutorial();
    }
}

void PlaneMovement::planeLanded() {
    const PlayerVariablesEditor& vars = player();
    float dt = fixedDt();
    // Eases pitch, heading and roll together to zero.
    turnLocalToward(engine::Vec3(0.0f), k_LandedLevelRate * dt);
    setVelocityForward();
    // The target speed has to be exactly zero, so a plane that is slow but still under throttle
    // does not finish the level. m_HasLanded makes sure the completion is scheduled once per
    // landing.
    if (m_CurrentSpeed <= m_MinSpeedToStopPlane && m_TargetSpeed == 0.0f && isPlaying() && !m_HasLanded &&
        !m_OnFlyingTutorial) {
        m_HasLanded = true;
        invoke(k_LandedCompleteInvoke, gamePlay().LevelCompleteCallDelay, [this] { planeLandedComplete(); });
    }
    if (m_RigidPlane) m_RigidPlane->setUseGravity(false);
    clearHeightMeter();
    hideHeightLabel();
    if (!m_IsBackToInitialSpeed) onFlyingTutorial(k_LandedTutorialDecrease);

    // Roll-out pulses slow down with the plane.
    const HapticsVariablesEditor& h = haptics();
    m_HapticLandedTimer += dt;
    float interval = GameManager::Remaping(m_CurrentSpeed, 0.0f, vars.MaxFlyingSpeed,
                                           h.MaxLandingDurationHaptic, h.LandingHapticDuration);
    // The pulses stop as soon as the completion has been scheduled.
    if (m_HapticLandedTimer > interval && !m_HasLanded) {
        m_HapticLandedTimer = 0.0f;
        haptic(h.LandingHaptic);
    }
}

void PlaneMovement::planeLandedComplete() {
    // Checked again because the game may have ended or been reset during the delay. A true result
    // also means that the manager exists.
    if (isPlaying()) GameManager::Instance().LevelCompleted();
}

} // namespace glidepath
