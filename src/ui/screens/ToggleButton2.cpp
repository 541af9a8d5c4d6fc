/*
 * Keeps a switch's picture, its state and its handler in step through SetState, which a press, a
 * Set and each enabling all reach. The press comes from the extended button, wired anew in
 * onEnable.
 */
#include "ui/screens/ToggleButton2.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/buttons/ExtendedButton.h"
#include "ui/screens/ImageToggle.h"

namespace QuarrixSDKSlim {

void ToggleButton2::SetRefs() {
    m_Button = gameObject().getComponentInChildren<ExtendedButton>(true);
    engine::GameObject* title = gameObject().findDeep("Title");
    m_Title = title ? title->getComponent<engine::Text>() : nullptr;
    m_ToggleImage = gameObject().getComponentInChildren<ImageToggle>(true);
}

void ToggleButton2::onEnable() {
    if (m_Button) m_Button->Setup([this] { OnButtonDown(); });
    SetState(m_isOn);
}

void ToggleButton2::Set(const std::string& i_Title, bool i_State, ToggleCallback i_Callback) {
    if (m_Title) m_Title->setText(i_Title);
    SetState(i_State);
    // An empty callback becomes one that does nothing, which also drops the earlier handler.
    OnToggle = i_Callback ? std::move(i_Callback) : ToggleCallback([](bool) {});
}

void ToggleButton2::SetState(bool i_SetTrue) {
    if (m_ToggleImage) m_ToggleImage->Set(i_SetTrue);
    // Recorded before the handler runs, so a handler that reads m_isOn sees the new state.
    m_isOn = i_SetTrue;
    // A copy: the handler may install another one while it runs.
    ToggleCallback handler = OnToggle;
    if (handler) handler(i_SetTrue);
}

void ToggleButton2::OnButtonDown() {
    SetState(!m_isOn);
}

} // namespace QuarrixSDKSlim
