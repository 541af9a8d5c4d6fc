/*
 * Shows the start screen and closes it once a level is running. A tap only asks the game manager
 * to start; the screen closes when OnLevelStarted comes back, the subscription being held from
 * onEnable to onDisable.
 */
#include "ui/screens/Screen_Welcome.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "ui/buttons/ExtendedButton.h"

namespace glidepath {

void Screen_Welcome::SetRefs() {
    MenuScreenBase::SetRefs();
    m_SettingsButton = gameObject().findDeep("SettingsButton");
    m_VibrationButton = gameObject().findDeep("VibrationButton");
    engine::GameObject* tap = gameObject().findDeep("Tap To Start Button");
    m_TapToStart = tap ? tap->getComponent<QuarrixSDKSlim::ExtendedButton>() : nullptr;
}

void Screen_Welcome::onEnable() {
    MenuScreenBase::onEnable();
    GameManager::OnLevelStarted.subscribe(this, &Screen_Welcome::OnLevelStarted);
    if (m_TapToStart) m_TapToStart->Setup([this] { OnTapToStart(); });
    SetSettingsButton();
}

void Screen_Welcome::onDisable() {
    MenuScreenBase::onDisable();
    GameManager::OnLevelStarted.unsubscribe(this, &Screen_Welcome::OnLevelStarted);
}

void Screen_Welcome::OnTapToStart() {
    if (!GameManager::IsInstanceNull()) GameManager::Instance().StartGame();
}

void Screen_Welcome::OnLevelStarted() {
    Close();
}

void Screen_Welcome::Reset() {
    MenuScreenBase::Reset();
    SetSettingsButton();
}

void Screen_Welcome::SetSettingsButton() {
    // The two objects get opposite states from one flag, so they are not both switched on here. It
    // is read again at each showing and each Reset, which lets a changed setting take effect.
    bool useSettings = m_MenuVars().UseScreenSettings;
    if (m_SettingsButton) m_SettingsButton->setActive(useSettings);
    if (m_VibrationButton) m_VibrationButton->setActive(!useSettings);
}

} // namespace glidepath
