#pragma once

#include "core/GameLoopServices.h"
#include "core/Singleton.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace glidepath {
class Managers;
class GameManager;
class StorageManager;
class SplashScreenManager;
} // namespace glidepath

namespace QuarrixSDKSlim {

class RemoteSettingsManager;

// The registry of the core managers, which sit on its children. SDK code reaches the ads,
// analytics, remote-settings, storage, haptics and rate-us managers through it. Managers whose
// classes live in other folders are held as behaviours and read through their interfaces.
class ManagersBase : public Singleton<glidepath::Managers> {
  public:
    engine::Ref<glidepath::SplashScreenManager> SplashScreen;
    engine::Ref<engine::Behaviour> Ads;       // implements IAdsManager
    engine::Ref<engine::Behaviour> Analytics; // implements IAnalyticsManager
    engine::Ref<RemoteSettingsManager> RemoteSettings;
    engine::Ref<glidepath::StorageManager> Storage;
    engine::Ref<glidepath::GameManager> GameManager;
    engine::Ref<engine::Behaviour> HapticManager;      // implements IHapticManager
    engine::Ref<engine::Behaviour> InteractionManager; // the rate-us popup host: IInteractionManager
    // Build setting: off, no haptic plays whatever the player chose.
    bool IsHapticEnabled = true;

    IAdsManager* AdsManager() const { return dynamic_cast<IAdsManager*>(Ads.get()); }
    IAnalyticsManager* AnalyticsManager() const { return dynamic_cast<IAnalyticsManager*>(Analytics.get()); }
    IHapticManager* Haptics() const { return dynamic_cast<IHapticManager*>(HapticManager.get()); }
    IInteractionManager* Interaction() const {
        return dynamic_cast<IInteractionManager*>(InteractionManager.get());
    }

    // Debug operations: run the debug-shortcut manager's shortcut of the same name.
    void SimulateLevelCompleted();
    void SimulateLevelFailedWithRevive();
    void SimulateLevelFailed();

    // Set-up time only: fills every empty field with the first matching component on the
    // registry's object or its children. Never called during play.
    virtual void Reset();

  protected:
    void OnAwakeEvent() override;
};

} // namespace QuarrixSDKSlim
