/*
 * Drives the promotion window inside the complete game scene and checks when it shows, hides,
 * slides in and opens the store page. Launch builds a fresh game as a chosen run after
 * installation; taps, simulated level outcomes and ResetGame then move it on, and Step advances it
 * in frames of 1/60 s. The window reacts to level loads and starts, so most checks follow a
 * ResetGame or StartGame. Preferences, time scale, tweens and the URL recorder are process-wide,
 * which is why Launch and TearDown reset them between them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ads/CrossPromoVid.h"
#include "core/GameManager.h"
#include "core/utils/Utils.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"
#include "scene/GameScene.h"

namespace {

using glidepath::GameManager;
using QuarrixSDKSlim::CrossPromoVid;
using QuarrixSDKSlim::eGameState;

constexpr double k_Frame = 1.0 / 60.0;
const engine::Vec2 k_TapToStart{270.0f, 700.0f};
// The part after id= is also the id reported with each opening of the store page.
constexpr const char* k_StorePage = "market://details?id=com.glidepath.balloonrush";

// The whole game scene in the default 540x960 window, started as the given run after
// installation (the storage manager counts this run itself).
class CrossPromoVidTest : public ::testing::Test {
  protected:
    // The recorder refers to variables of a test that has ended, and one test leaves the time
    // scale at 0, so both must be undone before the next test.
    void TearDown() override {
        engine::SceneManager::shutdown();
        engine::TweenManager::reset();
        engine::Application::setUrlRecorder(nullptr);
        engine::Log::setEnabled(true);
        engine::Time::setTimeScale(1.0f);
    }

    // May be called several times in a test: each call drops the old scene and starts with empty
    // in-memory preferences. The stored count is i_Run - 1 because the game adds this run itself,
    // so run 2 stores 1 and run 1 stores nothing. i_BeforeStart changes the window after the scene
    // is built but before its first frame.
    void Launch(int i_Run, std::function<void(CrossPromoVid&)> i_BeforeStart = nullptr) {
        engine::SceneManager::shutdown();
        engine::Time::reset();
        engine::TweenManager::reset();
        engine::Input::reset();
        engine::PlayerPrefs::openInMemory();
        engine::Screen::setSize(540, 960);
        if (i_Run > 1) engine::PlayerPrefs::setInt("GameLaunchCount", i_Run - 1);
        engine::SceneManager::registerScene("Game", [i_BeforeStart](engine::Scene& s) {
            glidepath::buildGameScene(s, std::filesystem::path(GLIDEPATH_ASSETS_DIR) / "levels");
            if (i_BeforeStart) i_BeforeStart(*s.findObjectOfType<CrossPromoVid>(true));
        });
        engine::SceneManager::loadScene("Game");
        Step(k_Frame); // the first frame loads the level
    }

    engine::Scene& Scene() { return *engine::SceneManager::activeScene(); }
    // The argument true also finds inactive objects; without it a hidden window would not be
    // found. The lookup is repeated because each Launch replaces the scene.
    CrossPromoVid& Window() { return *Scene().findObjectOfType<CrossPromoVid>(true); }
    bool Visible() { return Window().gameObject().activeInHierarchy(); }
    engine::RectTransform& Panel() { return *Window().m_Parent; }
    float PanelX() { return Panel().anchoredPosition().x; }
    GameManager& Loop() { return GameManager::Instance(); }
    void Step(double i_Seconds) {
        // The small tolerance keeps rounding in the summed t from adding a frame: Step(k_Frame)
        // runs exactly one, Step(0.1) six and Step(0.5) thirty.
        for (double t = 0; t < i_Seconds - 1e-9; t += k_Frame)
            Scene().frame(k_Frame);
    }
    // Press and release both arrive before the one frame that handles them.
    void TapAt(engine::Vec2 i_Window) {
        engine::Input::pointerDown(i_Window);
        engine::Input::pointerUp(i_Window);
        Step(k_Frame);
    }
    engine::Vec2 CentreOf(const engine::Component& i_Part) {
        return engine::RectTransform::of(i_Part.gameObject()).windowRect().center();
    }
};

TEST_F(CrossPromoVidTest, TheFirstRunHidesTheWindowAndLaterRunsShowIt) {
    const std::vector<std::pair<int, bool>> cases = {{1, false}, {2, true}, {7, true}};
    for (const auto& [run, visible] : cases) {
        SCOPED_TRACE("run " + std::to_string(run));
        Launch(run);
        Step(0.5);
        EXPECT_EQ(Visible(), visible);
    }
}

TEST_F(CrossPromoVidTest, ThePanelSlidesInOnceOnRealTimeFromTheMirroredSide) {
    Launch(2);
    // The anchored x where the panel comes to rest; the slide starts at -540, so after one frame
    // it must still be left of -270.
    const float place = 540.0f;
    ASSERT_TRUE(Visible());
    EXPECT_LT(PanelX(), -place / 2) << "one frame into its slide from the left";
    // A stopped game does not hold the panel back.
    engine::Time::setTimeScale(0.0f);
    Step(0.1);
    const float midway = PanelX();
    EXPECT_GT(midway, -place);
    EXPECT_LT(midway, place);

    // Shown again while it slides: no second slide starts from the mirrored side.
    Window().Show();
    EXPECT_FLOAT_EQ(PanelX(), midway);
    EXPECT_EQ(engine::TweenManager::count(Panel()), 1);
    // With the first frame and the 0.1 s above this makes 19 frames, about 0.32 s, by which the
    // slide must have ended.
    Step(0.2);
    EXPECT_FLOAT_EQ(PanelX(), place);
    EXPECT_FALSE(engine::TweenManager::isTweening(Panel()));

    // Not closed, so the next level load shows it again, with a new slide.
    Loop().ResetGame();
    EXPECT_TRUE(Visible());
    // No frame has run since the reset, so the panel stands exactly at its starting point.
    EXPECT_FLOAT_EQ(PanelX(), -place);
}

TEST_F(CrossPromoVidTest, TheTapToStartPointIsClearOfThePanelAndStartingHidesTheWindow) {
    Launch(2);
    // The slide has to be over before positions are compared, as the panel crosses the window on
    // its way.
    Step(0.5);
    engine::Rect panel = Panel().windowRect();
    EXPECT_FALSE(panel.contains(k_TapToStart))
        << panel.position.x << "," << panel.position.y << " " << panel.size.x << "x" << panel.size.y;
    // The panel's own space takes its taps: the level does not start behind it.
    TapAt(panel.center());
    EXPECT_EQ(Loop().GameState, eGameState::Idle);
    EXPECT_TRUE(Visible());

    TapAt(k_TapToStart);
    EXPECT_EQ(Loop().GameState, eGameState::Playing);
    EXPECT_FALSE(Visible());
}

// After a close the window returns at the level load that follows the third final failure or
// the third completion since, whichever kind gets there first.
TEST_F(CrossPromoVidTest, AClosedWindowReturnsAfterThreeFailuresOrThreeWins) {
    struct Case {
        std::string outcomes; // F: a final failure, W: a completed level
        bool shown;
    };
    // The two kinds are counted apart: FFWW has four outcomes but only two of each, so the window
    // stays hidden, while WFWFW reaches three wins and shows it.
    const std::vector<Case> cases = {{"FF", false}, {"FFF", true},   {"WW", false},
                                     {"WWW", true}, {"FFWW", false}, {"WFWFW", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcomes);
        Launch(2);
        Step(0.5);
        TapAt(CentreOf(*Window().m_CloseBtn));
        ASSERT_FALSE(Visible());
        // Closing the window is what starts the counting on a later run.
        EXPECT_TRUE(Window().m_StartCounters);
        Loop().ResetGame();
        EXPECT_FALSE(Visible()) << "closed: level loads alone do not bring it back";
        for (char outcome : c.outcomes) {
            if (outcome == 'F')
                Loop().SimulateLevelFailed();
            else
                Loop().SimulateLevelCompleted();
            Step(k_Frame);
        }
        // Reaching the third outcome is not enough; the window waits for the next level load.
        EXPECT_FALSE(Visible());
        Loop().ResetGame();
        EXPECT_EQ(Visible(), c.shown);
        if (c.shown) {
            // Both counters are cleared, also the one that did not reach three: WFWFW would
            // otherwise leave two failures behind.
            EXPECT_EQ(Window().m_GameOverCounter, 0);
            EXPECT_EQ(Window().m_GameWonCounter, 0);
            EXPECT_FALSE(Window().m_StartCounters);
        }
    }
}

TEST_F(CrossPromoVidTest, OnTheFirstRunOnlyTheCountersShowTheWindow) {
    // On the first run the outcomes count from the beginning, without a close before them. Two
    // failures and a load leave the window hidden, the third failure and the next load show it.
    Launch(1);
    for (int i = 0; i < 2; ++i)
        Loop().SimulateLevelFailed();
    Loop().ResetGame();
    EXPECT_FALSE(Visible());
    Loop().SimulateLevelFailed();
    Loop().ResetGame();
    EXPECT_TRUE(Visible());
    // Shown by the counters, it then counts again from nothing.
    Loop().StartGame();
    EXPECT_FALSE(Visible());
    Loop().ResetGame();
    EXPECT_FALSE(Visible());

    // Still run 1, as each launch begins with empty preferences, but the flag shows the window
    // without any counted outcome.
    Launch(1, [](CrossPromoVid& w) { w.ShowOnFirstLaunch = true; });
    EXPECT_TRUE(Visible());
}

TEST_F(CrossPromoVidTest, ThePlayButtonAndTheClipOpenThePromotedAppsStorePage) {
    std::vector<std::string> urls;
    std::vector<std::pair<std::string, std::string>> reports;
    engine::Application::setUrlRecorder([&](const std::string& i_Url) { urls.push_back(i_Url); });
    // The event is static and the listener writes to a local vector, so the token is given back at
    // the end of the test.
    auto token = QuarrixSDKSlim::Utils::OnStoreUrlOpened().subscribe(
        [&](const std::string& i_Category, const std::string& i_Id) {
            reports.emplace_back(i_Category, i_Id);
        });
    Launch(2);
    Step(0.5);

    TapAt(CentreOf(*Window().m_PlayBtn));
    EXPECT_EQ(urls, std::vector<std::string>{k_StorePage});
    // The clip's button sits on the same object as its video player.
    engine::Button* clip = Window().m_VideoPlayer->getComponent<engine::Button>();
    ASSERT_NE(clip, nullptr);
    clip->onClick.raise();
    EXPECT_EQ(urls, (std::vector<std::string>{k_StorePage, k_StorePage}));
    EXPECT_EQ(reports, (std::vector<std::pair<std::string, std::string>>{
                           {"OpenCrossPromoUrlStore", "com.glidepath.balloonrush"},
                           {"OpenCrossPromoUrlStore", "com.glidepath.balloonrush"}}));
    EXPECT_EQ(Loop().GameState, eGameState::Idle);

    // Each showing replaces whatever else listened to the buttons.
    int stranger = 0;
    // StartGame hides the window and ResetGame shows it again, which must drop this listener. One
    // URL for the tap below also proves that the window's own listener was not added twice.
    Window().m_PlayBtn->onClick.subscribe([&] { ++stranger; });
    Loop().StartGame();
    Loop().ResetGame();
    Step(0.5);
    urls.clear();
    TapAt(CentreOf(*Window().m_PlayBtn));
    EXPECT_EQ(stranger, 0);
    EXPECT_EQ(urls.size(), 1u);
    QuarrixSDKSlim::Utils::OnStoreUrlOpened().unsubscribe(token);
}

TEST_F(CrossPromoVidTest, WithNoAppOrNoTextToPromoteTheWindowStaysHidden) {
    const std::vector<std::pair<std::string, std::function<void(CrossPromoVid&)>>> cases = {
        {"no app", [](CrossPromoVid& w) { w.m_AdConfigs.clear(); }},
        {"no text", [](CrossPromoVid& w) { w.m_PromoTexts.clear(); }},
    };
    for (const auto& [name, strip] : cases) {
        SCOPED_TRACE(name);
        Launch(2, strip);
        Step(0.5);
        EXPECT_FALSE(Visible());
        // Tries the other ways to show the window as well: three failures with a level load, then
        // a direct call of Show.
        for (int i = 0; i < 3; ++i)
            Loop().SimulateLevelFailed();
        Loop().ResetGame();
        Window().Show();
        EXPECT_FALSE(Visible());
    }
}

TEST_F(CrossPromoVidTest, ADestroyedWindowNoLongerHearsTheLevelEvents) {
    Launch(2);
    // Sizes are taken before the destruction, since other objects may listen to the same static
    // events.
    const std::size_t loaded = GameManager::OnLevelLoaded.size();
    const std::size_t started = GameManager::OnLevelStarted.size();
    engine::destroy(Window().gameObject());
    Step(k_Frame);
    EXPECT_EQ(GameManager::OnLevelLoaded.size(), loaded - 1);
    EXPECT_EQ(GameManager::OnLevelStarted.size(), started - 1);
    // Enough failures to bring a living window back; a listener left behind would be called on a
    // destroyed object here.
    for (int i = 0; i < 3; ++i)
        Loop().SimulateLevelFailed();
    Loop().ResetGame();
    Step(k_Frame);
    EXPECT_EQ(Scene().findObjectOfType<CrossPromoVid>(true), nullptr);
}

} // namespace
