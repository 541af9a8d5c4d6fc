/*
 * Plays the real game loop in a 540x960 window and checks the debug overlays and the report's save
 * button through taps, label texts and level events. A test calls launch with the debug group as
 * JSON, which builds the scene and runs two frames. Taps then go through the input and the UI to a
 * button, and the level events that its operation raises come back in m_Events. Much of the state
 * is static (input, clock, storage, events), so SetUp resets it and TearDown undoes what would
 * reach the next test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analytics/RemoteSettingsManager.h"
#include "core/GameManager.h"
#include "core/Managers.h"
#include "core/config/GameConfig.h"
#include "devtools/FpsCounter.h"
#include "devtools/GameLoopButtons.h"
#include "devtools/QAReport.h"
#include "devtools/ShortcutsManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "scene/DebugOverlaysPrefab.h"
#include "scene/QAPrefab.h"
#include "storage/StorageManager.h"

namespace {

using glidepath::GameManager;
using glidepath::StorageManager;
using QuarrixSDKSlim::eGameState;
using QuarrixSDKSlim::FpsCounter;
using QuarrixSDKSlim::GameLoopButtons;
using QuarrixSDKSlim::QAReport::QAReport;
using Game = QuarrixSDKSlim::GameManagerBase;

// Where the game's own controls take taps, in window pixels of the 540x960 window.
const std::vector<engine::Vec2> k_GameTapPoints = {
    {270.0f, 700.0f}, // tap to start
    {441.0f, 818.0f}, // the throttle grip at the bottom
    {441.0f, 610.0f}, // and at the top
    {474.0f, 69.0f},  // the settings button
};

// The game loop, storage and shortcuts in a scene with the UI running, the debug group read from
// `i_DebugGroup` with the game's overlay prefabs, and the QA report prefab.
class DebugOverlaysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::reset();
        engine::Input::reset();
        engine::TweenManager::reset();
        engine::PlayerPrefs::openInMemory();
        engine::Screen::setSize(540, 960);
        engine::Log::setQuiet(true);
        engine::Application::setDevelopmentBuild(true);
        // The folder carries the test's name so that tests do not share files, and it is emptied
        // first in case an earlier run left something behind.
        m_Dir = std::filesystem::temp_directory_path() /
                ("glidepath-overlays-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_Dir);
        engine::Application::setDataDir(m_Dir);
        // The events are static and their addresses serve as identity: each handler captures its
        // event's pointer, and name turns that into the text put in m_Events.
        for (Game::LevelEvent* event :
             {&Game::OnGameReset, &Game::OnLevelReset, &Game::OnLevelLoaded, &Game::OnLevelStarted,
              &Game::OnLevelCompleted, &Game::OnLevelFailed, &Game::OnLevelFailedNoContinue})
            m_Tokens.push_back({event, event->subscribe([this, event] { m_Events.push_back(name(event)); })});
    }
    // The handlers capture this fixture while the events outlive it, so they are unsubscribed
    // first. That also keeps the shutdown of the scene from adding to m_Events.
    void TearDown() override {
        for (auto& [event, token] : m_Tokens)
            event->unsubscribe(token);
        engine::SceneManager::shutdown();
        engine::TweenManager::reset();
        engine::Log::setEnabled(true);
        engine::Log::setQuiet(false);
        std::filesystem::remove_all(m_Dir);
    }

    // Finds the name by address. Whatever is not one of the first six comes out as
    // OnLevelFailedNoContinue, so an event added to the list in SetUp needs its own line here.
    static std::string name(const Game::LevelEvent* i_Event) {
        if (i_Event == &Game::OnGameReset) return "OnGameReset";
        if (i_Event == &Game::OnLevelReset) return "OnLevelReset";
        if (i_Event == &Game::OnLevelLoaded) return "OnLevelLoaded";
        if (i_Event == &Game::OnLevelStarted) return "OnLevelStarted";
        if (i_Event == &Game::OnLevelCompleted) return "OnLevelCompleted";
        if (i_Event == &Game::OnLevelFailed) return "OnLevelFailed";
        return "OnLevelFailedNoContinue";
    }

    // Loads the config and starts the scene; the group is pasted into the JSON as it stands, so it
    // must be a valid object. A test may launch again after shutting the scene manager down.
    void launch(const std::string& i_DebugGroup) {
        // A fresh group first: a switch that the text leaves out then has its default, not the
        // value of an earlier launch in the same test. The overlay templates come after this,
        // because the assignment would wipe them.
        m_Config.Debug = glidepath::DebugVariablesEditor{};
        glidepath::SetDebugOverlayTemplates(m_Config);
        m_Config.LoadFromText(R"({"Debug": )" + i_DebugGroup + "}", "debug.json");
        engine::SceneManager::registerScene("Overlays", [](engine::Scene& s) {
            s.addService<engine::TweenService>();
            engine::UiSystem::of(s);
            engine::GameObject& root = s.createObject("Managers");
            auto& registry = root.addComponent<glidepath::Managers>();
            s.createObject("StorageManager", &root).addComponent<StorageManager>();
            s.createObject("RemoteSettingsManager", &root)
                .addComponent<QuarrixSDKSlim::RemoteSettingsManager>();
            s.createObject("GameManager", &root).addComponent<GameManager>();
            s.createObject("ShortcutsManager", &root).addComponent<glidepath::ShortcutsManager>();
            registry.Reset();
            glidepath::buildQAReport(s);
        });
        engine::SceneManager::loadScene("Overlays");
        // The frame rate test counts these two frames in its half second, so changing their number
        // changes its arithmetic.
        frames(2);
    }
    // Dereferences the active scene, so it may be called only between launch and shutdown.
    engine::Scene& scene() { return *engine::SceneManager::activeScene(); }
    void frames(int i_Count, double i_Length = 1.0 / 60.0) {
        for (int i = 0; i < i_Count; ++i) {
            scene().frame(i_Length);
            engine::Input::endFrame();
        }
    }
    // Counts root objects only. An overlay created twice gives 2, and one placed under another
    // object gives 0.
    int objectsNamed(const std::string& i_Name) {
        int n = 0;
        for (engine::Transform* root : scene().roots())
            n += root->gameObject().name() == i_Name ? 1 : 0;
        return n;
    }
    static engine::Vec2 centreOf(const engine::GameObject& i_Object) {
        // The cast is there because RectTransform::of takes a non-const object; the rectangle is
        // only read. A rectangle of 100x40 at (20, 10) has its centre at (70, 30).
        engine::Rect r = engine::RectTransform::of(const_cast<engine::GameObject&>(i_Object)).windowRect();
        return r.position + r.size * 0.5f;
    }
    // A real tap: the pointer goes down and up at the centre of the object's rectangle.
    void tap(const engine::GameObject& i_Object) {
        // Taken once before the press, so the release lands on the same point even if the frame in
        // between moves the object.
        const engine::Vec2 at = centreOf(i_Object);
        engine::Input::pointerDown(at);
        frames(1);
        engine::Input::pointerUp(at);
        frames(1);
    }
    // Dereferences the result unchecked, so it is for tests whose debug group switches the buttons
    // on.
    GameLoopButtons& loopButtons() { return *scene().findObjectOfType<GameLoopButtons>(true); }

    glidepath::GameConfig m_Config;
    std::filesystem::path m_Dir;
    std::vector<std::string> m_Events;
    std::vector<std::pair<Game::LevelEvent*, engine::Event<>::Token>> m_Tokens;
};

// An overlay needs the debug mode as well as its own switch, as the cases of the next test show.
constexpr const char* k_AllOn =
    R"({"m_DebugMode": true, "m_ShowFPSCounter": true, "m_ShowGameLoopButtons": true})";

TEST_F(DebugOverlaysTest, TheGameLoopCreatesTheOverlaysThatAreSwitchedOn) {
    struct Case {
        const char* name;
        bool development;
        const char* group;
        int counters, buttons;
    };
    const std::vector<Case> cases = {
        {"all on", true, k_AllOn, 1, 1},
        {"counter only", true, R"({"m_DebugMode": true, "m_ShowFPSCounter": true})", 1, 0},
        {"buttons only", true, R"({"m_DebugMode": true, "m_ShowGameLoopButtons": true})", 0, 1},
        {"no debug mode", true,
         R"({"m_DebugMode": false, "m_ShowFPSCounter": true, "m_ShowGameLoopButtons": true})", 0, 0},
        {"release build", false, k_AllOn, 0, 0},
    };
    for (const Case& c : cases) {
        // Set before the launch, since the overlays are created while the scene starts up.
        engine::Application::setDevelopmentBuild(c.development);
        launch(c.group);
        EXPECT_EQ(objectsNamed("FPSCounter"), c.counters) << c.name;
        EXPECT_EQ(objectsNamed("GameLoopButtons"), c.buttons) << c.name;
        if (c.counters) {
            FpsCounter* counter = scene().findObjectOfType<FpsCounter>();
            ASSERT_NE(counter, nullptr) << c.name << ": the overlay woke with the scene";
            EXPECT_TRUE(counter->isActiveAndEnabled());
        }
        // The next case must begin without a scene, or the overlays of this one could be counted
        // again.
        engine::SceneManager::shutdown();
    }
}

// All the cases share one session, so their order matters: each tap starts from the state that the
// one before left. The stored level runs 3, then 4 (next), 5 (complete), 5 (revive offer), 5
// (fail), 4 (previous), 4 and 4 (the two resets).
TEST_F(DebugOverlaysTest, EachButtonRunsItsSimulateOperation) {
    struct Case {
        std::size_t button;
        // Only the end of the recorded events is compared, as an operation may raise others first
        // to leave the state it started in.
        std::vector<std::string> lastEvents;
        eGameState state;
        int levelChange;
    };
    const std::vector<Case> cases = {
        {4, {"OnGameReset", "OnLevelLoaded"}, eGameState::Idle, +1},                   // next level
        {0, {"OnLevelStarted", "OnLevelCompleted"}, eGameState::Finished, +1},         // complete
        {1, {"OnLevelStarted", "OnLevelFailed"}, eGameState::GamePreOver, 0},          // revive offer
        {2, {"OnLevelStarted", "OnLevelFailedNoContinue"}, eGameState::GameOver, 0},   // fail
        {3, {"OnGameReset", "OnLevelLoaded"}, eGameState::Idle, -1},                   // previous level
        {5, {"OnLevelStarted", "OnLevelReset", "OnLevelLoaded"}, eGameState::Idle, 0}, // reset level
        {6, {"OnGameReset", "OnLevelLoaded"}, eGameState::Idle, 0},                    // reset game
    };
    launch(k_AllOn);
    StorageManager::Instance().CurrentLevel(3);
    for (const Case& c : cases) {
        const int before = StorageManager::Instance().CurrentLevel();
        m_Events.clear();
        tap(loopButtons().Buttons[c.button]->gameObject());
        // Stops the test when too few events came: the range below would otherwise start before
        // the beginning of the vector. With three events recorded and two expected, it skips the
        // first.
        ASSERT_GE(m_Events.size(), c.lastEvents.size()) << GameLoopButtons::k_Labels[c.button];
        EXPECT_EQ(
            std::vector<std::string>(m_Events.end() - std::ptrdiff_t(c.lastEvents.size()), m_Events.end()),
            c.lastEvents)
            << GameLoopButtons::k_Labels[c.button];
        EXPECT_EQ(GameManager::Instance().GameState, c.state) << GameLoopButtons::k_Labels[c.button];
        EXPECT_EQ(StorageManager::Instance().CurrentLevel(), before + c.levelChange)
            << GameLoopButtons::k_Labels[c.button];
    }
}

// The tab must stay tappable while the buttons are folded away, since the second tap is what
// brings them back. The switch in the debug group follows both taps.
TEST_F(DebugOverlaysTest, TheTabFoldsTheButtonsAwayAndSaysSoInTheDebugGroup) {
    launch(k_AllOn);
    GameLoopButtons& buttons = loopButtons();
    ASSERT_TRUE(buttons.AreButtonsVisible());
    tap(buttons.ToggleButton->gameObject());
    EXPECT_FALSE(buttons.AreButtonsVisible());
    EXPECT_EQ(buttons.ToggleLabel->text(), GameLoopButtons::k_ShowLabel);
    EXPECT_FALSE(m_Config.Debug.ShowGameLoopButtons());
    // Cleared here so that the check at the end sees the events of the second tap alone.
    m_Events.clear();
    tap(buttons.ToggleButton->gameObject());
    EXPECT_TRUE(buttons.AreButtonsVisible());
    EXPECT_EQ(buttons.ToggleLabel->text(), GameLoopButtons::k_HideLabel);
    EXPECT_TRUE(m_Config.Debug.ShowGameLoopButtons());
    EXPECT_TRUE(m_Events.empty()) << "the tab runs no operation";
}

TEST_F(DebugOverlaysTest, TheCounterShowsFrameRateFrameTimeDrawCallsAndTriangles) {
    launch(k_AllOn);
    FpsCounter& counter = *scene().findObjectOfType<FpsCounter>();
    // 30 frames in 0.5 s make 60 frames a second, or 16.7 ms each. The label is expected to have
    // changed by exactly then.
    frames(28); // with the two of the launch, half a second of 60 frames a second
    EXPECT_EQ(counter.Label->text(), "60 FPS  16.7 ms\n0 draws  0 tris");
    EXPECT_EQ(counter.Indicator->color(), FpsCounter::HealthColor(60.0f));
    // Ten frames of 50 ms fill the next half second: 10 / 0.5 = 20 frames a second. The old fast
    // frames must not weigh in this figure.
    frames(10, 0.05);
    EXPECT_EQ(counter.Label->text(), "20 FPS  50.0 ms\n0 draws  0 tris");
    EXPECT_EQ(counter.Indicator->color(), FpsCounter::HealthColor(20.0f));
    EXPECT_NE(FpsCounter::HealthColor(60.0f), FpsCounter::HealthColor(40.0f));
    EXPECT_NE(FpsCounter::HealthColor(40.0f), FpsCounter::HealthColor(20.0f));
    // Describe can be tried without a scene. 59.6 rounds to 60 and 16.78 to 16.8; 812 triangles
    // stay a whole number, 3400 becomes 3.4k, and 1260000 becomes 1.3M, as 1.26 is rounded to one
    // decimal.
    EXPECT_EQ(FpsCounter::Describe(59.6f, 16.78f, 12, 812), "60 FPS  16.8 ms\n12 draws  812 tris");
    EXPECT_EQ(FpsCounter::Describe(30.0f, 33.3f, 140, 3400), "30 FPS  33.3 ms\n140 draws  3.4k tris");
    EXPECT_EQ(FpsCounter::Describe(30.0f, 33.3f, 140, 1260000), "30 FPS  33.3 ms\n140 draws  1.3M tris");
}

TEST_F(DebugOverlaysTest, OverlaysAndTheSaveButtonStayClearOfTheGamesControls) {
    launch(k_AllOn);
    // A level has to end before the save button is offered, and its place is to be checked while
    // it is showing.
    GameManager::Instance().StartGame();
    GameManager::Instance().LevelCompleted();
    frames(1);
    const QAReport& report = QAReport::Instance();
    ASSERT_TRUE(report.IsSaveButtonVisible());
    std::vector<const engine::GameObject*> placed = {&report.SaveReportButton->gameObject(),
                                                     &loopButtons().ToggleButton->gameObject()};
    for (const auto& button : loopButtons().Buttons)
        placed.push_back(&button->gameObject());
    // The counter is measured by its Card child rather than by the root object of the overlay.
    placed.push_back(scene().find("FPSCounter")->findDeep("Card"));
    for (const engine::GameObject* object : placed) {
        engine::RectTransform& rect = engine::RectTransform::of(const_cast<engine::GameObject&>(*object));
        const engine::Rect r = rect.windowRect();
        EXPECT_GE(r.position.x, 0.0f) << object->name();
        EXPECT_GE(r.position.y, 0.0f) << object->name();
        // The far edges may touch the window's border: a button 100 wide at x 440 ends at exactly
        // 540 and passes.
        EXPECT_LE(r.position.x + r.size.x, 540.0f) << object->name();
        EXPECT_LE(r.position.y + r.size.y, 960.0f) << object->name();
        for (engine::Vec2 point : k_GameTapPoints)
            EXPECT_FALSE(rect.containsWindowPoint(point))
                << object->name() << " covers " << point.x << ", " << point.y;
    }
}

TEST_F(DebugOverlaysTest, ATapOnTheSaveButtonWritesTheReport) {
    // The empty group names no switches. The report does not depend on them, since launch builds
    // its prefab in any case.
    launch("{}");
    GameManager::Instance().StartGame();
    frames(30);
    GameManager::Instance().GameOver(true);
    frames(1);
    const QAReport& report = QAReport::Instance();
    tap(report.SaveReportButton->gameObject());
    ASSERT_FALSE(report.LastReportFile().empty());
    // LastReportFile is a bare file name, so it has to be joined to the folder.
    EXPECT_TRUE(std::filesystem::exists(QAReport::ReportFolder() / report.LastReportFile()));
    // The folder lies under the data folder given in SetUp, so TearDown removes the report along
    // with it.
    EXPECT_EQ(QAReport::ReportFolder(), m_Dir / "Quarrix QA Report" / "JSON");
    EXPECT_TRUE(report.IsSaveButtonVisible()) << "no endpoint: nothing posted, the button stays";
}

} // namespace
