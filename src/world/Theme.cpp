/*
 * Moves a level through its looks: a count of passed portals is reduced to a theme number, which
 * goes to the collected switchers and props first and to the scene's camera and fog last. A change
 * reaches only the children held in the two lists, which SetRefs fills. The count follows the
 * game-reset event while the component is enabled.
 */
#include "world/Theme.h"

#include <algorithm>

#include "core/GameManagerBase.h"
#include "core/Managers.h"
#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "plane/CameraManager.h"
#include "world/ThemeProp.h"
#include "world/ThemeSwitcher.h"

namespace glidepath {

void Theme::SetRefs() {
    // Emptied first, so a repeated call leaves no duplicates.
    m_ThemeProp.clear();
    m_ThemeSwitcher.clear();
    for (ThemeProp* prop : gameObject().getComponentsInChildren<ThemeProp>(true))
        m_ThemeProp.emplace_back(prop);
    for (ThemeSwitcher* switcher : gameObject().getComponentsInChildren<ThemeSwitcher>(true))
        m_ThemeSwitcher.emplace_back(switcher);
}

void Theme::onEnable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.subscribe(this, &Theme::OnGameReset);
    // The level controller shows the level again while the reset is being raised, and handlers
    // added during a raise miss it: a level that comes back counts its portals from 0.
    OnGameReset();
}

void Theme::onDisable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.unsubscribe(this, &Theme::OnGameReset);
}

void Theme::OnGameReset() {
    // Only the count goes back; the look and m_ShownThemeNo stay until the next ChangeThemeProps.
    m_CurrentThemeNo = 0;
}

void Theme::SwitchTheme() {
    ++m_CurrentThemeNo;
    // The count keeps growing and its remainder picks the look: with MaxThemeNo 3, the third
    // portal shows theme 0. The lower bound of 1 avoids a division by zero.
    ChangeThemeProps(m_CurrentThemeNo % std::max(MaxThemeNo, 1));
    if (!CameraManager::IsInstanceNull()) CameraManager::Instance().ChangedTheme();
    static const HapticsVariablesEditor s_Defaults;
    const GameConfig* config = GameConfig::Instance();
    if (!Managers::IsInstanceNull())
        if (QuarrixSDKSlim::IHapticManager* haptics = Managers::Instance().Haptics())
            // No plain vibration as a fallback; legacy devices may vibrate.
            haptics->PlayHaptic((config ? config->Haptics : s_Defaults).PortalHaptic, false, true);
}

void Theme::ChangeThemeProps(int i_CurrentTheme) {
    m_ShownThemeNo = i_CurrentTheme;
    for (const engine::Ref<ThemeSwitcher>& switcher : m_ThemeSwitcher)
        if (switcher) switcher->SwitchTheme(i_CurrentTheme);
    for (const engine::Ref<ThemeProp>& prop : m_ThemeProp)
        if (prop) prop->UpdateTheme(static_cast<float>(i_CurrentTheme));
    // Surfaces and props are already switched here; a theme without a colour entry keeps the
    // previous sky and fog.
    if (i_CurrentTheme < 0 || i_CurrentTheme >= static_cast<int>(m_CustomThemes.size())) return;
    const CustomThemes& colours = m_CustomThemes[i_CurrentTheme];
    engine::Scene& scene = gameObject().scene();
    if (engine::Camera* camera = engine::Camera::main(scene)) camera->backgroundColour = colours.CameraColor;
    engine::RenderSettings::of(scene).fogColour = colours.FogColor;
}

} // namespace glidepath
