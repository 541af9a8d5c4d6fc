/*
 * Pins down how StorageManager keeps the game's state in PlayerPrefs: which keys it writes and
 * when, how stored values read back, and which events a change raises. Each test begins with an
 * empty in-memory store. launch() loads a scene holding one StorageManager, and a second launch()
 * in the same test acts as the next run of the game over the same store. Tests write through the
 * manager and read the store directly, or the other way round, so key names and stored forms are
 * checked too.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/config/GameConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "storage/StorageManager.h"

namespace {

using engine::PlayerPrefs;
using glidepath::StorageManager;
using QuarrixSDKSlim::eCollectableType;

// Keys come in the store's own order. The tests compare at most one key by name, or only the size,
// so they do not depend on that order.
std::vector<std::string> storedKeys() {
    std::vector<std::string> keys;
    for (const engine::PrefEntry& e : PlayerPrefs::store().entries())
        keys.push_back(e.key);
    return keys;
}

class StorageManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::reset();
        // Opened here and not in launch(), so that a second launch finds what the first one
        // stored.
        PlayerPrefs::openInMemory();
    }
    // Runs before the fixture's members are destroyed, so the manager is gone while m_Config still
    // exists.
    void TearDown() override { engine::SceneManager::shutdown(); }

    // One run of the game: a fresh scene holding the storage manager.
    StorageManager& launch() {
        engine::SceneManager::registerScene(
            "Storage", [](engine::Scene& s) { s.createObject("Storage").addComponent<StorageManager>(); });
        engine::SceneManager::loadScene("Storage");
        // Take the reference afresh from each call, since every launch creates another manager.
        return StorageManager::Instance();
    }

    glidepath::GameConfig m_Config; // registered as the configuration while the test runs
};

TEST_F(StorageManagerTest, FreshInstallWritesOnlyTheLaunchCountAndReadsTheDefaults) {
    StorageManager& s = launch();
    // Reading a default must not store it: the launch count is the only key after start-up.
    EXPECT_EQ(storedKeys(), std::vector<std::string>{"GameLaunchCount"});
    EXPECT_EQ(s.GameLaunchCount(), 1);
    EXPECT_TRUE(s.IsFirstLaunch());
    EXPECT_TRUE(s.IsFirstAttempt());
    EXPECT_EQ(s.HighScoreLevel(), 1);
    EXPECT_EQ(s.CurrentLevel(), 0);
    EXPECT_FALSE(s.IsGDPRConsentGiven());
    EXPECT_FALSE(s.IsSFXMuted());
    EXPECT_FALSE(s.IsMusicMuted());
    EXPECT_TRUE(s.IsVibrationOn());
    for (int v : {s.CurrentLevelAttempts(), s.TotalAttempts(), s.TotalGameWins(), s.HighScore(),
                  s.CoinsAmount(), s.TotalVideosWatched(), s.TotalInterstitialsWatched()})
        EXPECT_EQ(v, 0);

    // The store still holds 1 from the first launch, so this run counts as 2 and is no longer the
    // first.
    StorageManager& second = launch();
    EXPECT_EQ(second.GameLaunchCount(), 2);
    EXPECT_FALSE(second.IsFirstLaunch());
}

TEST_F(StorageManagerTest, PropertiesWriteUnderTheirKeys) {
    StorageManager& s = launch();
    s.IsGDPRConsentGiven(true);
    s.IsSFXMuted(true);
    s.IsMusicMuted(true);
    s.IsVibrationOn(false);
    s.TotalVideosWatched(4);
    s.TotalInterstitialsWatched(5);
    s.CurrentScore(30);
    s.CurrentScore(10); // lower scores never lower the high score
    const std::vector<std::pair<std::string, int>> expected = {
        {"IsGDPRConsentGiven", 1}, {"IsSFXMuted", 1},         {"IsMusicMuted", 1},
        {"IsVibrationOn", 0},      {"TotalVideosWatched", 4}, {"TotalInterstitialsWatched", 5},
        {"HighScore", 30}};
    // The default of -1 tells a missing key from a stored 0, which matters for IsVibrationOn,
    // whose expected value is 0.
    for (const auto& [key, value] : expected)
        EXPECT_EQ(PlayerPrefs::getInt(key, -1), value) << key;
}

// Flags are stored as integers, and only exactly 1 means true. Vibration is on when its key is
// absent, yet a stored 2 reads as off, so the default applies to a missing key and not to an odd
// value. Writing past the manager also shows that it reads the store on each call.
TEST_F(StorageManagerTest, OnlyAStoredOneReadsAsTrue) {
    StorageManager& s = launch();
    for (int stored : {2, -1, 0}) {
        PlayerPrefs::setInt("IsVibrationOn", stored);
        PlayerPrefs::setInt("IsSFXMuted", stored);
        EXPECT_FALSE(s.IsVibrationOn()) << stored;
        EXPECT_FALSE(s.IsSFXMuted()) << stored;
    }
}

// The first change goes from the initial 0 to 1. Setting 1 again is no change and keeps the 3
// attempts; moving to 4 clears them and lifts the high-score level, which going back to 2 leaves
// at 4.
TEST_F(StorageManagerTest, CurrentLevelResetsAttemptsOnChangeAndOnlyRaisesTheHighScoreLevel) {
    StorageManager& s = launch();
    s.CurrentLevel(1);
    s.CurrentLevelAttempts(3);
    s.CurrentLevel(1); // same value keeps the attempts
    EXPECT_EQ(s.CurrentLevelAttempts(), 3);
    s.CurrentLevel(4);
    EXPECT_EQ(s.CurrentLevelAttempts(), 0);
    EXPECT_EQ(PlayerPrefs::getInt("HighScoreLevel", -1), 4);
    s.CurrentLevel(2); // the previous-level shortcut
    EXPECT_EQ(s.CurrentLevel(), 2);
    EXPECT_EQ(s.HighScoreLevel(), 4);
}

// The setters take the session's running count, but the stored totals go up by one per rise: wins
// set to 1 and then 2 make a total of 2, not 3.
TEST_F(StorageManagerTest, SessionCountersStoreAttemptsAndWinsOnlyWhenTheyGrow) {
    StorageManager& s = launch();
    s.GameOverSessionAttempts(0);
    s.GameWonSessionAttempts(0);
    // The one key is the launch count.
    EXPECT_EQ(storedKeys().size(), 1u); // setting 0 at start-up stores nothing
    EXPECT_TRUE(s.IsFirstAttempt());

    s.GameOverSessionAttempts(1);
    EXPECT_EQ(s.CurrentLevelAttempts(), 1);
    EXPECT_EQ(s.TotalAttempts(), 1);
    EXPECT_FALSE(s.IsFirstAttempt());
    EXPECT_EQ(s.TotalGameWins(), 0); // a failure is no win

    s.GameWonSessionAttempts(1);
    s.GameWonSessionAttempts(2);
    EXPECT_EQ(s.TotalGameWins(), 2);
    EXPECT_EQ(s.TotalAttempts(), 1); // completions are not attempts
}

TEST_F(StorageManagerTest, CollectablesRaiseTheirEventsAndMayGoNegative) {
    auto& hud = m_Config.HUD;
    // Set before the launch, so it is in place when the manager starts. With no Coin key stored,
    // the balance reads as this initial value.
    hud.CollectableData[eCollectableType::Coin].InitialValue = 30;
    hud.IsUseCollectables = true;
    StorageManager& s = launch();
    EXPECT_EQ(s.GetCollectable(eCollectableType::Coin), 30);

    std::vector<std::string> heard;
    auto t1 = QuarrixSDKSlim::StorageManagerBase::OnCollectableAmountChanged.subscribe(
        [&](eCollectableType type, int earn, int result) {
            heard.push_back("collectable " + QuarrixSDKSlim::ToString(type) + " " + std::to_string(earn) +
                            " " + std::to_string(result));
        });
    // Two separate events share this name, one on StorageManager and one on its base. Listening to
    // both shows which of them is raised in each mode.
    auto t2 = StorageManager::OnCoinsAmountChanged.subscribe(
        [&](int amount) { heard.push_back("coins " + std::to_string(amount)); });
    auto t3 = QuarrixSDKSlim::StorageManagerBase::OnCoinsAmountChanged.subscribe(
        [&](int amount) { heard.push_back("base coins " + std::to_string(amount)); });

    s.SubtractCollectable(eCollectableType::Coin, 50);
    s.AddCollectable(eCollectableType::Coin, 5);
    // Setting a balance is reported as a change as well: from -15 to 100 is an earning of 115.
    s.CoinsAmount(100);
    EXPECT_EQ(PlayerPrefs::getInt("Coin", 0), 100);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"collectable Coin -50 -20", "coins -20", "collectable Coin 5 -15",
                                        "coins -15", "collectable Coin 115 100", "coins 100"}));

    // With collectables off the legacy key and the base event are used instead.
    heard.clear();
    // The switch is read at the time of the call, so it takes effect without a new launch.
    hud.IsUseCollectables = false;
    s.CoinsAmount(7);
    EXPECT_EQ(s.CoinsAmount(), 7);
    EXPECT_EQ(PlayerPrefs::getInt("CoinsAmount", 0), 7);
    EXPECT_EQ(heard, std::vector<std::string>{"base coins 7"});

    // The events are static, and the handlers refer to the local list, so they must be removed
    // before it goes out of scope.
    QuarrixSDKSlim::StorageManagerBase::OnCollectableAmountChanged.unsubscribe(t1);
    StorageManager::OnCoinsAmountChanged.unsubscribe(t2);
    QuarrixSDKSlim::StorageManagerBase::OnCoinsAmountChanged.unsubscribe(t3);
}

TEST_F(StorageManagerTest, CoolDownStepsOnlyAfterMoreThanOneSecond) {
    StorageManager& s = launch();
    engine::Scene& scene = *engine::SceneManager::activeScene();
    scene.frame(0.25); // first frame: start
    s.InterstitialCoolDownCounter = 3;
    std::vector<int> counts;
    // 0.25 is exact in binary, so four frames add up to exactly 1.0 and the strict comparison is
    // really put to the test. Were the excess of 0.25 s carried over, later steps would take four
    // frames and not five.
    for (int i = 0; i < 15; ++i) {
        scene.frame(0.25);
        counts.push_back(s.InterstitialCoolDownCounter);
    }
    // Four quarter-second frames make exactly one second, which is not enough: each step
    // takes five, and the excess is dropped.
    EXPECT_EQ(counts, (std::vector<int>{3, 3, 3, 3, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 0}));
    scene.frame(0.3);
    EXPECT_EQ(s.InterstitialCoolDownCounter, 0);
}

// The two keys are written straight to the store, one integer and one string, so the wipe must
// reach beyond the keys the manager wrote itself, and it takes the launch count with it.
TEST_F(StorageManagerTest, ClearAllWipesEveryKey) {
    StorageManager& s = launch();
    PlayerPrefs::setInt("MaxContinueAmount", 3);
    PlayerPrefs::setString("RateUsLevelsBlackList", "1,2");
    s.ClearAll();
    EXPECT_TRUE(storedKeys().empty());
}

} // namespace
