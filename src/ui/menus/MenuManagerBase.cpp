/*
 * Turns screen names into screens through the registered root and leaves the fading to the screen
 * itself. The screen calls back at the start and end of each fade, and the end callbacks alone add
 * to or remove from OpenedScreens. A screen therefore counts as opened from the end of its opening
 * fade until the end of its closing one.
 */
#include "ui/menus/MenuManagerBase.h"

#include <algorithm>

#include "core/GameManager.h"
#include "ui/menus/MenuManager.h"

namespace QuarrixSDKSlim::MenuManagerV1 {

// Null without a root or a match, which makes the open and close calls do nothing.
MenuScreenBase* MenuManagerBase::findScreen(const std::string& i_Name) const {
    return MenuScreensRefs ? MenuScreensRefs->Find(i_Name) : nullptr;
}

void MenuManagerBase::OpenMenuScreen(const std::string& i_MenuScreen) {
    if (MenuScreenBase* screen = findScreen(i_MenuScreen)) screen->Open();
}

void MenuManagerBase::OpenMenuScreen(const std::string& i_MenuScreen, bool i_Animate) {
    if (MenuScreenBase* screen = findScreen(i_MenuScreen)) screen->Open(i_Animate);
}

void MenuManagerBase::CloseMenuScreen(const std::string& i_MenuScreen) {
    if (MenuScreenBase* screen = findScreen(i_MenuScreen)) screen->Close();
}

void MenuManagerBase::CloseMenuScreen(const std::string& i_MenuScreen, bool i_Animate) {
    if (MenuScreenBase* screen = findScreen(i_MenuScreen)) screen->Close(i_Animate);
}

void MenuManagerBase::CloseAll() {
    if (!MenuScreensRefs) return;
    // A copy: a screen's close may register nothing new, but the list must not move under us.
    std::vector<std::string> order = MenuScreensRefs->RegistrationOrder();
    // Closes hidden screens too, since it walks the registered names and not OpenedScreens.
    for (const std::string& name : order)
        if (MenuScreenBase* screen = findScreen(name)) screen->Close();
}

bool MenuManagerBase::IsScreenOpened(const std::string& i_MenuScreen) const {
    MenuScreenBase* screen = findScreen(i_MenuScreen);
    if (!screen) return false;
    // The list holds object names, which may differ from the registered name, so the screen is
    // looked up first.
    return std::find(OpenedScreens.begin(), OpenedScreens.end(), screen->gameObject().name()) !=
           OpenedScreens.end();
}

void MenuManagerBase::OnCoreLoop_Reset() {
    // Emptied here because a screen's Reset sets its visibility directly, without the end
    // callbacks.
    OpenedScreens.clear();
    if (!MenuScreensRefs) return;
    std::vector<std::string> order = MenuScreensRefs->RegistrationOrder();
    for (const std::string& name : order)
        if (MenuScreenBase* screen = findScreen(name)) screen->Reset();
}

void MenuManagerBase::OnMenu_ScreenOpenStart(MenuScreenBase&) {}

void MenuManagerBase::OnMenu_ScreenOpenEnd(MenuScreenBase& i_Screen) {
    // Also reached when a new fade cuts the opening one short, so the matching close finds its
    // entry.
    OpenedScreens.push_back(i_Screen.gameObject().name());
}

void MenuManagerBase::OnMenu_ScreenCloseStart(MenuScreenBase&) {}

void MenuManagerBase::OnMenu_ScreenCloseEnd(MenuScreenBase& i_Screen) {
    auto it = std::find(OpenedScreens.begin(), OpenedScreens.end(), i_Screen.gameObject().name());
    // Removes one entry only: after two opens and one close the screen is still listed once.
    if (it != OpenedScreens.end()) OpenedScreens.erase(it);
}

void MenuManagerBase::start() {
    Singleton::start();
}

void MenuManagerBase::onEnable() {
    Singleton::onEnable();
    // Resets are heard only while enabled; onDisable must undo this same subscription.
    glidepath::GameManager::OnGameReset.subscribe(this, &MenuManagerBase::OnCoreLoop_Reset);
}

void MenuManagerBase::onDisable() {
    Singleton::onDisable();
    glidepath::GameManager::OnGameReset.unsubscribe(this, &MenuManagerBase::OnCoreLoop_Reset);
}

} // namespace QuarrixSDKSlim::MenuManagerV1
