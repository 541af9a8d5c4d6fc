/*
 * Turns the pointer's screen position into drag distances per physics step and into the state of a
 * virtual joystick. InputDown stores the press point, fixedUpdate then measures against that point
 * and against the previous step while the press lasts, and InputUp clears the result. Drag
 * distances are kept in positions multiplied by the screen data's Scaling, while the joystick
 * works on the plain pointer position. Sensitivity enters when DeltaDrag or Drag is read, so the
 * values raised with the events do not contain it.
 */
#include "plane/InputManager.h"

#include <glm/geometric.hpp>

#include "core/GameManager.h"
#include "core/config/GameConfig.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "plane/PlaneMovement.h"
#include "ui/hud/HUDManager.h"

namespace QuarrixSDKSlim {

namespace {

// Compared with a squared length, so it stands for a movement of 0.00001 units.
constexpr float k_MinSquaredDrag = 1e-10f;

bool isZero(engine::Vec2 i_Value) {
    return glm::dot(i_Value, i_Value) < k_MinSquaredDrag;
}

} // namespace

const InputVariablesEditorBase& InputManager::inputVars() {
    // Static because the function returns a reference, which must outlive the call when there is
    // no configuration.
    static const glidepath::InputVariablesEditor s_Defaults;
    if (const glidepath::GameConfig* config = glidepath::GameConfig::Instance()) return config->Input;
    return s_Defaults;
}

// Screen position with the origin at the bottom left and y up, so an upward drag is positive.
engine::Vec3 InputManager::pointerPosition() {
    engine::Vec2 window = engine::Input::mousePosition();
    // With a screen height of 1000, a window y of 200 becomes 800.
    return {window.x, float(engine::Screen::height()) - window.y, 0.0f};
}

bool InputManager::isPlaneFlying() {
    return !glidepath::PlaneMovement::IsInstanceNull() &&
           glidepath::PlaneMovement::Instance().CurrentPlaneState() == glidepath::ePlaneState::PlaneFlying;
}

void InputManager::OnAwakeEvent() {
    m_ScreenData.CalculateData(LogScreenData);
}

void InputManager::onEnable() {
    glidepath::GameManager::OnLevelStarted.subscribe(this, &InputManager::onLevelStarted);
}

void InputManager::onDisable() {
    Singleton<InputManager>::onDisable();
    glidepath::GameManager::OnLevelStarted.unsubscribe(this, &InputManager::onLevelStarted);
}

// Clears the joystick alone; a finger already held down keeps its press point and goes on
// dragging.
void InputManager::onLevelStarted() {
    m_JoystickDirection = engine::Vec2(0.0f);
    m_JoystickPosition = engine::Vec2(0.0f);
    m_JoystickHandlePosition = engine::Vec2(0.0f);
}

void InputManager::InputDown() {
    m_IsInputDown = true;
    engine::Vec3 pointer = pointerPosition();
    engine::Vec3 p = pointer * m_ScreenData.Scaling;
    m_InputDownPos = p;
    // Both reference points start at the press, so the first step measures its movement from
    // there.
    m_LastInputPos = p;
    m_Drag = engine::Vec2(0.0f);
    m_DeltaDrag = engine::Vec2(0.0f);
    if (inputVars().IsUseJoystick && isPlaneFlying()) placeJoystick(engine::Vec2(pointer));
    OnInputDown.raise(engine::Vec2(pointer));
}

void InputManager::InputUp() {
    m_IsInputDown = false;
    // fixedUpdate returns early after a release, so without this DeltaDrag would go on reporting
    // the last movement.
    m_Drag = engine::Vec2(0.0f);
    m_DeltaDrag = engine::Vec2(0.0f);
    OnInputUp.raise();
    ResetJoystick();
}

void InputManager::fixedUpdate() {
    if (!m_IsInputDown) return;
    engine::Vec3 pointer = pointerPosition();
    engine::Vec3 p = pointer * m_ScreenData.Scaling;
    m_Drag = engine::Vec2(p - m_InputDownPos);
    m_DeltaDrag = engine::Vec2(p - m_LastInputPos);
    if (!isZero(m_Drag)) OnDrag.raise(m_Drag);
    if (!isZero(m_DeltaDrag)) OnDragDelta.raise(m_DeltaDrag);
    // Moved on only after the delta is taken, or every step would measure zero.
    m_LastInputPos = p;
    if (inputVars().IsUseJoystick) updateJoystick(engine::Vec2(pointer));
}

engine::Vec2 InputManager::scaled(engine::Vec2 i_Raw) const {
    return i_Raw * inputVars().DragSensitivity / m_ScreenData.FinalDPI * m_ScreenData.Scaling;
}

engine::Vec2 InputManager::DeltaDrag() const {
    return scaled(m_DeltaDrag);
}

engine::Vec2 InputManager::Drag() const {
    return scaled(m_Drag);
}

void InputManager::placeJoystick(engine::Vec2 i_Pointer) {
    const JoystickData& joystick = inputVars().Joystick;
    if (joystick.IsResetDirection) {
        // A new press keeps only a hint of the old direction, so the knob starts almost centred.
        if (!isZero(m_JoystickDirection)) {
            // updateJoystick divides this offset by the radius, so with a radius of 100 the new
            // deflection is 0.0005.
            m_JoystickDirection = glm::normalize(m_JoystickDirection) * 0.05f;
            m_JoystickPosition = i_Pointer - m_JoystickDirection;
        } else {
            m_JoystickPosition = i_Pointer;
        }
    } else {
        // The knob starts where it was left.
        m_JoystickPosition = i_Pointer - m_JoystickDirection * joystick.Radius;
    }
    updateJoystick(i_Pointer);
}

void InputManager::updateJoystick(engine::Vec2 i_Pointer) {
    const JoystickData& joystick = inputVars().Joystick;
    // The radius must not be zero. A length of 1 means the knob is at the rim.
    m_JoystickDirection = (i_Pointer - m_JoystickPosition) / joystick.Radius;
    if (glm::length(m_JoystickDirection) > 1.0f) {
        if (joystick.IsStatic) {
            m_JoystickDirection = glm::normalize(m_JoystickDirection);
        } else {
            // The base trails the finger, staying one radius behind it.
            float distance = glm::length(i_Pointer - m_JoystickPosition);
            m_JoystickDirection = glm::normalize(m_JoystickDirection);
            // With a radius of 100 and the pointer 150 from the base, the base moves 50 and full
            // deflection remains.
            m_JoystickPosition += m_JoystickDirection * (distance - joystick.Radius);
        }
    }
    // An offset from the base, not a screen position.
    m_JoystickHandlePosition = m_JoystickDirection * joystick.Radius;
}

void InputManager::ResetJoystick() {
    m_JoystickDirection = engine::Vec2(0.0f);
    m_JoystickPosition = engine::Vec2(pointerPosition());
    // No deflection: the knob sits on the base.
    m_JoystickHandlePosition = engine::Vec2(0.0f);
    if (!glidepath::HUDManager::IsInstanceNull()) glidepath::HUDManager::Instance().OpenJoystick();
}

} // namespace QuarrixSDKSlim
