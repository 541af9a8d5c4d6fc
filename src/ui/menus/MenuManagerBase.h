#pragma once

#include <string>
#include <vector>

#include "core/GameLoopServices.h"
#include "core/Singleton.h"
#include "engine/core/Ref.h"
#include "ui/menus/MenuScreenBase.h"
#include "ui/menus/MenuScreensRefs.h"

namespace glidepath {
class MenuManager;
}

namespace QuarrixSDKSlim::MenuManagerV1 {

// Opens and closes the screens by name, remembers which are open, and puts every screen back
// into its initial visibility when the game resets. Screens are independent: opening one never
// closes another.
class MenuManagerBase : public Singleton<glidepath::MenuManager>, public IMenuManager {
  public:
    // Null until the screens root registers itself.
    engine::Ref<MenuManagerV1::MenuScreensRefs> MenuScreensRefs;
    // Object names of the screens whose opening fade completed and whose closing fade has not;
    // a screen opened twice without a close in between is listed twice.
    std::vector<std::string> OpenedScreens;

    void OpenMenuScreen(const std::string& i_MenuScreen);
    void OpenMenuScreen(const std::string& i_MenuScreen, bool i_Animate);
    void CloseMenuScreen(const std::string& i_MenuScreen);
    void CloseMenuScreen(const std::string& i_MenuScreen, bool i_Animate);
    void CloseAll();
    // False for a name that is not registered (or before the root registered).
    bool IsScreenOpened(const std::string& i_MenuScreen) const;

    // The screen registered under T's class name, or null.
    template <class T> T* GetMenuScreen() const {
        return dynamic_cast<T*>(findScreen(MenuScreenBase::ClassName(typeid(T))));
    }

    virtual void OnCoreLoop_Reset();
    virtual void OnMenu_ScreenOpenStart(MenuScreenBase& i_Screen);
    virtual void OnMenu_ScreenOpenEnd(MenuScreenBase& i_Screen);
    virtual void OnMenu_ScreenCloseStart(MenuScreenBase& i_Screen);
    virtual void OnMenu_ScreenCloseEnd(MenuScreenBase& i_Screen);

    // The game loop's way in.
    void OpenScreen(const std::string& i_ScreenName) override { OpenMenuScreen(i_ScreenName); }
    void CloseScreen(const std::string& i_ScreenName) override { CloseMenuScreen(i_ScreenName); }
    bool IsScreenOpen(const std::string& i_ScreenName) const override { return IsScreenOpened(i_ScreenName); }

  protected:
    void start() override;
    void onDisable() override;
    void onEnable() override;

  private:
    MenuScreenBase* findScreen(const std::string& i_Name) const;
};

} // namespace QuarrixSDKSlim::MenuManagerV1
