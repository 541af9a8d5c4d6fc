#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RecordingManagers.h"
#include "analytics/RemoteSettingsManager.h"
#include "core/GameManager.h"
#include "core/Managers.h"
#include "core/config/GameConfig.h"
#include "devtools/ShortcutsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/Tweens.h"
#include "storage/StorageManager.h"

namespace {

using glidepath::GameManager;
using glidepath::StorageManager;
using glidepath::testing::CallLog;
using QuarrixSDKSlim::eGameState;
using QuarrixSDKSlim::HapticTypes;
using Calls = std::vector<std::string>;

// The registry with storage, the game loop, shortcuts and recording doubles for ads, analytics,
// haptics and menus, as the game scene holds them.
class GameManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::reset();
        engine::TweenManager::reset();
        engine::PlayerPrefs::openInMemory();
        m_Config.Haptics.LevelStartedHaptic = HapticTypes::LightImpact; // 4
        m_Config.Haptics.SuccessHaptic = HapticTypes::Success;          // 1
        m_Config.Haptics.FailHaptic = HapticTypes::Failure;             // 3
    }
    void TearDown() override {
        engine::SceneManager::shutdown();
        engine::TweenManager::reset();
        engine::Log::setEnabled(true);
    }

    void launch(std::function<void()> beforeStart = nullptr) {
        engine::SceneManager::registerScene("Loop", [this](engine::Scene& s) {
            s.addService<engine::TweenService>();
            engine::GameObject& root = s.createObject("Managers");
            auto& registry = root.addComponent<glidepath::Managers>();
            s.createObject("StorageManager", &root).addComponent<StorageManager>();
            s.createObject("RemoteSettingsManager", &root)
                .addComponent<QuarrixSDKSlim::RemoteSettingsManager>();
            s.createObject("GameManager", &root).addComponent<GameManager>();
            s.createObject("ShortcutsManager", &root).addComponent<glidepath::ShortcutsManager>();
            s.createObject("Ads", &root).addComponent<glidepath::testing::RecordingAds>(m_Log);
            s.createObject("Analytics", &root).addComponent<glidepath::testing::RecordingAnalytics>(m_Log);
            s.createObject("Haptics", &root).addComponent<glidepath::testing::RecordingHaptics>(m_Log);
            m_Menus = &s.createObject("Menus").addComponent<glidepath::testing::RecordingMenus>(m_Log);
            registry.Reset();
        });
        if (beforeStart) beforeStart();
        engine::SceneManager::loadScene("Loop");
        scene().frame(0.02); // first frame: LevelLoaded
    }

    engine::Scene& scene() { return *engine::SceneManager::activeScene(); }
    GameManager& loop() { return GameManager::Instance(); }
    StorageManager& storage() { return StorageManager::Instance(); }
    // The calls an operation makes, and nothing from before it.
    Calls run(const std::function<void()>& op) {
        m_Log.calls.clear();
        op();
        return m_Log.calls;
    }

    glidepath::GameConfig m_Config;
    CallLog m_Log;
    glidepath::testing::LevelEventRecorder m_Events{m_Log};
    glidepath::testing::RecordingMenus* m_Menus = nullptr;
};

TEST_F(GameManagerTest, CreationResumesAtTheHighestLevelAndTheFirstFrameLoadsIt) {
    launch([] { engine::PlayerPrefs::setInt("HighScoreLevel", 4); });
    EXPECT_EQ(loop().GameState, eGameState::Idle);
    EXPECT_EQ(loop().CurrContinueAmount, 0);
    EXPECT_EQ(storage().CurrentLevel(), 4);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_FALSE(engine::Log::enabled()); // the registry silenced diagnostics
    EXPECT_EQ(m_Log.calls, (Calls{"ads.LevelLoaded [Idle L4 W0 A0]", "analytics.LevelLoaded [Idle L4 W0 A0]",
                                  "OnLevelLoaded [Idle L4 W0 A0]"}));
}

struct OrderCase {
    const char* name;
    std::function<void(GameManager&)> before;
    std::function<void(GameManager&)> op;
    Calls expected;
    eGameState stateAfter;
};

