#pragma once

#include <string>

#include "core/config/GameSettings.h"
#include "core/config/HapticTypes.h"

namespace QuarrixSDKSlim {

// What the game loop asks of the managers that sit around it. The ads, analytics, haptics and
// menu managers implement these; the game loop reaches each through the registry (or, for the
// menus, the scene) and does nothing when it is absent.

// The ads manager's part in the level flow.
class IAdsManager {
  public:
    virtual ~IAdsManager() = default;
    virtual void LevelLoaded() = 0;
    virtual void LevelCompleted() = 0;
    virtual void LevelFailed() = 0;
    // A debug shortcut was used.
    virtual void SetShortcutKeyPress() = 0;
};

// The analytics manager's level reports.
class IAnalyticsManager {
  public:
    virtual ~IAnalyticsManager() = default;
    virtual void LevelLoaded() = 0;
    virtual void LevelStarted() = 0;
    virtual void LevelCompleted() = 0;
    virtual void LevelFailed() = 0;
    virtual void LevelContinued() = 0;
};

// The haptics player.
class IHapticManager {
  public:
    virtual ~IHapticManager() = default;
    virtual void PlayHaptic(HapticTypes i_Type, bool i_FallbackToRegularVibration,
                            bool i_AllowLegacyVibration) = 0;
};

// The registry's interaction manager: the host of the rate-us popup.
class IInteractionManager {
  public:
    virtual ~IInteractionManager() = default;
    // Shows the popup if this level and mode call for it; answers whether it showed.
    virtual bool TryShowRateUsOnSpecificLevel(int i_LevelId, ePopupMode i_PopupMode) = 0;
};

// The menu manager: screens by their registered name.
class IMenuManager {
  public:
    virtual ~IMenuManager() = default;
    virtual void OpenScreen(const std::string& i_ScreenName) = 0;
    virtual void CloseScreen(const std::string& i_ScreenName) = 0;
    virtual bool IsScreenOpen(const std::string& i_ScreenName) const = 0;
};

} // namespace QuarrixSDKSlim
