/*
 * Registers the screens below the root under their class names as the root wakes. Names go into a
 * lookup map and also into a list, since the unordered map keeps no order. ScreensList is
 * separate: registration never fills it, and HideAllScreens touches only what it holds.
 */
#include "ui/menus/MenuScreensRefs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/MenuScreenBase.h"

namespace QuarrixSDKSlim::MenuManagerV1 {

void MenuScreensRefs::awake() {
    glidepath::MenuManager::Instance().MenuScreensRefs = this;
    for (MenuScreenBase* screen : gameObject().getComponentsInChildren<MenuScreenBase>(true))
        AddScreen(screen->ScreenName(), screen);
}

void MenuScreensRefs::AddScreen(const std::string& i_Name, MenuScreenBase* i_MenuScreenBase) {
    if (MenuScreenList.contains(i_Name)) return;
    MenuScreenList.emplace(i_Name, engine::Ref<MenuScreenBase>(i_MenuScreenBase));
    m_RegistrationOrder.push_back(i_Name);
}

MenuScreenBase* MenuScreensRefs::Find(const std::string& i_Name) const {
    auto it = MenuScreenList.find(i_Name);
    return it == MenuScreenList.end() ? nullptr : it->second.get();
}

void MenuScreensRefs::HideAllScreens() {
    for (const engine::Ref<MenuScreenBase>& screen : ScreensList)
        if (screen) screen->gameObject().setActive(false);
}

// Each direct child gives one entry, null when it has no screen; HideAllScreens skips those.
void MenuScreensRefs::reloadScreensList() {
    ScreensList.clear();
    for (engine::Transform* child : transform().children())
        ScreensList.emplace_back(child->gameObject().getComponent<MenuScreenBase>());
}

} // namespace QuarrixSDKSlim::MenuManagerV1