TEST_F(GameManagerTest, EveryOperationRunsItsSideEffectsInOrder) {
    const auto none = [](GameManager&) {};
    const auto playing = [](GameManager& g) { g.StartGame(); };
    const std::vector<OrderCase> cases = {
        {"StartGame",
         none,
         [](GameManager& g) { g.StartGame(); },
         {"analytics.LevelStarted [Playing L1 W0 A0]", "OnLevelStarted [Playing L1 W0 A0]",
          "haptic.4 legacy [Playing L1 W0 A0]"},
         eGameState::Playing},
        {"LevelCompleted",
         playing,
         [](GameManager& g) { g.LevelCompleted(); },
         {"analytics.LevelCompleted [Finished L1 W1 A0]", "ads.LevelCompleted [Finished L1 W1 A0]",
          "OnLevelCompleted [Finished L1 W1 A0]", "menu.Screen_LevelCompleted [Finished L1 W1 A0]",
          "haptic.1 legacy [Finished L2 W1 A0]"},
         eGameState::Finished},
        {"GameOver offering a continue",
         playing,
         [](GameManager& g) { g.GameOver(false); },
         {"OnLevelFailed [GamePreOver L1 W0 A0]", "menu.Screen_LevelFailedwithRevive [GamePreOver L1 W0 A0]",
          "haptic.3 legacy [GamePreOver L1 W0 A0]"},
         eGameState::GamePreOver},
        {"GameOver forced",
         playing,
         [](GameManager& g) { g.GameOver(true); },
         {"analytics.LevelFailed [GameOver L1 W0 A1]", "ads.LevelFailed [GameOver L1 W0 A1]",
          "OnLevelFailedNoContinue [GameOver L1 W0 A1]", "menu.Screen_LevelFailed [GameOver L1 W0 A1]",
          "haptic.3 legacy [GameOver L1 W0 A1]"},
         eGameState::GameOver},
        {"LevelContinue",
         [](GameManager& g) { g.StartGame(), g.GameOver(false); },
         [](GameManager& g) { g.LevelContinue(); },
         {"analytics.LevelContinued [Playing L1 W0 A0]", "OnLevelContinue [Playing L1 W0 A0]"},
         eGameState::Playing},
        {"ResetGame",
         playing,
         [](GameManager& g) { g.ResetGame(); },
         {"OnGameReset [Idle L1 W0 A0]", "ads.LevelLoaded [Idle L1 W0 A0]",
          "analytics.LevelLoaded [Idle L1 W0 A0]", "OnLevelLoaded [Idle L1 W0 A0]"},
         eGameState::Idle},
        {"ResetLevel",
         playing,
         [](GameManager& g) { g.ResetLevel(); },
         {"OnLevelReset [Idle L1 W0 A0]", "ads.LevelLoaded [Idle L1 W0 A0]",
          "analytics.LevelLoaded [Idle L1 W0 A0]", "OnLevelLoaded [Idle L1 W0 A0]"},
         eGameState::Idle},
        {"Reset", playing, [](GameManager& g) { g.Reset(); }, {}, eGameState::Idle},
        {"PauseGame while Idle",
         none,
         [](GameManager& g) { g.PauseGame(); },
         {"OnGamePause [Idle L1 W0 A0]"},
         eGameState::Idle},
        {"PauseGame while Playing",
         playing,
         [](GameManager& g) { g.PauseGame(); },
         {"OnGamePause [Paused L1 W0 A0]"},
         eGameState::Paused},
        {"UnPauseGame while Paused",
         [](GameManager& g) { g.StartGame(), g.PauseGame(); },
         [](GameManager& g) { g.UnPauseGame(); },
         {"OnGameUnPause [Playing L1 W0 A0]"},
         eGameState::Playing},
        {"UnPauseGame while Playing",
         playing,
         [](GameManager& g) { g.UnPauseGame(); },
         {"OnGameUnPause [Playing L1 W0 A0]"},
         eGameState::Playing},
        {"RaiseOnLevelCompleted",
         none,
         [](GameManager& g) { g.RaiseOnLevelCompleted(); },
         {"OnLevelCompleted [Idle L1 W0 A0]"},
         eGameState::Idle},
        {"RaiseOnLevelContinue",
         none,
         [](GameManager& g) { g.RaiseOnLevelContinue(); },
         {"OnLevelContinue [Idle L1 W0 A0]"},
         eGameState::Idle},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PlayerPrefs::openInMemory();
        launch();
        c.before(loop());
        m_Menus->CloseAll();
        EXPECT_EQ(run([&] { c.op(loop()); }), c.expected);
        EXPECT_EQ(loop().GameState, c.stateAfter);
        engine::SceneManager::shutdown();
    }
}

TEST_F(GameManagerTest, CompletingALevelRaisesTheStoredLevelAfterEveryoneSawTheOldOne) {
    launch([] { engine::PlayerPrefs::setInt("HighScoreLevel", 3); });
    loop().StartGame();
    loop().LevelCompleted();
    EXPECT_EQ(storage().CurrentLevel(), 4);
    EXPECT_EQ(engine::PlayerPrefs::getInt("HighScoreLevel", 0), 4);
    EXPECT_EQ(storage().TotalGameWins(), 1);
    EXPECT_EQ(storage().GameWonSessionAttempts(), 1);
}

