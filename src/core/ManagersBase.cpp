/*
 * Fills the manager registry at set-up time, forwards debug requests to the shortcuts manager and
 * turns logging off when the registry wakes.
 */
#include "core/ManagersBase.h"

#include "analytics/RemoteSettingsManager.h"
#include "core/GameManager.h"
#include "core/Managers.h"
#include "core/SplashScreenManager.h"
#include "devtools/ShortcutsManager.h"
#include "engine/core/Log.h"
#include "storage/StorageManager.h"

namespace QuarrixSDKSlim {

namespace {

// The interfaces are not component types, so each behaviour is tested with a cast. The first match
// wins, and null comes back when there is none.
template <class I> engine::Ref<engine::Behaviour> firstWith(engine::GameObject& i_Root) {
    for (engine::Behaviour* b : i_Root.getComponentsInChildren<engine::Behaviour>(true))
        if (dynamic_cast<I*>(b)) return engine::Ref<engine::Behaviour>(b);
    return nullptr;
}

// A field that is already assigned is kept, so running Reset again does not replace a chosen
// manager.
template <class T> void fillIfEmpty(engine::Ref<T>& io_Field, engine::GameObject& i_Root) {
    if (!io_Field) io_Field = i_Root.getComponentInChildren<T>(true);
}

} // namespace

void ManagersBase::SimulateLevelCompleted() {
    // Shortcuts are found by this text, so it must match the name the shortcut is registered
    // under.
    glidepath::ShortcutsManager::Instance().TriggerShortcut("Level Complete");
}

void ManagersBase::SimulateLevelFailedWithRevive() {
    glidepath::ShortcutsManager::Instance().TriggerShortcut("Level Failed With Revive");
}

void ManagersBase::SimulateLevelFailed() {
    glidepath::ShortcutsManager::Instance().TriggerShortcut("Level Failed");
}

void ManagersBase::Reset() {
    engine::GameObject& root = gameObject();
    fillIfEmpty(SplashScreen, root);
    fillIfEmpty(Storage, root);
    fillIfEmpty(GameManager, root);
    fillIfEmpty(RemoteSettings, root);
    if (!Ads) Ads = firstWith<IAdsManager>(root);
    if (!Analytics) Analytics = firstWith<IAnalyticsManager>(root);
    if (!HapticManager) HapticManager = firstWith<IHapticManager>(root);
    if (!InteractionManager) InteractionManager = firstWith<IInteractionManager>(root);
}

void ManagersBase::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    // Diagnostics stay silent for the rest of the run; no behaviour depends on them.
    engine::Log::setEnabled(false);
}

} // namespace QuarrixSDKSlim
