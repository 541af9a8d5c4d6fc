#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/Singleton.h"

namespace glidepath {
class ShortcutsManager;
}

namespace QuarrixSDKSlim {

// Keyboard shortcuts that drive the game loop in development builds. The game loop hands over
// its seven simulate operations; each is bound to a name and a function key. F8 belongs to the QA
// report, which binds its save action while it runs.
class ShortcutsManagerBase : public Singleton<glidepath::ShortcutsManager> {
  public:
    struct Shortcut {
        std::string Name;
        std::string Key; // SDL key name
        std::function<void()> Action;
    };

    // The game loop's operations, in this order: level completed, level failed with revive,
    // level failed, previous level, next level, reset level, reset game.
    void SetGameLoopActions(std::array<std::function<void()>, 7> i_Actions);

    // Binds a further shortcut, or gives one of that name a new key and action. The scene binds
    // the ads manager's debug entries this way.
    void SetShortcut(const std::string& i_Name, const std::string& i_Key, std::function<void()> i_Action);

    // Runs the shortcut of that name; false when there is none or it has no action yet.
    bool TriggerShortcut(const std::string& i_Name);

    const std::vector<Shortcut>& Shortcuts() const { return m_Shortcuts; }

  protected:
    void OnAwakeEvent() override;
    void update() override;

  private:
    std::vector<Shortcut> m_Shortcuts = {
        {"Level Complete", "F1", nullptr}, {"Level Failed With Revive", "F2", nullptr},
        {"Level Failed", "F3", nullptr},   {"Previous Level", "F4", nullptr},
        {"Next Level", "F5", nullptr},     {"Reset Level", "F6", nullptr},
        {"Reset Game", "F7", nullptr},     {"Toggle Consent Screen", "G", nullptr},
        {"Save QA Report", "F8", nullptr},
    };
};

} // namespace QuarrixSDKSlim