TEST_F(GameManagerTest, ContinueLimits) {
    launch();
    EXPECT_EQ(loop().MaxContinueAmount(), 1); // the remote default
    loop().MaxContinueAmount(0);
    EXPECT_EQ(engine::PlayerPrefs::getInt("MaxContinueAmount", -1), 0); // a write persists
    loop().StartGame();
    loop().GameOver(false);
    EXPECT_EQ(loop().GameState, eGameState::GameOver) << "no continues: straight to the final failure";

    engine::PlayerPrefs::setInt("MaxContinueAmount", 1);
    loop().StartGame();
    loop().GameOver(false);
    EXPECT_EQ(loop().GameState, eGameState::GamePreOver);
    loop().LevelContinue();
    m_Menus->CloseAll(); // the revive screen closes on a continue
    EXPECT_EQ(loop().CurrContinueAmount, 1);
    loop().GameOver(false);
    EXPECT_EQ(loop().GameState, eGameState::GameOver) << "the one continue is used";

    // Each level start and each reset gives the continue back.
    for (auto restart : {std::function<void()>([&] { loop().StartGame(); }),
                         std::function<void()>([&] { loop().ResetGame(), loop().StartGame(); }),
                         std::function<void()>([&] { loop().ResetLevel(), loop().StartGame(); })}) {
        loop().StartGame();
        loop().GameOver(false);
        loop().LevelContinue();
        m_Menus->CloseAll();
        restart();
        EXPECT_EQ(loop().CurrContinueAmount, 0);
        loop().GameOver(false);
        EXPECT_EQ(loop().GameState, eGameState::GamePreOver);
    }
}

TEST_F(GameManagerTest, DecliningTheReviveRestartsTheLevelUnlessTheFailedScreenFollows) {
    launch();
    loop().StartGame();
    loop().GameOver(false); // opens the revive screen
    Calls calls = run([&] { loop().GameOver(true); });
    EXPECT_EQ(calls,
              (Calls{"analytics.LevelFailed [GameOver L1 W0 A1]", "ads.LevelFailed [GameOver L1 W0 A1]",
                     "OnLevelFailedNoContinue [GameOver L1 W0 A1]", "OnGameReset [Idle L1 W0 A1]",
                     "ads.LevelLoaded [Idle L1 W0 A1]", "analytics.LevelLoaded [Idle L1 W0 A1]",
                     "OnLevelLoaded [Idle L1 W0 A1]", "haptic.3 legacy [Idle L1 W0 A1]"}));

    m_Config.Menus.OpenLevelFailedScreenAfterReviveScreen = true;
    loop().StartGame();
    loop().GameOver(false);
    calls = run([&] { loop().GameOver(true); });
    EXPECT_EQ(calls.at(3), "menu.Screen_LevelFailed [GameOver L1 W0 A2]");
    EXPECT_EQ(loop().GameState, eGameState::GameOver);
}

