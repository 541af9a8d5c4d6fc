/*
 * Runs the looks of a cockpit button and detects presses on it with a ray from the camera.
 * OpenLanding arms it and starts an endless colour pulse; from then on onInputDown lets a hit on
 * the tagged collider light it. ResetButton restores the idle look, and a game reset also disarms
 * it.
 */
#include "plane/LandButton.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "plane/InputManager.h"

namespace glidepath {

void LandButton::onEnable() {
    GameManager::OnGameReset.subscribe(this, &LandButton::onGameReset);
    QuarrixSDKSlim::InputManager::OnInputDown.subscribe(this, &LandButton::onInputDown);
}

void LandButton::onDisable() {
    GameManager::OnGameReset.unsubscribe(this, &LandButton::onGameReset);
    QuarrixSDKSlim::InputManager::OnInputDown.unsubscribe(this, &LandButton::onInputDown);
}

void LandButton::onGameReset() {
    // ResetButton changes appearance only, so the armed flag is cleared separately.
    ResetButton();
    m_IsInLandingState = false;
}

void LandButton::setColour(const engine::Vec4& i_Colour) {
    if (m_ButtonMesh) m_ButtonMesh->instanceMaterial().colour = i_Colour;
}

void LandButton::killPulse() {
    if (m_ButtonMesh) engine::TweenManager::kill(m_ButtonMesh->gameObject());
}

void LandButton::ResetButton() {
    // The pulse must end first, or its next update would paint over the idle colour.
    killPulse();
    setColour(m_DisableColor);
    if (m_PressText) m_PressText->setActive(false);
    if (m_PressButtonContainer) m_PressButtonContainer->transform().setLocalEulerAngles(k_CoverClosed);
}

void LandButton::OpenLanding() {
    m_IsInLandingState = true;
    // The pulse starts from this white and swings to m_EnableColor and back.
    setColour(engine::Vec4(1.0f));
    if (m_ButtonMesh) {
        engine::MeshRenderer* mesh = m_ButtonMesh.get();
        // The tween has no end of its own, so its callbacks hold a checked reference and do
        // nothing once the mesh is gone.
        engine::Ref<engine::MeshRenderer> ref(mesh);
        engine::tween::to([ref] { return ref ? ref->instanceMaterial().colour : engine::Vec4(0.0f); },
                          [ref](const engine::Vec4& c) {
                              if (ref) ref->instanceMaterial().colour = c;
                          },
                          m_EnableColor, k_PulseDuration)
            .setLoops(-1, engine::LoopType::Yoyo)
            .setTarget(mesh->gameObject());
    }
    if (m_PressText) m_PressText->setActive(true);
    if (m_PressButtonContainer)
        engine::tween::rotateLocal(m_PressButtonContainer->transform(), k_CoverOpen, m_OpenSpeed);
}

void LandButton::ButtonPressed() {
    // Stops the pulse so that the lit colour stays; cover and hint are left as they are.
    killPulse();
    setColour(m_ButtonOnColor);
}

void LandButton::onInputDown(engine::Vec2 i_ScreenPosition) {
    engine::Camera* camera = engine::Camera::main(scene());
    if (!camera) return;
    // The input manager measures with y up; camera screen points have y down.
    engine::Vec2 screen(i_ScreenPosition.x, float(engine::Screen::height()) - i_ScreenPosition.y);
    std::optional<engine::RaycastHit> result =
        engine::Physics::raycast(scene(), camera->screenPointToRay(screen));
    if (!result) return;
    // A press that strikes nothing has already returned, so this keeps the last successful hit.
    hit = *result;
    if (m_IsInLandingState && hit.collider && hit.collider->gameObject().compareTag(k_ButtonTag))
        ButtonPressed();
}

} // namespace glidepath
