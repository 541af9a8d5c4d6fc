/*
 * Binds named shortcuts to keys and runs their actions. The table starts with its names and keys
 * in place; SetGameLoopActions fills the first seven slots by position, SetShortcut works by name,
 * and update turns key presses into TriggerShortcut calls. Callers may also trigger a shortcut by
 * name, which skips the checks in update.
 */
#include "devtools/ShortcutsManagerBase.h"

#include "core/GameLoopServices.h"
#include "core/config/GameSettings.h"
#include "devtools/ShortcutsManager.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"

namespace QuarrixSDKSlim {

namespace {
const std::string kConsentScreen = "Screen_GDPR";
const std::string k_ToggleConsentScreen = "Toggle Consent Screen";
} // namespace

void ShortcutsManagerBase::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    // The consent screen normally waits for the ads start-up; this shows or hides it on demand.
    SetShortcut(k_ToggleConsentScreen, "G", [this] {
        IMenuManager* menus = scene().findObjectOfType<IMenuManager>();
        if (!menus) return;
        if (menus->IsScreenOpen(kConsentScreen))
            menus->CloseScreen(kConsentScreen);
        else
            menus->OpenScreen(kConsentScreen);
    });
}

void ShortcutsManagerBase::SetGameLoopActions(std::array<std::function<void()>, 7> i_Actions) {
    for (std::size_t i = 0; i < i_Actions.size(); ++i)
        m_Shortcuts[i].Action = std::move(i_Actions[i]);
}

void ShortcutsManagerBase::SetShortcut(const std::string& i_Name, const std::string& i_Key,
                                       std::function<void()> i_Action) {
    for (Shortcut& shortcut : m_Shortcuts) {
        if (shortcut.Name != i_Name) continue;
        shortcut.Key = i_Key;
        shortcut.Action = std::move(i_Action);
        return;
    }
    m_Shortcuts.push_back({i_Name, i_Key, std::move(i_Action)});
}

bool ShortcutsManagerBase::TriggerShortcut(const std::string& i_Name) {
    for (const Shortcut& shortcut : m_Shortcuts) {
        if (shortcut.Name != i_Name || !shortcut.Action) continue;
        // A copy: the action may hand over new actions while it runs.
        std::function<void()> action = shortcut.Action;
        // Without the copy, an action that rebinds its own shortcut would destroy the function
        // being run.
        action();
        return true;
    }
    return false;
}

void ShortcutsManagerBase::update() {
    Singleton::update();
    if (!engine::Application::isDevelopmentBuild()) return;
    const GameSettings* settings = GameSettings::Instance();
    // Missing settings leave the shortcuts on; only an explicit switch turns them off.
    if (settings && !settings->Shortcuts.IsShortcutsEnabled) return;
    // Goes by index and rereads the size each time, because an action may add a shortcut and move
    // the vector's storage. Shortcuts that share a key all run.
    for (std::size_t i = 0; i < m_Shortcuts.size(); ++i)
        if (engine::Input::getKeyDown(m_Shortcuts[i].Key)) TriggerShortcut(m_Shortcuts[i].Name);
}

} // namespace QuarrixSDKSlim