TEST_F(GameManagerTest, ResetSparesTweensWhoseIdIsExcluded) {
    launch();
    float value = 0.0f;
    auto tweenWithId = [&](int id) {
        engine::tween::to([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 10.0f).setId(id);
    };
    for (int id : {-100, -90, -80, 1, 7})
        tweenWithId(id);
    engine::tween::to([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 10.0f);
    scene().frame(0.02);
    ASSERT_EQ(engine::TweenManager::count(), 6);

    loop().ResetGame();
    scene().frame(0.02);
    EXPECT_TRUE(engine::TweenManager::isTweening(-100));
    EXPECT_TRUE(engine::TweenManager::isTweening(-90));
    EXPECT_TRUE(engine::TweenManager::isTweening(1));
    EXPECT_FALSE(engine::TweenManager::isTweening(-80));
    EXPECT_FALSE(engine::TweenManager::isTweening(7));
    EXPECT_EQ(engine::TweenManager::count(), 3);
}

TEST_F(GameManagerTest, SimulateOperationsStartALevelWhenNoneIsRunning) {
    launch();
    loop().SimulateLevelCompleted(); // from Idle
    loop().SimulateLevelCompleted(); // from Finished
    EXPECT_EQ(storage().CurrentLevel(), 3);
    EXPECT_EQ(engine::PlayerPrefs::getInt("HighScoreLevel", 0), 3);
    EXPECT_EQ(engine::PlayerPrefs::getInt("TotalGameWins", 0), 2);

    loop().SimulateLevelFailed();
    EXPECT_EQ(loop().GameState, eGameState::GameOver);
    EXPECT_EQ(storage().CurrentLevel(), 3);
    EXPECT_EQ(engine::PlayerPrefs::getInt("TotalAttempts", 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::getInt("CurrentLevelAttempts", 0), 1);

    // Already playing: no restart, just the failure.
    loop().StartGame();
    Calls calls = run([&] { loop().SimulateLevelFailed(); });
    EXPECT_EQ(calls.front(), "analytics.LevelFailed [GameOver L3 W2 A2]");
}

TEST_F(GameManagerTest, SimulatedReviveAllowsOneContinueWhenNoneAreAllowed) {
    launch();
    loop().MaxContinueAmount(0);
    loop().StartGame();
    loop().CurrContinueAmount = 3;
    loop().SimulateLevelFailedWithRevive();
    EXPECT_EQ(engine::PlayerPrefs::getInt("MaxContinueAmount", -1), 1);
    EXPECT_EQ(loop().CurrContinueAmount, 0);
    EXPECT_EQ(loop().GameState, eGameState::GamePreOver);
}

TEST_F(GameManagerTest, LevelShortcutsTellTheAdsAndStayAboveTheFirstLevel) {
    launch();
    Calls calls = run([&] { loop().SimulatePrevLevel(); });
    EXPECT_EQ(calls.front(), "ads.SetShortcutKeyPress [Idle L1 W0 A0]");
    EXPECT_EQ(calls.at(1), "OnGameReset [Idle L1 W0 A0]");
    EXPECT_EQ(storage().CurrentLevel(), 1);

    loop().SimulateNextLevel();
    loop().SimulateNextLevel();
    EXPECT_EQ(storage().CurrentLevel(), 3);
    loop().SimulatePrevLevel();
    EXPECT_EQ(storage().CurrentLevel(), 2);
    EXPECT_EQ(storage().HighScoreLevel(), 3);

    calls = run([&] { loop().SimulateResetLevel(); });
    EXPECT_EQ(calls, (Calls{"ads.SetShortcutKeyPress [Idle L2 W0 A0]", "OnGameReset [Idle L2 W0 A0]",
                            "ads.LevelLoaded [Idle L2 W0 A0]", "analytics.LevelLoaded [Idle L2 W0 A0]",
                            "OnLevelLoaded [Idle L2 W0 A0]", "analytics.LevelStarted [Playing L2 W0 A0]",
                            "OnLevelStarted [Playing L2 W0 A0]", "haptic.4 legacy [Playing L2 W0 A0]",
                            "OnLevelReset [Idle L2 W0 A0]", "ads.LevelLoaded [Idle L2 W0 A0]",
                            "analytics.LevelLoaded [Idle L2 W0 A0]", "OnLevelLoaded [Idle L2 W0 A0]"}));
    calls = run([&] { loop().SimulateResetGame(); });
    EXPECT_EQ(calls.at(0), "ads.SetShortcutKeyPress [Idle L2 W0 A0]");
    EXPECT_EQ(calls.at(1), "OnGameReset [Idle L2 W0 A0]");
}

TEST_F(GameManagerTest, ShortcutsRunTheSimulateOperationsHandedOverWhenEnabled) {
    launch();
    EXPECT_TRUE(glidepath::Managers::Instance().GameManager);
    EXPECT_TRUE(glidepath::Managers::Instance().RemoteSettings);
    glidepath::Managers::Instance().SimulateLevelCompleted();
    EXPECT_EQ(loop().GameState, eGameState::Finished);
    glidepath::Managers::Instance().SimulateLevelFailedWithRevive();
    EXPECT_EQ(loop().GameState, eGameState::GamePreOver);
    glidepath::Managers::Instance().SimulateLevelFailed();
    EXPECT_EQ(loop().GameState, eGameState::GameOver);
    const std::vector<std::pair<std::string, int>> levelShortcuts = {
        {"Next Level", 3}, {"Previous Level", 2}, {"Reset Level", 2}, {"Reset Game", 2}};
    for (const auto& [name, level] : levelShortcuts) {
        EXPECT_TRUE(glidepath::ShortcutsManager::Instance().TriggerShortcut(name)) << name;
        EXPECT_EQ(storage().CurrentLevel(), level) << name;
        EXPECT_EQ(loop().GameState, eGameState::Idle) << name;
    }
}

TEST(GameManagerRemapingTest, MapsLinearlyWithoutClamping) {
    EXPECT_FLOAT_EQ(GameManager::Remaping(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(GameManager::Remaping(20, 0, 10, 100, 200), 300);
    EXPECT_FLOAT_EQ(GameManager::Remaping(-5, 0, 10, 0, 1), -0.5f);
    EXPECT_FLOAT_EQ(GameManager::Remaping(2, 0, 4, 10, 0), 5);
}

} // namespace
