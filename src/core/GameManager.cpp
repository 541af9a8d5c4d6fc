/*
 * Adds the game's own reactions to the base level loop: result screens, haptics and the stored
 * level number. An override runs the base step first, so state, counters and event subscribers are
 * done before a screen opens or the level advances. The menu manager, haptics player and config
 * may each be absent, and then just the reactions that need them are skipped.
 */
#include "core/GameManager.h"

#include "core/config/GameConfig.h"
#include "storage/StorageManager.h"

namespace glidepath {

namespace {

constexpr const char* k_ScreenLevelCompleted = "Screen_LevelCompleted";
constexpr const char* k_ScreenLevelFailed = "Screen_LevelFailed";
constexpr const char* k_ScreenLevelFailedWithRevive = "Screen_LevelFailedwithRevive";

} // namespace

void GameManager::OnAwakeEvent() {
    GameManagerBase::OnAwakeEvent();
    // The player resumes at the highest level reached.
    StorageManager& storage = StorageManager::Instance();
    storage.CurrentLevel(storage.HighScoreLevel());
}

void GameManager::onEnable() {
    GameManagerBase::onEnable();
}
void GameManager::onDisable() {
    GameManagerBase::onDisable();
}
void GameManager::start() {
    GameManagerBase::start();
}
void GameManager::update() {
    GameManagerBase::update();
}
void GameManager::LevelLoaded() {
    GameManagerBase::LevelLoaded();
}
void GameManager::OnFirebaseRemotConfigUpdated(bool i_IsUpdated) {
    GameManagerBase::OnFirebaseRemotConfigUpdated(i_IsUpdated);
}

void GameManager::LevelStarted() {
    GameManagerBase::LevelStarted();
    if (const GameConfig* config = GameConfig::Instance()) playHaptic(config->Haptics.LevelStartedHaptic);
}

void GameManager::LevelCompleted() {
    GameManagerBase::LevelCompleted();
    if (QuarrixSDKSlim::IMenuManager* m = menus()) m->OpenScreen(k_ScreenLevelCompleted);
    // Raised only now, so analytics, ads, subscribers and the screen all saw the completed level.
    StorageManager& storage = StorageManager::Instance();
    // From level 4 this stores 5. Nothing reloads here: LevelController reads the number again on
    // OnGameReset, so the finished level stays shown until the next ResetGame.
    storage.CurrentLevel(storage.CurrentLevel() + 1);
    if (const GameConfig* config = GameConfig::Instance()) playHaptic(config->Haptics.SuccessHaptic);
}

void GameManager::LevelFailed() {
    GameManagerBase::LevelFailed();
    if (QuarrixSDKSlim::IMenuManager* m = menus()) m->OpenScreen(k_ScreenLevelFailedWithRevive);
    if (const GameConfig* config = GameConfig::Instance()) playHaptic(config->Haptics.FailHaptic);
}

void GameManager::LevelFailedNoContinue() {
    GameManagerBase::LevelFailedNoContinue();
    const GameConfig* config = GameConfig::Instance();
    bool failedScreenAfterRevive = config && config->Menus.OpenLevelFailedScreenAfterReviveScreen;
    QuarrixSDKSlim::IMenuManager* m = menus();
    bool reviveOpen = m && m->IsScreenOpen(k_ScreenLevelFailedWithRevive);
    // With the config flag off and the revive screen still open, the level resets at once. With
    // the flag on, or when the failure did not come through the revive screen, the failed screen
    // opens. Without a menu manager reviveOpen is false, so neither a screen nor a reset follows.
    if (failedScreenAfterRevive || !reviveOpen) {
        if (m) m->OpenScreen(k_ScreenLevelFailed);
    } else {
        // The revive screen was declined: restart the level straight away.
        ResetGame();
    }
    if (config) playHaptic(config->Haptics.FailHaptic);
}

float GameManager::Remaping(float i_From, float i_FromMin, float i_FromMax, float i_ToMin, float i_ToMax) {
    // Mapping 0..10 to 0..100 turns 5 into 50 and 15 into 150. i_FromMin and i_FromMax must
    // differ, as their distance is the divisor.
    return (i_From - i_FromMin) / (i_FromMax - i_FromMin) * (i_ToMax - i_ToMin) + i_ToMin;
}

void GameManager::playHaptic(QuarrixSDKSlim::HapticTypes i_Type) {
    // Regular vibration as a fallback is off; legacy devices may vibrate.
    if (QuarrixSDKSlim::IHapticManager* h = haptics()) h->PlayHaptic(i_Type, false, true);
}

} // namespace glidepath
