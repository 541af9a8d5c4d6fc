/*
 * Runs a throttle lever whose wanted height, m_DragValue, is the state everything else follows.
 * Input and tutorial events only set flags; fixedUpdate reads them and moves m_DragValue by
 * dragging, by automatic slow-down or by refuelling. setHandle then turns the height into a speed
 * and a text readout, and fixedUpdate decides whether that speed is passed to the plane. The
 * visible knob trails behind, easing toward m_DragValue on each step that reaches the end of
 * fixedUpdate.
 */
#include "plane/AccelerationHandle.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "core/config/GameConfig.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "plane/InputManager.h"
#include "plane/PlaneMovement.h"
#include "ui/hud/HUDManager.h"

namespace glidepath {

namespace {

using QuarrixSDKSlim::eGameState;
using QuarrixSDKSlim::InputManager;

// How far above the bottom the lever settles while the plane refuels.
constexpr float k_RefuelingFloorOffset = 0.1f;
// Lever travel per second while refuelling, down in the tanker's zone and back up after it.
constexpr float k_RefuelingHandleSpeed = 1.0f;

bool isPlaying() {
    return !GameManager::IsInstanceNull() && GameManager::Instance().GameState == eGameState::Playing;
}

} // namespace

// Looks the config up on each call and falls back to default-constructed values while there is
// none, so callers always get a usable reference.
const PlayerVariablesEditor& AccelerationHandle::playerVars() {
    static const PlayerVariablesEditor s_Defaults;
    if (const GameConfig* config = GameConfig::Instance()) return config->Player;
    return s_Defaults;
}

// Each subscription here needs its match in onDisable. Enabling also puts the lever back at the
// bottom.
void AccelerationHandle::onEnable() {
    GameManager::OnGameReset.subscribe(this, &AccelerationHandle::onGameReset);
    InputManager::OnInputDown.subscribe(this, &AccelerationHandle::onInputDown);
    InputManager::OnInputUp.subscribe(this, &AccelerationHandle::onInputUp);
    HUDManager::OnSlowDownTutorial.subscribe(this, &AccelerationHandle::onSlowDownTutorial);
    HUDManager::OnIncreaseSpeedTutorial.subscribe(this, &AccelerationHandle::onIncreaseSpeedTutorial);
    ResetHandle();
}

void AccelerationHandle::onDisable() {
    GameManager::OnGameReset.unsubscribe(this, &AccelerationHandle::onGameReset);
    InputManager::OnInputDown.unsubscribe(this, &AccelerationHandle::onInputDown);
    InputManager::OnInputUp.unsubscribe(this, &AccelerationHandle::onInputUp);
    HUDManager::OnSlowDownTutorial.unsubscribe(this, &AccelerationHandle::onSlowDownTutorial);
    HUDManager::OnIncreaseSpeedTutorial.unsubscribe(this, &AccelerationHandle::onIncreaseSpeedTutorial);
}

void AccelerationHandle::onGameReset() {
    ResetHandle();
    m_OnFlyingTutorial = false;
}

// The freeze lasts until the increase-speed tutorial event or a game reset clears it.
void AccelerationHandle::onSlowDownTutorial() {
    m_OnFlyingTutorial = true;
}

void AccelerationHandle::onIncreaseSpeedTutorial() {
    m_OnFlyingTutorial = false;
}

// Starts a drag only if the ray from the main camera meets a collider tagged as the grip. hit is
// replaced by whatever was struck, grip or not, and is left alone on a miss.
void AccelerationHandle::onInputDown(engine::Vec2 i_ScreenPosition) {
    engine::Camera* camera = engine::Camera::main(scene());
    if (!camera) return;
    // The input manager measures with y up; camera screen points have y down.
    engine::Vec2 screen(i_ScreenPosition.x, float(engine::Screen::height()) - i_ScreenPosition.y);
    std::optional<engine::RaycastHit> result =
        engine::Physics::raycast(scene(), camera->screenPointToRay(screen));
    if (!result) return;
    hit = *result;
    if (hit.collider && hit.collider->gameObject().tag() == k_GripTag) m_CanDrag = true;
}

void AccelerationHandle::onInputUp() {
    m_CanDrag = false;
}

// Sets the knob's position directly as well as m_DragValue, so there is no gap left to ease and
// the lever jumps to the bottom. The plane is not told of a new speed.
void AccelerationHandle::ResetHandle() {
    m_DragValue = m_HandleLimit.x;
    if (engine::GameObject* knob = m_Handle.get()) {
        engine::Vec3 local = knob->transform().localPosition();
        local.y = m_HandleLimit.x;
        knob->transform().setLocalPosition(local);
    }
    if (engine::TextLabel3D* text = m_Text.get()) text->text = std::string("0") + k_SpeedUnit;
}

float AccelerationHandle::heightOfSpeed(float i_Speed) const {
    const PlayerVariablesEditor& vars = playerVars();
    return GameManager::Remaping(i_Speed, vars.MinFlyingSpeed, vars.MaxFlyingSpeed, m_HandleLimit.x,
                                 m_HandleLimit.y);
}

void AccelerationHandle::SetHandleWithRespectToSpeed(float i_Speed) {
    m_DragValue = std::clamp(m_DragValue, m_HandleLimit.x, std::max(m_HandleLimit.x, heightOfSpeed(i_Speed)));
    setHandle();
}

// Clamps m_DragValue to the lever's limits, refreshes the readout and returns the matching speed.
// It does not touch the plane, so callers that only need the text can ignore the result.
float AccelerationHandle::setHandle() {
    const PlayerVariablesEditor& vars = playerVars();
    m_DragValue = std::clamp(m_DragValue, m_HandleLimit.x, m_HandleLimit.y);
    bool landed = !PlaneMovement::IsInstanceNull() &&
                  PlaneMovement::Instance().CurrentPlaneState() == ePlaneState::PlaneLanded;
    // In flight the bottom of the lever is just below the gliding threshold; landed it is a stop.
    float low = landed ? 0.0f : vars.MinFlyingSpeed - 2.0f;
    float speed =
        GameManager::Remaping(m_DragValue, m_HandleLimit.x, m_HandleLimit.y, low, vars.MaxFlyingSpeed);
    // Shifts the scale so the bottom of the lever reads 0 even in flight. With a minimum of 10, a
    // maximum of 50 and a multiplier of 10, speeds 8 to 50 are shown on a scale of 0 to 500.
    float shown =
        GameManager::Remaping(speed, low, vars.MaxFlyingSpeed, 0.0f, m_SpeedMultiplier * vars.MaxFlyingSpeed);
    // A degenerate speed range (maximum equal to the bottom speed) reads 0 rather than garbage.
    int readout = std::isfinite(shown) ? int(shown) : 0;
    if (engine::TextLabel3D* text = m_Text.get()) text->text = std::to_string(readout) + k_SpeedUnit;
    return speed;
}

// Works in two stages: pick a new m_DragValue from the plane's state, then ease the knob toward
// it. The second stage also runs while the game is not playing, so the knob can finish its
// movement.
void AccelerationHandle::fixedUpdate() {
    const PlayerVariablesEditor& vars = playerVars();
    float dt = float(engine::Time::fixedDeltaTime());
    PlaneMovement* plane = PlaneMovement::IsInstanceNull() ? nullptr : &PlaneMovement::Instance();
    bool refueling = plane && plane->CurrentPlaneState() == ePlaneState::Refueling;
    if (isPlaying()) {
        if (plane && !refueling && !plane->HasLanded()) {
            ePlaneState state = plane->CurrentPlaneState();
            if (m_CanDrag) {
                // A tutorial slow-down freezes the lever where it is, easing included.
                if (m_OnFlyingTutorial) return;
                // Adding before setHandle clamps means a drag past the end is not stored up, and
                // the lever answers at once when the drag reverses.
                m_DragValue += InputManager::Instance().DeltaDrag().y * dt * vars.HandleDrag;
                plane->PlaneSpeed(setHandle());
            } else if (state == ePlaneState::PlaneLanded || state == ePlaneState::EmptyFuel) {
                if (m_OnFlyingTutorial) return;
                // Reached only while the grip is not held, so a player's drag takes priority over
                // the automatic slow-down.
                m_DragValue -= vars.AutoSlowDownPlane * dt;
                plane->PlaneSpeed(setHandle());
            }
        } else if (refueling) {
            if (plane->InRefuelingPlane()) {
                // Sinks at a steady rate and stops 0.1 above the bottom. With a bottom of 0 and a
                // step of 0.02 s, 0.5 goes to 0.48; a lever that starts below 0.1 is lifted to it
                // at once.
                m_DragValue = std::clamp(m_DragValue - k_RefuelingHandleSpeed * dt,
                                         m_HandleLimit.x + k_RefuelingFloorOffset, m_HandleLimit.y);
            } else {
                // Back up toward the speed the plane kept through the refuelling, never past it.
                m_DragValue = std::clamp(m_DragValue + k_RefuelingHandleSpeed * dt, m_HandleLimit.x,
                                         std::max(m_HandleLimit.x, heightOfSpeed(plane->PlaneTargetSpeed())));
            }
            // Readout only: the plane keeps the target it had when it reached the tanker.
            setHandle();
        }
        if (engine::MeshRenderer* highlight = m_HandleMesh.get()) highlight->setEnabled(false);
    } else if (engine::MeshRenderer* highlight = m_HandleMesh.get()) {
        highlight->setEnabled(true);
    }
    if (engine::GameObject* knob = m_Handle.get()) {
        // A per-step factor, not scaled by the step length.
        float factor = refueling ? vars.HandleLerpSpeed * 0.5f : vars.HandleLerpSpeed;
        engine::Vec3 local = knob->transform().localPosition();
        // Closes a fixed share of the remaining gap each step: at factor 0.2 a gap of 1 shrinks to
        // 0.8, then 0.64. Limiting the factor to 1 stops the knob from overshooting.
        local.y = local.y + (m_DragValue - local.y) * std::clamp(factor, 0.0f, 1.0f);
        knob->transform().setLocalPosition(local);
    }
}

} // namespace glidepath
