/*
 * Keeps a switch's state, picture, knob position and handler in step. Both Set and a press end in
 * SetState, which stops a running slide, places or slides the knob, records the state and then
 * calls the handler. Enabling the object repeats this with the current state and no slide.
 */
#include "ui/screens/ToggleButton.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/screens/ImageToggle.h"

namespace QuarrixSDKSlim {

void ToggleButton::SetRefs() {
    m_Button = gameObject().getComponentInChildren<engine::Button>(true);
    engine::GameObject* title = gameObject().findDeep("Title");
    m_Title = title ? title->getComponent<engine::Text>() : nullptr;
    m_ToggleImage = gameObject().getComponentInChildren<ImageToggle>(true);
    m_OffPosition = gameObject().findDeep("offPosition");
    m_OnPosition = gameObject().findDeep("onPosition");
}

void ToggleButton::onEnable() {
    if (m_Button) m_Button->onClick.subscribe(this, &ToggleButton::OnButtonDown);
    SetState(m_isOn, false);
}

void ToggleButton::onDisable() {
    if (m_Button) m_Button->onClick.clear();
}

void ToggleButton::Set(const std::string& i_Title, bool i_State, ToggleCallback i_Callback) {
    if (m_Title) m_Title->setText(i_Title);
    // Runs before the new handler is installed, so the state given here goes to the previous
    // handler and the new one first hears of a later change or showing.
    SetState(i_State, false);
    OnToggle = i_Callback ? std::move(i_Callback) : ToggleCallback([](bool) {});
}

void ToggleButton::stopSlide() {
    // Finds the slide by its target, which SetState sets to this switch and not to the knob.
    engine::TweenManager::kill(*this);
}

void ToggleButton::SetState(bool i_SetTrue, bool i_Animate) {
    stopSlide();
    m_TargetPosition = i_SetTrue ? m_OnPosition : m_OffPosition;
    // With no marker to move to, the knob stays put, but the picture, the state and the handler
    // below still follow.
    if (m_ToggleImage && m_TargetPosition) {
        engine::Transform& knob = m_ToggleImage->transform();
        engine::Vec3 target = m_TargetPosition->transform().localPosition();
        if (i_Animate)
            // Identified by the switch, so the next stop reaches it.
            engine::tween::moveLocal(knob, target, k_SlideDuration)
                .setEase(engine::Ease::OutCirc)
                .setTarget(*this);
        else
            knob.setLocalPosition(target);
    }
    if (m_ToggleImage) m_ToggleImage->Set(i_SetTrue);
    m_isOn = i_SetTrue;
    // A copy, so a handler that replaces OnToggle does not destroy the function being run.
    ToggleCallback handler = OnToggle;
    if (handler) handler(i_SetTrue);
}

void ToggleButton::OnButtonDown() {
    stopSlide();
    SetState(!m_isOn, true);
}

} // namespace QuarrixSDKSlim
