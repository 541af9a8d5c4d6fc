#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameRun.h"

namespace {

namespace fs = std::filesystem;

class LevelsRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Dir = fs::temp_directory_path() /
                ("glidepath-levels-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir / "levels");
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    std::string data() const { return "--data-dir " + (m_Dir / "data").string(); }
    void writeLevel(const std::string& i_Name, const std::string& i_Text) {
        std::ofstream(m_Dir / "levels" / i_Name) << i_Text;
    }
    std::string stored(const std::string& i_Key) {
        RunResult r = run("prefs get " + i_Key + " " + data());
        return r.status == 0 ? r.out.substr(0, r.out.find('\n')) : "";
    }

    fs::path m_Dir;
};

TEST_F(LevelsRunTest, TheAutopilotFliesTheFirstLevelToTheEndAndTheRunStopsThere) {
    RunResult r = run("--headless --autopilot --stop-after-levels 1 --seconds 300 --seed 3 " + data());
    ASSERT_EQ(r.status, 0);
    nlohmann::json summary = summaryOf(r.out);
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(summary["gameState"], "Finished");
    EXPECT_EQ(summary["planeState"], "PlaneLanded");
    EXPECT_EQ(summary["currentLevel"], 2);
    EXPECT_EQ(summary["levelsCompleted"], 1);
    EXPECT_EQ(summary["levelsFailed"], 0);
    // The run ended with the level, long before its limit.
    EXPECT_LT(summary["seconds"].get<double>(), 200.0);
    EXPECT_GT(summary["airSeconds"].get<double>(), 15.0);
    EXPECT_EQ(stored("TotalGameWins"), "1");
}

// Too little fuel for the way: only a visit to the tanker brings the plane to the runway.
TEST_F(LevelsRunTest, TheAutopilotDocksUnderTheTankerWhenTheTankWouldNotLast) {
    writeLevel("01_thirsty.json", R"({
      "name": "Thirsty", "maxFuel": 55,
      "startRunway": {"length": 220, "width": 16},
      "finishRunway": {"position": [0, 0, 1350], "length": 320, "width": 26},
      "tankers": [{"position": [0, 28, 250]}],
      "limits": {"min": [-300, -30, -120], "max": [300, 260, 1700]},
      "flightPath": [[0, 18, 160], [0, 26, 420], [0, 30, 800], [0, 16, 1080], [0, 12, 1130]]})");
    RunResult r = run("--headless --autopilot --stop-after-levels 1 --seconds 300 --levels " +
                   (m_Dir / "levels").string() + " " + data());
    ASSERT_EQ(r.status, 0);
    nlohmann::json summary = summaryOf(r.out);
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(summary["gameState"], "Finished");
    EXPECT_EQ(summary["levelsCompleted"], 1);
}

TEST_F(LevelsRunTest, ALevelFailedForGoodCountsAndEndsTheRun) {
    std::ofstream(m_Dir / "keys.json") << R"({"events": [{"t": 4.0, "type": "key", "key": "F3"}]})";
    RunResult r = run("--headless --development --stop-after-levels 1 --seconds 60 --input " +
                   (m_Dir / "keys.json").string() + " " + data());
    ASSERT_EQ(r.status, 0);
    nlohmann::json summary = summaryOf(r.out);
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(summary["gameState"], "GameOver");
    EXPECT_EQ(summary["levelsCompleted"], 0);
    EXPECT_EQ(summary["levelsFailed"], 1);
    EXPECT_LT(summary["seconds"].get<double>(), 5.0);
    EXPECT_FALSE(summary.contains("airSeconds")) << "only the autopilot times its flights";
}

TEST_F(LevelsRunTest, LevelsCheckPassesTheShippedLevelsAndNamesTheFileAndFieldOfABadOne) {
    RunResult shipped = run("levels check", "", true);
    EXPECT_EQ(shipped.status, 0) << shipped.out;
    EXPECT_NE(shipped.out.find("10 levels, all valid"), std::string::npos) << shipped.out;

    const std::string good = R"("startRunway": {"length": 220, "width": 16},
      "finishRunway": {"position": [0, 0, 1400], "length": 320, "width": 26})";
    struct Case {
        const char* what;
        std::string text;
        const char* path;
    };
    const std::vector<Case> cases = {
        {"a misspelt key", R"({"name": "A", "maxFuel": 100, "finshRunway": {}})", "/finshRunway"},
        {"a negative fuel", R"({"name": "A", "maxFuel": -5})", "/maxFuel"},
        {"a hazard with a missing speed",
         R"({"name": "A", "maxFuel": 100, )" + good +
             R"(, "meteors": [{"position": [0, 60, 700], "maxDistance": 200}]})",
         "/meteors/0/speed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeLevel("03_bad.json", c.text);
        RunResult r = run("levels check " + (m_Dir / "levels").string(), "", true);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find("03_bad.json"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.path), std::string::npos) << r.out;
    }
}

} // namespace
