/*
 * Drives the level controller in a real scene and checks which level object is active and what its
 * theme was told. launch builds a controller with child levels, stores a level number and raises
 * the game reset; the tests then read the result back through the singleton. Stored levels count
 * from 1, while shown indexes count from 0 and wrap round the authored levels. Each level carries
 * a recording theme, kept in m_Themes under the level's index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManagerBase.h"
#include "core/LevelController.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "storage/StorageManager.h"

namespace {

using glidepath::LevelController;
using glidepath::StorageManager;

// Stands in for a level's theme and records when its props are put back.
class RecordingTheme : public engine::Behaviour, public glidepath::ILevelTheme {
  public:
    void SwitchTheme() override { record("switch"); }
    void ChangeThemeProps(int i_CurrentTheme) override { record("props " + std::to_string(i_CurrentTheme)); }
    void record(std::string what) {
        calls.push_back(std::move(what));
        // Pushed together with the call, so times[i] is always the engine time of calls[i].
        times.push_back(engine::Time::timeAsDouble());
    }
    std::vector<std::string> calls;
    std::vector<double> times;
};

class LevelControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::reset();
        engine::PlayerPrefs::openInMemory();
    }
    void TearDown() override { engine::SceneManager::shutdown(); }

    // A controller over `count` levels, shown for stored level `current`.
    void launch(int count, int current) {
        engine::SceneManager::registerScene("Levels", [this, count](engine::Scene& s) {
            s.createObject("StorageManager").addComponent<StorageManager>();
            engine::GameObject& root = s.createObject("LevelController");
            auto& controller = root.addComponent<LevelController>();
            // One test launches once per case; refs left from the scene before would shift the
            // indexes, and m_Themes[i] would no longer belong to level i.
            m_Themes.clear();
            for (int i = 0; i < count; ++i) {
                engine::GameObject& levelObject = s.createObject("Level " + std::to_string(i), &root);
                auto& level = levelObject.addComponent<glidepath::Level>();
                auto& theme = s.createObject("Theme", &levelObject).addComponent<RecordingTheme>();
                level.m_Theme = theme;
                // Each level gets its own fuel, 100 for index 0 and 103 for index 3, so MaxFuel
                // tells which level CurrentLevel really returned.
                level.m_MaxFuel = 100.0f + static_cast<float>(i);
                m_Themes.emplace_back(theme);
            }
            // Comes after the loop, when every level is already a child of the root and has its
            // theme and fuel.
            controller.SetRefs();
        });
        engine::SceneManager::loadScene("Levels");
        // Without a game loop the stored level is 0 at start; set it and let a reset show it.
        StorageManager::Instance().CurrentLevel(current);
        QuarrixSDKSlim::GameManagerBase::OnGameReset.raise();
    }

    LevelController& controller() { return LevelController::Instance(); }
    // Gives the indexes of all active levels, so comparing with a one-element list also proves
    // that no second level was left on.
    std::vector<int> activeLevels() {
        std::vector<int> active;
        for (std::size_t i = 0; i < controller().m_AllLevels.size(); ++i)
            if (controller().m_AllLevels[i]->gameObject().activeSelf()) active.push_back(static_cast<int>(i));
        return active;
    }

    std::vector<engine::Ref<RecordingTheme>> m_Themes;
};

TEST_F(LevelControllerTest, StoredLevelsCycleThroughTheAuthoredLevels) {
    struct Case {
        int count, stored, shown;
    };
    // The shown index is (stored - 1) modulo count: with 5 levels, stored 5 gives 4, stored 6
    // wraps to 0 and stored 12 gives 11 % 5 = 1.
    const std::vector<Case> cases = {
        {5, 1, 0}, {5, 5, 4}, {5, 6, 0}, {5, 12, 1}, {1, 1, 0}, {1, 7, 0}, {10, 10, 9}, {10, 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " levels, stored " + std::to_string(c.stored));
        launch(c.count, c.stored);
        EXPECT_EQ(controller().LevelNo(), c.shown);
        EXPECT_EQ(activeLevels(), std::vector<int>{c.shown});
        ASSERT_NE(controller().CurrentLevel(), nullptr);
        EXPECT_FLOAT_EQ(controller().CurrentLevel()->MaxFuel(), 100.0f + static_cast<float>(c.shown));
        // Ends this case's scene before the next launch builds another; TearDown then calls
        // shutdown once more after the last case.
        engine::SceneManager::shutdown();
    }
}

TEST_F(LevelControllerTest, ALevelBelowTheFirstStillShowsALevel) {
    // Stored 0 gives index -1, which has to wrap to the last level, 4. A plain C++ remainder would
    // leave it at -1.
    launch(5, 0);
    EXPECT_EQ(controller().LevelNo(), 4);
    EXPECT_EQ(activeLevels(), std::vector<int>{4});
}

TEST_F(LevelControllerTest, AResetReshowsTheLevelAndResetsItsThemeOneStepLater) {
    launch(5, 3);
    engine::Scene& scene = *engine::SceneManager::activeScene();
    // launch has already raised a reset, so its delayed theme call is let through here, in 0.1 s
    // of frames, and then cleared from the record.
    for (int i = 0; i < 5; ++i)
        scene.frame(0.02);
    m_Themes[2]->calls.clear();
    m_Themes[2]->times.clear();
    const double resetAt = engine::Time::timeAsDouble();

    QuarrixSDKSlim::GameManagerBase::OnGameReset.raise();
    EXPECT_EQ(activeLevels(), std::vector<int>{2});
    EXPECT_TRUE(m_Themes[2]->calls.empty()) << "not at once";
    scene.frame(0.01);
    EXPECT_TRUE(m_Themes[2]->calls.empty()) << "not before 0.02 s";
    // The second 0.01 s frame brings the time since the reset to 0.02 s, when the call is due.
    scene.frame(0.01);
    ASSERT_EQ(m_Themes[2]->calls.size(), 1u);
    EXPECT_EQ(m_Themes[2]->calls[0], "props 0");
    EXPECT_NEAR(m_Themes[2]->times[0], resetAt + 0.02, 1e-9);
    for (int i = 0; i < 10; ++i)
        scene.frame(0.02);
    EXPECT_EQ(m_Themes[2]->calls.size(), 1u) << "once per reset";
}

TEST_F(LevelControllerTest, ChangeThemeSwitchesTheShownLevelsTheme) {
    launch(5, 2);
    controller().CurrentLevel()->ChangeTheme();
    // No frame has run since launch, so the delayed props call is not in the record and the switch
    // stands alone. Stored level 2 is index 1.
    ASSERT_EQ(m_Themes[1]->calls.size(), 1u);
    EXPECT_EQ(m_Themes[1]->calls[0], "switch");
}

} // namespace
