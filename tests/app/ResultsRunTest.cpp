#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameRun.h"

namespace {

// The result screens and the rate-us popup in the real game, headless, from a fresh store.
class ResultsRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("glidepath-results-run-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dataDir() const { return "--data-dir " + (dir / "data").string(); }
    std::string script(const std::string& i_Events) {
        std::ofstream(dir / "F.json") << R"({"events": [)" << i_Events << "]}";
        return "--input " + (dir / "F.json").string();
    }
    // A stored value as `prefs get` prints it; empty when the key is absent.
    std::string stored(const std::string& i_Key) {
        RunResult r = run("prefs get " + i_Key + " " + dataDir());
        if (r.status != 0) return "";
        return r.out.substr(0, r.out.find('\n'));
    }
    static std::string tap(double i_T, int i_X, int i_Y) {
        return R"({"t": )" + std::to_string(i_T) + R"(, "type": "down", "x": )" + std::to_string(i_X) +
               R"(, "y": )" + std::to_string(i_Y) + R"(}, {"t": )" + std::to_string(i_T + 0.05) +
               R"(, "type": "up", "x": )" + std::to_string(i_X) + R"(, "y": )" + std::to_string(i_Y) + "}";
    }
    std::filesystem::path dir;
};

TEST_F(ResultsRunTest, NoThanksTwoSecondsAfterTheLevelEndsPaysNinetyAndBringsTheNextLevel) {
    RunResult r = run("--headless --development --seconds 12 " + dataDir() + " " +
                      script(R"({"t": 3.0, "type": "key", "key": "F1"}, )" + tap(5.5, 270, 820)));
    ASSERT_EQ(r.status, 0) << r.out;
    nlohmann::json summary = summaryOf(r);
    EXPECT_EQ(summary["gameState"], "Idle");
    EXPECT_EQ(summary["currentLevel"], 2);
    EXPECT_EQ(summary["coins"], 90);
    EXPECT_EQ(summary["rateUsShown"], 0);
    EXPECT_EQ(stored("Coin"), "90");
}

TEST_F(ResultsRunTest, NoThanksBeforeItsTwoSecondsDoesNothing) {
    RunResult r = run("--headless --development --seconds 12 " + dataDir() + " " +
                      script(R"({"t": 3.0, "type": "key", "key": "F1"}, )" + tap(4.5, 270, 820)));
    ASSERT_EQ(r.status, 0) << r.out;
    nlohmann::json summary = summaryOf(r);
    EXPECT_EQ(summary["gameState"], "Finished");
    EXPECT_EQ(summary["coins"], 0);
    EXPECT_EQ(stored("Coin"), "") << "nothing was ever credited";
}

TEST_F(ResultsRunTest, TheReviveOfferRunsOutOnGameTimeAndRestartsTheLevel) {
    RunResult r = run("--headless --development --seconds 15 " + dataDir() + " " +
                      script(R"({"t": 3.0, "type": "key", "key": "F2"})"));
    ASSERT_EQ(r.status, 0) << r.out;
    nlohmann::json summary = summaryOf(r);
    EXPECT_EQ(summary["gameState"], "Idle");
    EXPECT_EQ(summary["currentLevel"], 1);
    EXPECT_EQ(stored("TotalAttempts"), "1");
}

TEST_F(ResultsRunTest, TheAutopilotPlaysThreeLevelsInARow) {
    RunResult r = run("--headless --autopilot --stop-after-levels 3 --seconds 900 --seed 1 " + dataDir());
    ASSERT_EQ(r.status, 0) << r.out;
    nlohmann::json summary = summaryOf(r);
    EXPECT_EQ(summary["levelsCompleted"], 3);
    EXPECT_EQ(summary["currentLevel"], 4);
    // Two rewards have landed when the third level ends, besides what the pickups paid.
    EXPECT_EQ(summary["coins"].get<int>(), 2 * 90 + summary["coinsAwarded"].get<int>());
    // Level 3 is on the shipped rate-us list: the popup showed and was answered later.
    EXPECT_EQ(summary["rateUsShown"], 1);
    EXPECT_EQ(stored("RateUsLevelsBlackList"), "_3_");
    EXPECT_EQ(stored("IsAllowedToShow"), "");
}

} // namespace
