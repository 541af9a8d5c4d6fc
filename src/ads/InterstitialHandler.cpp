/*
 * Decides when a level outcome or a timed request may become an interstitial. Requests pass the
 * remote switch and the minimum level first; level outcomes then count down a per-type counter,
 * while timed ones look only at the cool-down. An interstitial that falls due but cannot be shown
 * is kept as a pending mark, which the next level outcome of either type tries to use up. The
 * owner does the showing, so SetOwner has to come before any request that should have an effect.
 */
#include "ads/InterstitialHandler.h"

#include "ads/AdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/RemoteSettingsConfig.h"
#include "storage/StorageManager.h"

namespace QuarrixSDKSlim {

namespace {

const FirebaseRemoteConfig& remote() {
    return AdsManagerBase::RemoteConfig();
}

glidepath::StorageManager& storage() {
    return glidepath::StorageManager::Instance();
}

} // namespace

void InterstitialHandler::SetOwner(AdsManagerBase& i_Owner) {
    m_Owner = engine::Ref<AdsManagerBase>(i_Owner);
}

int InterstitialHandler::CurrentLevel() const {
    return glidepath::AnalyticsManager::Instance().CurrentLevel();
}

int InterstitialHandler::InterstitialLevelFailedCounter() {
    // A negative counter means unset, and the next read refills it from the remote value. A
    // changed remote value therefore takes effect only at the next refill, not in the middle of a
    // countdown.
    if (m_InterstitialLevelFailedCounter < 0)
        m_InterstitialLevelFailedCounter = remote().InterstitialLevelFailedCounter.Value();
    return m_InterstitialLevelFailedCounter;
}

int InterstitialHandler::InterstitialLevelCompleteCounter() {
    if (m_InterstitialLevelCompleteCounter < 0)
        m_InterstitialLevelCompleteCounter = remote().InterstitialLevelCompleteCounter.Value();
    return m_InterstitialLevelCompleteCounter;
}

bool InterstitialHandler::IsInterstitialRemotelyEnabled() const {
    return remote().IsInterstitialEnabled.Value();
}

// Reads the remote value and not the running counter, so a remote 0 or less stops this outcome at
// its next counted chance, even in mid-countdown.
bool InterstitialHandler::IsInterstitialRemoteLevelFailedCounterPositive() const {
    return remote().InterstitialLevelFailedCounter.Value() > 0;
}

bool InterstitialHandler::IsInterstitialRemoteLevelCompletedCounterPositive() const {
    return remote().InterstitialLevelCompleteCounter.Value() > 0;
}

int InterstitialHandler::InterstitialCoolDownCounter() const {
    return storage().InterstitialCoolDownCounter;
}

bool InterstitialHandler::IsInterstitialCoolDownSatisfied() const {
    // This class only reads the stored counter; 0 and below both count as finished.
    return storage().InterstitialCoolDownCounter <= 0;
}

int InterstitialHandler::InterstitialCoolDown() const {
    return remote().InterstitialCoolDown.Value();
}

int InterstitialHandler::InterstitialMinLevel() const {
    return remote().InterstitialMinLevel.Value();
}

// Timed requests have no counter, so they answer false here, read as 0 in GetInterstitialCounter
// and are ignored by the setters.
bool InterstitialHandler::IsInterstitialRemoteCounterPositive(InterstitialType i_Type) const {
    switch (i_Type) {
    case InterstitialType::LevelFailed:
        return IsInterstitialRemoteLevelFailedCounterPositive();
    case InterstitialType::LevelCompleted:
        return IsInterstitialRemoteLevelCompletedCounterPositive();
    case InterstitialType::TimeBased:
        break;
    }
    return false;
}

int InterstitialHandler::GetInterstitialCounter(InterstitialType i_Type) {
    switch (i_Type) {
    case InterstitialType::LevelFailed:
        return InterstitialLevelFailedCounter();
    case InterstitialType::LevelCompleted:
        return InterstitialLevelCompleteCounter();
    case InterstitialType::TimeBased:
        break;
    }
    return 0;
}

void InterstitialHandler::DecreaseInterstitialCounter(InterstitialType i_Type) {
    if (i_Type == InterstitialType::TimeBased) return;
    SetInterstitialCounter(i_Type, GetInterstitialCounter(i_Type) - 1);
}

void InterstitialHandler::SetInterstitialCounter(InterstitialType i_Type, int i_Value) {
    switch (i_Type) {
    case InterstitialType::LevelFailed:
        InterstitialLevelFailedCounter(i_Value);
        break;
    case InterstitialType::LevelCompleted:
        InterstitialLevelCompleteCounter(i_Value);
        break;
    case InterstitialType::TimeBased:
        break;
    }
}

void InterstitialHandler::TryShowInterstitial(InterstitialType i_InterstitialType) {
    // A chance stopped here changes nothing: counters and the pending mark stay.
    if (!IsInterstitialRemotelyEnabled()) return;
    // The minimum level itself qualifies: with a minimum of 5, level 4 is stopped and level 5 goes
    // on.
    if (CurrentLevel() < InterstitialMinLevel()) return;
    switch (i_InterstitialType) {
    case InterstitialType::LevelFailed:
    case InterstitialType::LevelCompleted:
        tryShowInterstitial(i_InterstitialType);
        break;
    case InterstitialType::TimeBased:
        tryShowInterstitialTimedBased();
        break;
    }
}

void InterstitialHandler::tryShowInterstitial(InterstitialType i_Type) {
    // A pending interstitial takes the chance, and this outcome is not counted.
    if (m_IsInterstitialPendingToShow) {
        showPendingInterstitial();
        return;
    }
    // Needed before the decrease: with a remote 0, the counter would drop to -1, be refilled to 0
    // by the next read, and look due at every chance.
    if (!IsInterstitialRemoteCounterPositive(i_Type)) return;
    DecreaseInterstitialCounter(i_Type);
    // With a remote value of 3, an unset counter is refilled to 3 and then reads 2, 1 and 0 over
    // three chances, so the third one is due.
    if (GetInterstitialCounter(i_Type) != 0) return;
    if (!IsInterstitialCoolDownSatisfied()) {
        // The due interstitial is remembered by the pending mark, so the counter can be unset here
        // and the next countdown starts from the full remote value.
        SetInterstitialCounter(i_Type, -1);
        m_IsInterstitialPendingToShow = true;
        return;
    }
    if (isInterstitialLoaded()) {
        show();
        SetInterstitialCounter(i_Type, -1);
        return;
    }
    // Not loaded: the counter stays at 0, so this outcome's next chance is not counted.
    m_IsInterstitialPendingToShow = true;
}

void InterstitialHandler::showPendingInterstitial() {
    // The mark outlives a failed try, so the interstitial stays due until the cool-down is over
    // and an ad is loaded at the same chance.
    if (!m_IsInterstitialPendingToShow || !IsInterstitialCoolDownSatisfied() || !isInterstitialLoaded())
        return;
    show();
    m_IsInterstitialPendingToShow = false;
}

// Neither reads nor clears the pending mark, so an interstitial owed from a level outcome stays
// owed after a timed one.
void InterstitialHandler::tryShowInterstitialTimedBased() {
    // The ads manager turns the request into a load when none is loaded; the chance is lost.
    if (IsInterstitialCoolDownSatisfied()) show();
}

// Without an owner this reads as not loaded, so a due interstitial turns into a pending one.
bool InterstitialHandler::isInterstitialLoaded() const {
    return m_Owner && m_Owner->IsInterstitialLoaded();
}

// Passes no callbacks and returns nothing, so callers here update their counter or mark without
// learning whether the ad was displayed.
void InterstitialHandler::show() {
    if (m_Owner) m_Owner->ShowInterstitial(nullptr, RewardVideoPlacementIDs::None, nullptr, nullptr, nullptr);
}

} // namespace QuarrixSDKSlim
