/*
 * Prepares the remote values on awake, then waits for the analytics readiness event to start a
 * fetch and a timer. Both end in onFirebaseRemotConfigUpdatedCompletion, where
 * m_IsFirebaseRemoteCalled lets the first through to the static update event.
 */
#include "analytics/RemoteSettingsManager.h"

#include "analytics/AnalyticsManagerBase.h"
#include "engine/prefs/PlayerPrefs.h"

namespace QuarrixSDKSlim {

engine::Event<bool>& RemoteSettingsManager::OnFirebaseRemotConfigUpdated() {
    static engine::Event<bool> event;
    // The static initializer runs once, so repeated calls add no further empty handlers.
    static const bool seeded = (event.subscribe([](bool) {}), true);
    (void)seeded;
    return event;
}

void RemoteSettingsManager::OnAwakeEvent() {
    Singleton<RemoteSettingsManager>::OnAwakeEvent();
    FirebaseRemoteConfig.Init();
}

void RemoteSettingsManager::onEnable() {
    Singleton<RemoteSettingsManager>::onEnable();
    AnalyticsManagerBase::OnFirebaseInitializedEvent().subscribe(
        this, &RemoteSettingsManager::OnFirebaseInitialized);
}

void RemoteSettingsManager::onDisable() {
    AnalyticsManagerBase::OnFirebaseInitializedEvent().unsubscribe(
        this, &RemoteSettingsManager::OnFirebaseInitialized);
    Singleton<RemoteSettingsManager>::onDisable();
}

void RemoteSettingsManager::OnFirebaseInitialized() {
    FirebaseRemoteConfig.OnFirebaseInitialized();
    engine::Ref<RemoteSettingsManager> self(this);
    FirebaseRemoteConfig.Fetch([self](bool i_IsUpdated) {
        // The service may answer after this manager is gone.
        if (self) self->onFirebaseRemotConfigUpdatedCompletion(i_IsUpdated);
    });
    // If Fetch answered before returning, the cancel has already run and this timer still fires;
    // the completion's flag then drops that late call.
    invoke(k_TimeoutInvokeName, FirebaseRemoteConfigTimeout,
           [this] { onFirebaseRemotConfigUpdatedCompletionDelayed(); });
}

void RemoteSettingsManager::onFirebaseRemotConfigUpdatedCompletion(bool i_IsUpdated) {
    if (m_IsFirebaseRemoteCalled) return;
    // Set before the raise, so a handler that calls back into this method returns at the check
    // above.
    m_IsFirebaseRemoteCalled = true;
    cancelInvoke(k_TimeoutInvokeName);
    OnFirebaseRemotConfigUpdated().raise(i_IsUpdated);
}

void RemoteSettingsManager::onFirebaseRemotConfigUpdatedCompletionDelayed() {
    onFirebaseRemotConfigUpdatedCompletion(false);
}

// This also removes the flush marker, so the next Init flushes again.
void RemoteSettingsManager::ClearAll() {
    engine::PlayerPrefs::deleteAll();
}

} // namespace QuarrixSDKSlim
