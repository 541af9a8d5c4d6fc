/*
 * Wires the button found below this object to a change of screens, made through the menu manager,
 * with the HUD closed as the last step.
 */
#include "ui/screens/SettingsButton.h"

#include "engine/core/GameObject.h"
#include "ui/buttons/ExtendedButton.h"
#include "ui/hud/HUDManager.h"
#include "ui/menus/MenuManager.h"

namespace QuarrixSDKSlim {

void SettingsButton::SetRefs() {
    m_SettingsButton = gameObject().getComponentInChildren<ExtendedButton>(true);
}

void SettingsButton::onEnable() {
    if (m_SettingsButton) m_SettingsButton->Setup([this] { OnSettingsButtonDown(); });
}

void SettingsButton::OnSettingsButtonDown() {
    // Without a menu manager the press does nothing at all, so the HUD stays up too.
    if (glidepath::MenuManager::IsInstanceNull()) return;
    glidepath::MenuManager& menus = glidepath::MenuManager::Instance();
    menus.CloseMenuScreen("Screen_Welcome");
    menus.OpenMenuScreen("Screen_Settings");
    // The HUD fades out behind the settings screen.
    if (!glidepath::HUDManager::IsInstanceNull()) glidepath::HUDManager::Instance().Close(true);
}

} // namespace QuarrixSDKSlim
