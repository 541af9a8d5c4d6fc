#pragma once

#include "analytics/RemoteSettingsConfig.h"
#include "core/Singleton.h"
#include "engine/core/Event.h"

namespace QuarrixSDKSlim {

// Owns the remote values. After the analytics services report they are ready it asks the
// remote-configuration service for new values once, and announces the outcome once per run:
// when the service answers or, failing that, after FirebaseRemoteConfigTimeout seconds.
class RemoteSettingsManager : public Singleton<RemoteSettingsManager> {
  public:
    // Raised at most once per run when the remote values are settled. Holds one empty handler
    // from the start, so a raise never meets an empty list.
    static engine::Event<bool>& OnFirebaseRemotConfigUpdated();

    // The analytics manager's readiness signal: starts the fetch and the time-out.
    void OnFirebaseInitialized();
    // The fetch's completion handler; only the first call (answer or time-out) counts.
    void onFirebaseRemotConfigUpdatedCompletion(bool i_IsUpdated);
    void onFirebaseRemotConfigUpdatedCompletionDelayed();

    // Developer operation: deletes every stored key of the application.
    void ClearAll();

    bool IsSettled() const { return m_IsFirebaseRemoteCalled; }

    float FirebaseRemoteConfigTimeout = 3.0f;
    bool IgnoreRemoteConfigInEditor = false; // there is no editor here, so the fetch always runs
    QuarrixSDKSlim::FirebaseRemoteConfig FirebaseRemoteConfig;

  protected:
    void OnAwakeEvent() override;
    // Listens for the analytics manager's readiness signal while enabled.
    void onEnable() override;
    void onDisable() override;

  private:
    static constexpr const char* k_TimeoutInvokeName = "onFirebaseRemotConfigUpdatedCompletionDelayed";

    bool m_IsFirebaseRemoteCalled = false;
};

} // namespace QuarrixSDKSlim
