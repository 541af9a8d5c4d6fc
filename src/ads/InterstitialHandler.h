#pragma once

#include "engine/core/Ref.h"

namespace QuarrixSDKSlim {

class AdsManagerBase;

// Decides whether a between-levels chance shows an interstitial: a remote switch, a minimum
// level, every Nth completed and every Mth failed level, and a cool-down in whole seconds that
// rewarded videos share. A due interstitial that cannot show at once waits as pending and takes
// a later chance. Counters live for the run only.
class InterstitialHandler {
  public:
    enum class InterstitialType { LevelFailed = 0, LevelCompleted = 1, TimeBased = 2 };

    // The ads manager that owns this handler and shows what it decides.
    void SetOwner(AdsManagerBase& i_Owner);

    // One chance.
    void TryShowInterstitial(InterstitialType i_InterstitialType);

    int CurrentLevel() const;
    // A negative counter reloads from its remote value when read.
    int InterstitialLevelFailedCounter();
    void InterstitialLevelFailedCounter(int i_Value) { m_InterstitialLevelFailedCounter = i_Value; }
    int InterstitialLevelCompleteCounter();
    void InterstitialLevelCompleteCounter(int i_Value) { m_InterstitialLevelCompleteCounter = i_Value; }
    bool IsInterstitialRemotelyEnabled() const;
    bool IsInterstitialRemoteLevelFailedCounterPositive() const;
    bool IsInterstitialRemoteLevelCompletedCounterPositive() const;
    int InterstitialCoolDownCounter() const;
    bool IsInterstitialCoolDownSatisfied() const;
    int InterstitialCoolDown() const;
    int InterstitialMinLevel() const;
    bool IsInterstitialPendingToShow() const { return m_IsInterstitialPendingToShow; }

    // Per outcome; TimeBased answers false and 0 and changes nothing.
    bool IsInterstitialRemoteCounterPositive(InterstitialType i_Type) const;
    int GetInterstitialCounter(InterstitialType i_Type);
    void DecreaseInterstitialCounter(InterstitialType i_Type);
    void SetInterstitialCounter(InterstitialType i_Type, int i_Value);

  private:
    void tryShowInterstitial(InterstitialType i_Type);
    void tryShowInterstitialTimedBased();
    void showPendingInterstitial();
    bool isInterstitialLoaded() const;
    void show();

    int m_InterstitialLevelFailedCounter = -1;
    int m_InterstitialLevelCompleteCounter = -1;
    bool m_IsInterstitialPendingToShow = false;
    engine::Ref<AdsManagerBase> m_Owner;
};

} // namespace QuarrixSDKSlim
