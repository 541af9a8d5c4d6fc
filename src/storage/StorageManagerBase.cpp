/*
 * Keeps the game's progress, settings and balances in PlayerPrefs, with a few run-only values held
 * in members. Integer reads of the store go through a clamping helper and booleans through an int
 * encoding. Collectable changes funnel into the virtual SetCollectable, which writes and then
 * raises the event, so an override sees additions and subtractions too. The setters for level,
 * score and session attempts also update the stored records and counters derived from them.
 */
#include "storage/StorageManagerBase.h"

#include <algorithm>
#include <stdexcept>

#include "storage/StorageManager.h"

#include "core/config/GameConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"

namespace QuarrixSDKSlim {

using engine::PlayerPrefs;
using K = StorageKeys;

namespace {

// Counts, levels and balances as read back from the store. A damaged or edited file may hold any
// int; it is brought into a range where the game's own steps (+1, -1, a reward) cannot overflow.
constexpr int k_StoredIntLimit = 1'000'000'000;

// Only the value returned is clamped; the store keeps what it held. A stored 2,000,000,000 reads
// as 1,000,000,000, and the default passes through the same clamp.
int readStoredInt(const std::string& i_Key, int i_Default) {
    return std::clamp(PlayerPrefs::getInt(i_Key, i_Default), -k_StoredIntLimit, k_StoredIntLimit);
}

// Without a loaded configuration this is false, so the coin balance then lives under
// "CoinsAmount".
bool isUseCollectables() {
    const glidepath::GameConfig* config = glidepath::GameConfig::Instance();
    return config && config->HUD.IsUseCollectables;
}

} // namespace

// The key's presence is tested first so that a default of true applies only to a value that was
// never written. A stored 2 reads as false, not as the default.
bool StorageManagerBase::GetStoredBool(const std::string& i_Key, bool i_Default) {
    if (!PlayerPrefs::hasKey(i_Key)) return i_Default;
    return PlayerPrefs::getInt(i_Key, 0) == 1;
}

void StorageManagerBase::SetStoredBool(const std::string& i_Key, bool i_Value) {
    PlayerPrefs::setInt(i_Key, i_Value ? 1 : 0);
}

std::string StorageManagerBase::RateUsLevelsBlackList() {
    return PlayerPrefs::getString(K::RateUsLevelsBlackList, "");
}
void StorageManagerBase::RateUsLevelsBlackList(const std::string& i_Value) {
    PlayerPrefs::setString(K::RateUsLevelsBlackList, i_Value);
}
bool StorageManagerBase::IsAllowedToShow() {
    return GetStoredBool(K::IsAllowedToShow, true);
}
void StorageManagerBase::IsAllowedToShow(bool i_Value) {
    SetStoredBool(K::IsAllowedToShow, i_Value);
}

int StorageManagerBase::GameLaunchCount() const {
    return readStoredInt(K::GameLaunchCount, 0);
}
void StorageManagerBase::GameLaunchCount(int i_Value) {
    PlayerPrefs::setInt(K::GameLaunchCount, i_Value);
}
bool StorageManagerBase::IsGDPRConsentGiven() const {
    return GetStoredBool(K::IsGDPRConsentGiven, false);
}
void StorageManagerBase::IsGDPRConsentGiven(bool i_Value) {
    SetStoredBool(K::IsGDPRConsentGiven, i_Value);
}
int StorageManagerBase::CurrentLevelAttempts() const {
    return readStoredInt(K::CurrentLevelAttempts, 0);
}
void StorageManagerBase::CurrentLevelAttempts(int i_Value) {
    PlayerPrefs::setInt(K::CurrentLevelAttempts, i_Value);
}
int StorageManagerBase::TotalAttempts() const {
    return readStoredInt(K::TotalAttempts, 0);
}
void StorageManagerBase::TotalAttempts(int i_Value) {
    PlayerPrefs::setInt(K::TotalAttempts, i_Value);
}
int StorageManagerBase::TotalGameWins() const {
    return readStoredInt(K::TotalGameWins, 0);
}
void StorageManagerBase::TotalGameWins(int i_Value) {
    PlayerPrefs::setInt(K::TotalGameWins, i_Value);
}
int StorageManagerBase::HighScore() const {
    return readStoredInt(K::HighScore, 0);
}
void StorageManagerBase::HighScore(int i_Value) {
    PlayerPrefs::setInt(K::HighScore, i_Value);
}
int StorageManagerBase::HighScoreLevel() const {
    // Until a level is recorded this reads DefaultStartlevel, which is 1 unless changed on the
    // instance.
    return readStoredInt(K::HighScoreLevel, DefaultStartlevel);
}
void StorageManagerBase::HighScoreLevel(int i_Value) {
    PlayerPrefs::setInt(K::HighScoreLevel, i_Value);
}
bool StorageManagerBase::IsSFXMuted() const {
    return GetStoredBool(K::IsSFXMuted, false);
}
void StorageManagerBase::IsSFXMuted(bool i_Value) {
    SetStoredBool(K::IsSFXMuted, i_Value);
}
bool StorageManagerBase::IsMusicMuted() const {
    return GetStoredBool(K::IsMusicMuted, false);
}
void StorageManagerBase::IsMusicMuted(bool i_Value) {
    SetStoredBool(K::IsMusicMuted, i_Value);
}
bool StorageManagerBase::IsVibrationOn() const {
    return GetStoredBool(K::IsVibrationOn, true);
}
void StorageManagerBase::IsVibrationOn(bool i_Value) {
    SetStoredBool(K::IsVibrationOn, i_Value);
}
int StorageManagerBase::TotalVideosWatched() const {
    return readStoredInt(K::TotalVideosWatched, 0);
}
void StorageManagerBase::TotalVideosWatched(int i_Value) {
    PlayerPrefs::setInt(K::TotalVideosWatched, i_Value);
}
int StorageManagerBase::TotalInterstitialsWatched() const {
    return readStoredInt(K::TotalInterstitialsWatched, 0);
}
void StorageManagerBase::TotalInterstitialsWatched(int i_Value) {
    PlayerPrefs::setInt(K::TotalInterstitialsWatched, i_Value);
}

// Reader and writer choose the key by the same test, made on each call. The two balances are
// separate: switching the setting does not carry coins from one to the other.
int StorageManagerBase::CoinsAmount() const {
    if (isUseCollectables()) return GetCollectable(eCollectableType::Coin);
    return readStoredInt(K::CoinsAmount, 0);
}

void StorageManagerBase::CoinsAmount(int i_Value) {
    if (isUseCollectables()) {
        // SetCollectable raises its own events, so the return keeps the base coin event for writes
        // of "CoinsAmount" alone.
        SetCollectable(eCollectableType::Coin, i_Value);
        return;
    }
    PlayerPrefs::setInt(K::CoinsAmount, i_Value);
    OnCoinsAmountChanged.raise(i_Value);
}

// The initial value counts only while the type's key is missing, but the configuration is needed
// on each read, even when a balance is stored.
int StorageManagerBase::GetCollectable(eCollectableType i_CollectableType) const {
    // Every collectable kind must have its configuration entry; a missing one is a set-up error.
    const glidepath::GameConfig* config = glidepath::GameConfig::Instance();
    if (!config) throw std::logic_error("no GameConfig is loaded to give the initial collectable balance");
    int initial = config->HUD.CollectableData.at(i_CollectableType).InitialValue;
    return readStoredInt(ToString(i_CollectableType), initial);
}

void StorageManagerBase::SetCollectable(eCollectableType i_CollectableType, int i_Amount) {
    // The old balance must be read before the write, or the reported difference would be zero.
    // Going from 50 to 30 raises -20 and 30; on a first write the old balance is the configured
    // initial value.
    int old = GetCollectable(i_CollectableType);
    PlayerPrefs::setInt(ToString(i_CollectableType), i_Amount);
    OnCollectableAmountChanged.raise(i_CollectableType, i_Amount - old, i_Amount);
}

void StorageManagerBase::AddCollectable(eCollectableType i_CollectableType, int i_AddAmount) {
    // The call is virtual, so on a StorageManager adding coins raises the coin event as well.
    SetCollectable(i_CollectableType, GetCollectable(i_CollectableType) + i_AddAmount);
}

void StorageManagerBase::SubtractCollectable(eCollectableType i_CollectableType, int i_SubtractAmount) {
    // No lower bound is applied: taking 30 from a balance of 10 stores -20.
    SetCollectable(i_CollectableType, GetCollectable(i_CollectableType) - i_SubtractAmount);
}

// Attempts are counted per level, so a different level zeroes the stored counter while setting the
// same level again keeps it. The comparison must come before the assignment. m_CurrentLevel starts
// each run at 0, so the first non-zero level set counts as a change. The stored highest level only
// rises here.
void StorageManagerBase::CurrentLevel(int i_Value) {
    if (i_Value != m_CurrentLevel) CurrentLevelAttempts(0);
    m_CurrentLevel = i_Value;
    if (HighScoreLevel() < i_Value) HighScoreLevel(i_Value);
}

void StorageManagerBase::CurrentScore(int i_Value) {
    m_CurrentScore = i_Value;
    // The stored record is replaced only by a strictly higher score; lowering the current score,
    // as for a new game, leaves it alone.
    if (HighScore() < i_Value) HighScore(i_Value);
}

// Only a rise counts as an attempt, and it counts once whatever its size: going from 1 to 4 adds
// one to each stored counter. Setting a lower value, such as 0, just stores it.
void StorageManagerBase::GameOverSessionAttempts(int i_Value) {
    if (i_Value > m_GameOverSessionAttempts) {
        CurrentLevelAttempts(CurrentLevelAttempts() + 1);
        TotalAttempts(TotalAttempts() + 1);
        m_IsFirstAttempt = false;
    }
    m_GameOverSessionAttempts = i_Value;
}

void StorageManagerBase::GameWonSessionAttempts(int i_Value) {
    if (i_Value > m_GameWonSessionAttempts) {
        m_IsFirstAttempt = false;
        // As with lost games, a rise adds a single win and a lower value leaves the stored total
        // unchanged.
        TotalGameWins(TotalGameWins() + 1);
    }
    m_GameWonSessionAttempts = i_Value;
}

void StorageManagerBase::ClearAll() {
    // Only the persistent store is emptied; the run-only members keep their values and no change
    // event is raised from here.
    PlayerPrefs::deleteAll();
}

void StorageManagerBase::OpenPersistentPath() {
    engine::Application::openURL("file://" + engine::Application::dataDir().string());
}

void StorageManagerBase::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    // The first launch moves the count from 0 to 1, which is why IsFirstLaunch tests for less than
    // 2.
    GameLaunchCount(GameLaunchCount() + 1);
}

void StorageManagerBase::update() {
    Singleton::update();
    // No time is gathered while the counter is at zero. Since the step that reaches zero also
    // clears the timer, the next cooldown begins with a full second.
    if (InterstitialCoolDownCounter <= 0) return;
    m_Timer += engine::Time::deltaTime();
    // Strictly more than a second, and the excess is dropped: each step takes a little longer.
    if (m_Timer > 1.0f) {
        m_Timer = 0.0f;
        --InterstitialCoolDownCounter;
    }
}

} // namespace QuarrixSDKSlim
