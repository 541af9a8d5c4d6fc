/*
 * Drives a level from Idle to Playing, then to Finished, GamePreOver or GameOver, and back to Idle
 * on a reset. The steps call one another through virtual methods, so a reset or a debug shortcut
 * also runs GameManager's overrides. Attempt counters and the level number live in StorageManager
 * and the continue limit in the remote settings, while state and used continues are fields here.
 * Managers are looked up on each use and skipped when null.
 */
#include "core/GameManagerBase.h"

#include <algorithm>

#include "analytics/RemoteSettingsManager.h"

#include "core/GameManager.h"
#include "core/Managers.h"
#include "core/config/GameConfig.h"
#include "core/config/TweenIDs.h"
#include "devtools/ShortcutsManager.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "storage/StorageManager.h"

namespace QuarrixSDKSlim {

namespace {

constexpr int k_DefaultFPS = 60;

glidepath::StorageManager& storage() {
    return glidepath::StorageManager::Instance();
}

// Prefers the instance assigned in the registry and falls back to the class's own Instance() when
// there is no registry or its field is empty.
RemoteSettingsManager& remoteSettings() {
    if (!glidepath::Managers::IsInstanceNull())
        if (RemoteSettingsManager* r = glidepath::Managers::Instance().RemoteSettings.get()) return *r;
    return RemoteSettingsManager::Instance();
}

} // namespace

int GameManagerBase::MaxContinueAmount() const {
    return remoteSettings().FirebaseRemoteConfig.MaxContinueAmount.Value();
}

void GameManagerBase::MaxContinueAmount(int i_Value) {
    remoteSettings().FirebaseRemoteConfig.MaxContinueAmount.Value(i_Value);
}

// IsInstanceNull is asked first because Instance() would create an empty registry object where
// none exists.
IAdsManager* GameManagerBase::ads() const {
    return glidepath::Managers::IsInstanceNull() ? nullptr : glidepath::Managers::Instance().AdsManager();
}

IAnalyticsManager* GameManagerBase::analytics() const {
    return glidepath::Managers::IsInstanceNull() ? nullptr
                                                 : glidepath::Managers::Instance().AnalyticsManager();
}

IHapticManager* GameManagerBase::haptics() const {
    return glidepath::Managers::IsInstanceNull() ? nullptr : glidepath::Managers::Instance().Haptics();
}

IMenuManager* GameManagerBase::menus() const {
    return scene().findObjectOfType<IMenuManager>();
}

void GameManagerBase::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    SetDefaultFPS();
    if (const glidepath::GameConfig* config = glidepath::GameConfig::Instance())
        config->Debug.InitOnGameManagerAwakeEvent(scene());
    storage().GameOverSessionAttempts(0);
    storage().GameWonSessionAttempts(0);
    GameState = eGameState::Idle;
    CurrContinueAmount = 0;
    KillAllTweensWithExclusionsList();
    // The time scale is global, so a slowed or stopped value left from earlier would otherwise
    // carry over into this run.
    engine::Time::setTimeScale(1.0f);
}

void GameManagerBase::onEnable() {
    Singleton::onEnable();
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated().subscribe(
        this, &GameManagerBase::OnFirebaseRemotConfigUpdated);
    // The actions are matched by position, so their order must stay the one SetGameLoopActions
    // expects.
    glidepath::ShortcutsManager::Instance().SetGameLoopActions({
        [this] { SimulateLevelCompleted(); },
        [this] { SimulateLevelFailedWithRevive(); },
        [this] { SimulateLevelFailed(); },
        [this] { SimulatePrevLevel(); },
        [this] { SimulateNextLevel(); },
        [this] { SimulateResetLevel(); },
        [this] { SimulateResetGame(); },
    });
}

void GameManagerBase::onDisable() {
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated().unsubscribe(
        this, &GameManagerBase::OnFirebaseRemotConfigUpdated);
    Singleton::onDisable();
}

void GameManagerBase::start() {
    Singleton::start();
    LevelLoaded();
}

void GameManagerBase::update() {
    Singleton::update();
}

void GameManagerBase::OnFirebaseRemotConfigUpdated(bool) {}

void GameManagerBase::LevelLoaded() {
    if (IAdsManager* a = ads()) a->LevelLoaded();
    if (IAnalyticsManager* a = analytics()) a->LevelLoaded();
    OnLevelLoaded.raise();
}

void GameManagerBase::StartGame() {
    LevelStarted();
}

void GameManagerBase::LevelStarted() {
    GameState = eGameState::Playing;
    CurrContinueAmount = 0;
    if (IAnalyticsManager* a = analytics()) a->LevelStarted();
    OnLevelStarted.raise();
}

void GameManagerBase::LevelCompleted() {
    GameState = eGameState::Finished;
    storage().GameWonSessionAttempts(storage().GameWonSessionAttempts() + 1);
    if (IAnalyticsManager* a = analytics()) a->LevelCompleted();
    if (IAdsManager* a = ads()) a->LevelCompleted();
    OnLevelCompleted.raise();
}

