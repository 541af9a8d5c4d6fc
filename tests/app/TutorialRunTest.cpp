#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameRun.h"

namespace {

namespace fs = std::filesystem;

class TutorialRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Dir = fs::temp_directory_path() /
                ("glidepath-tutorial-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    // A fresh store named i_Name, starting at level i_Level.
    std::string store(const std::string& i_Name, int i_Level) {
        const fs::path data = m_Dir / i_Name;
        if (i_Level != 1)
            run("prefs set HighScoreLevel " + std::to_string(i_Level) + " --type int --data-dir " +
                data.string());
        return "--data-dir " + data.string();
    }
    static nlohmann::json summary(const RunResult& i_Run) {
        return i_Run.status == 0 ? summaryOf(i_Run) : nlohmann::json();
    }

    fs::path m_Dir;
};

TEST_F(TutorialRunTest, AfterTheTapToStartTheStartHintWaitsOnTheLeverUpToLevelThree) {
    const fs::path script = m_Dir / "tap.json";
    std::ofstream(script) << R"({"events": [{"t": 3.0, "type": "down", "x": 270, "y": 700},
                                            {"t": 3.1, "type": "up", "x": 270, "y": 700}]})";
    for (auto [level, hint] : {std::pair{1, "Start"}, {3, "Start"}, {4, ""}}) {
        SCOPED_TRACE(level);
        nlohmann::json s = summary(run("--headless --seconds 4 --input " + script.string() + " " +
                                       store("level" + std::to_string(level), level)));
        ASSERT_TRUE(s.is_object());
        EXPECT_EQ(s["gameState"], "Playing");
        EXPECT_EQ(s["planeState"], "PlaneStart");
        EXPECT_EQ(s["tutorialHint"], std::string(hint).empty() ? nlohmann::json() : nlohmann::json(hint));
        const nlohmann::json hints =
            std::string(hint).empty() ? nlohmann::json::array() : nlohmann::json{hint};
        EXPECT_EQ(s["tutorialHints"], nlohmann::json::array({{{"level", level}, {"hints", hints}}}));
        EXPECT_EQ(s["planeModel"], 0);
        EXPECT_EQ(s["exhaustLifetime"], 0.0) << "standing on the runway";
    }
}

// The autopilot answers every hint with a fresh press and wins the level; the first level shows
// its hints from the start to the braking, the next two only the start hint, the fourth none.
// (scripts/levels-table plays every level with five seeds; here a few runs at once.)
TEST_F(TutorialRunTest, TheAutopilotWinsTheTutorialLevelsThroughTheirHints) {
    const std::vector<std::pair<int, int>> runs{{1, 1}, {1, 2}, {2, 3}, {4, 4}};
    std::vector<std::future<RunResult>> results;
    for (auto [level, seed] : runs)
        results.push_back(std::async(std::launch::async, [this, level, seed] {
            return run("--headless --autopilot --stop-after-levels 1 --seconds 600 --seed " +
                       std::to_string(seed) + " " +
                       store("run" + std::to_string(level) + "-" + std::to_string(seed), level));
        }));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const int level = runs[i].first;
        SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(runs[i].second));
        nlohmann::json s = summary(results[i].get());
        ASSERT_TRUE(s.is_object());
        EXPECT_EQ(s["gameState"], "Finished");
        EXPECT_EQ(s["currentLevel"], level + 1);
        EXPECT_EQ(s["levelsCompleted"], 1);
        EXPECT_EQ(s["tutorialHint"], nullptr);
        ASSERT_EQ(s["tutorialHints"].size(), 1u);
        EXPECT_EQ(s["tutorialHints"][0]["level"], level);
        const std::vector<std::string> hints = s["tutorialHints"][0]["hints"].get<std::vector<std::string>>();
        if (level == 1) {
            ASSERT_GE(hints.size(), 3u);
            EXPECT_EQ(hints.front(), "Start");
            EXPECT_EQ(std::vector<std::string>(hints.end() - 2, hints.end()),
                      (std::vector<std::string>{"Landing", "Landed"}));
        } else {
            EXPECT_EQ(hints, level == 2 ? std::vector<std::string>{"Start"} : std::vector<std::string>{});
        }
        EXPECT_EQ(s["exhaustLifetime"], 0.0) << "the level is over";
    }
}

TEST_F(TutorialRunTest, AConfigurationWhoseSpeedsOrSteeringLimitMeetIsRefused) {
    for (const char* player : {R"({"MaxFlyingSpeed": 20, "MinFlyingSpeed": 20})", R"({"MaxFlyingSpeed": 0})",
                               R"({"MaxDirectionalLimit": 0})"}) {
        SCOPED_TRACE(player);
        const fs::path config = m_Dir / "config.json";
        std::ofstream(config) << std::string(R"({"Player": )") + player + "}";
        RunResult r =
            run("--headless --frames 1 --config " + config.string() + " " + store("bad", 1), "", true);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find("/Player/M"), std::string::npos) << r.out;
    }
}

} // namespace
