/*
 * Checks in-process, without the game binary, that losing window focus pauses a level in play and
 * regaining it resumes. The fixture builds the real game scene, adds a FocusPause component and
 * steps frames by hand; tests then send focus changes through the scene and watch the
 * GameManager's state, its pause events and the engine's time scale. The engine parts used here
 * are static and shared by the tests of one process, so they are reset before each test and put
 * back after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/FocusPause.h"
#include "core/GameManager.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "scene/GameScene.h"

namespace {

using glidepath::GameManager;
using QuarrixSDKSlim::eGameState;

// The game scene as the game builds it, with the focus watcher added.
class FocusPauseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_DataDir =
            std::filesystem::temp_directory_path() / ("glidepath-focus-pause-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_DataDir);
        engine::Application::setDataDir(m_DataDir);
        engine::Time::reset();
        engine::TweenManager::reset();
        engine::Input::reset();
        // Preferences stay in memory, so no test starts from progress saved by another or by a
        // real game.
        engine::PlayerPrefs::openInMemory();
        engine::Screen::setSize(540, 960);
        engine::SceneManager::registerScene("Game", [](engine::Scene& s) {
            glidepath::buildGameScene(s, std::filesystem::path(GLIDEPATH_ASSETS_DIR) / "levels");
            s.createObject("FocusPause").addComponent<glidepath::FocusPause>();
        });
        engine::SceneManager::loadScene("Game");
        // Ten frames let the scene start up before the counters subscribe, so they count only what
        // the test itself causes.
        step(10);
        GameManager::Instance().OnGamePause.subscribe(this, &FocusPauseTest::countPause);
        GameManager::Instance().OnGameUnPause.subscribe(this, &FocusPauseTest::countUnPause);
    }
    void TearDown() override {
        // The subscriptions refer to this fixture, which is destroyed after the test, so they are
        // removed while the scene still stands.
        GameManager::Instance().OnGamePause.unsubscribe(this, &FocusPauseTest::countPause);
        GameManager::Instance().OnGameUnPause.unsubscribe(this, &FocusPauseTest::countUnPause);
        engine::SceneManager::shutdown();
        engine::TweenManager::reset();
        // The time scale is process-wide and the second test ends while paused; a scale left at 0
        // would stop the clock for whatever runs next.
        engine::Time::setTimeScale(1.0f);
        std::filesystem::remove_all(m_DataDir);
    }
    void countPause() { ++m_Pauses; }
    void countUnPause() { ++m_UnPauses; }

    engine::Scene& scene() { return *engine::SceneManager::activeScene(); }
    void step(int i_Frames) {
        for (int i = 0; i < i_Frames; ++i)
            scene().frame(1.0 / 60.0);
    }
    void focus(bool i_Focused) { scene().notifyApplicationFocus(i_Focused); }
    eGameState state() { return GameManager::Instance().GameState; }

    std::filesystem::path m_DataDir;
    int m_Pauses = 0, m_UnPauses = 0;
};

TEST_F(FocusPauseTest, LosingFocusInPlayPausesAndHoldsTheClockUntilFocusReturns) {
    GameManager::Instance().StartGame();
    ASSERT_EQ(state(), eGameState::Playing);
    focus(false);
    EXPECT_EQ(state(), eGameState::Paused);
    EXPECT_EQ(m_Pauses, 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    double before = engine::Time::time();
    // Thirty frames of 1/60 s would add half a second if the clock still ran; with the scale at 0
    // they must add nothing.
    step(30);
    EXPECT_DOUBLE_EQ(engine::Time::time(), before) << "no game time passes while away";
    EXPECT_EQ(state(), eGameState::Paused);

    focus(true);
    EXPECT_EQ(state(), eGameState::Playing);
    EXPECT_EQ(m_UnPauses, 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(FocusPauseTest, OutsidePlayFocusChangesLeaveTheGameAlone) {
    ASSERT_EQ(state(), eGameState::Idle);
    focus(false);
    focus(true);
    EXPECT_EQ(state(), eGameState::Idle);
    EXPECT_EQ(m_Pauses, 0);
    EXPECT_EQ(m_UnPauses, 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // A pause the game made itself is not lifted by the window coming back.
    GameManager::Instance().StartGame();
    // The game is already paused when focus goes, so the watcher has no pause of its own to lift.
    // Resuming whenever focus returns would turn this state back to Playing.
    GameManager::Instance().PauseGame();
    focus(false);
    focus(true);
    EXPECT_EQ(state(), eGameState::Paused);
    EXPECT_EQ(m_UnPauses, 0);
}

} // namespace