void GameManagerBase::GameOver(bool i_ForceNoContinue) {
    // With a limit of 1, the first failure compares 0 >= 1 and offers a continue; LevelContinue
    // then raises the count to 1, so the next failure is final. A limit of 0 makes every failure
    // final.
    if (CurrContinueAmount >= MaxContinueAmount() || i_ForceNoContinue)
        LevelFailedNoContinue();
    else
        LevelFailed();
}

void GameManagerBase::LevelFailed() {
    // Counters, analytics and ads wait until the failure is final.
    GameState = eGameState::GamePreOver;
    OnLevelFailed.raise();
}

void GameManagerBase::LevelFailedNoContinue() {
    GameState = eGameState::GameOver;
    storage().GameOverSessionAttempts(storage().GameOverSessionAttempts() + 1);
    if (IAnalyticsManager* a = analytics()) a->LevelFailed();
    if (IAdsManager* a = ads()) a->LevelFailed();
    OnLevelFailedNoContinue.raise();
}

void GameManagerBase::LevelContinue() {
    GameState = eGameState::Playing;
    ++CurrContinueAmount;
    if (IAnalyticsManager* a = analytics()) a->LevelContinued();
    OnLevelContinue.raise();
}

void GameManagerBase::Reset() {
    GameState = eGameState::Idle;
    CurrContinueAmount = 0;
    KillAllTweensWithExclusionsList();
    engine::Time::setTimeScale(1.0f);
}

// The order matters: subscribers hear the event with the state already Idle, and LevelLoaded
// follows so that LevelController has switched levels on OnGameReset before analytics and ads are
// told of the load.
void GameManagerBase::resetWith(const GameEvent& i_Event) {
    Reset();
    i_Event.raise();
    LevelLoaded();
}

void GameManagerBase::ResetGame() {
    resetWith(OnGameReset);
}

// LevelController does not listen to OnLevelReset, so the level shown stays the same even if the
// stored number has changed.
void GameManagerBase::ResetLevel() {
    resetWith(OnLevelReset);
}

void GameManagerBase::KillAllTweensWithExclusionsList() {
    const std::vector<int>& spared = glidepath::TweenIDs::IdsToExcludeFromGameReset();
    engine::TweenManager::killAllExcept(std::span<const int>(spared.data(), spared.size()));
}

void GameManagerBase::PauseGame() {
    // Only a running level becomes Paused; Idle or Finished keeps its state, which also keeps
    // UnPauseGame from turning it into Playing. The event is raised in either case.
    if (GameState == eGameState::Playing) GameState = eGameState::Paused;
    OnGamePause.raise();
}

void GameManagerBase::UnPauseGame() {
    if (GameState == eGameState::Paused) GameState = eGameState::Playing;
    OnGameUnPause.raise();
}

void GameManagerBase::SetDefaultFPS() {
    engine::Time::setTargetFrameRate(k_DefaultFPS);
}

// Raises the event alone: state, counters, analytics and ads are left untouched.
void GameManagerBase::RaiseOnLevelCompleted() {
    OnLevelCompleted.raise();
}

void GameManagerBase::RaiseOnLevelContinue() {
    OnLevelContinue.raise();
}

// A running level is kept with its continue count. Every other state, Paused included, goes
// through a full reset and start.
void GameManagerBase::restartAndStart() {
    if (GameState == eGameState::Playing) return;
    ResetGame();
    StartGame();
}

void GameManagerBase::SimulateLevelCompleted() {
    restartAndStart();
    LevelCompleted();
}

void GameManagerBase::SimulateLevelFailedWithRevive() {
    restartAndStart();
    // A limit of 0 would make GameOver treat the failure as final, so it is raised to 1, and that
    // write persists. Clearing the used continues does the same for a running level that has spent
    // its own: 0 >= 1 fails and LevelFailed runs.
    if (MaxContinueAmount() == 0) MaxContinueAmount(1);
    CurrContinueAmount = 0;
    GameOver(false);
}

void GameManagerBase::SimulateLevelFailed() {
    restartAndStart();
    GameOver(true);
}

void GameManagerBase::SimulatePrevLevel() {
    if (IAdsManager* a = ads()) a->SetShortcutKeyPress();
    // With a start level of 1, going back from 1 gives max(0, 1) = 1. The number must be stored
    // before ResetGame, since LevelController reads it during OnGameReset.
    storage().CurrentLevel(std::max(storage().CurrentLevel() - 1, storage().DefaultStartlevel));
    ResetGame();
}

void GameManagerBase::SimulateNextLevel() {
    if (IAdsManager* a = ads()) a->SetShortcutKeyPress();
    // No upper bound is needed: LevelController wraps the number, so with 10 levels number 11
    // shows the first one again.
    storage().CurrentLevel(storage().CurrentLevel() + 1);
    ResetGame();
}

// Ends in Idle with the level loaded but not started, since ResetLevel undoes the Playing state
// that restartAndStart ensured.
void GameManagerBase::SimulateResetLevel() {
    if (IAdsManager* a = ads()) a->SetShortcutKeyPress();
    restartAndStart();
    ResetLevel();
}

void GameManagerBase::SimulateResetGame() {
    if (IAdsManager* a = ads()) a->SetShortcutKeyPress();
    ResetGame();
}

} // namespace QuarrixSDKSlim
