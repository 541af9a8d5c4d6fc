#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameRun.h"

namespace {

// Window points of the 540x960 game: the welcome screen's tap to start, and the throttle
// lever's grip with the lever at the bottom and at the top.
constexpr const char* kTapToStart = R"("x": 270, "y": 700)";
constexpr int kGripX = 441;
constexpr int kGripBottomY = 818;
constexpr int kGripTopY = 610;

// Runs the real binary headless: the summary, or null when the run failed.
nlohmann::json runGame(const std::string& i_Args) {
    RunResult r = run("--headless " + i_Args);
    return r.status == 0 ? summaryOf(r) : nlohmann::json();
}

std::string event(double i_T, const char* i_Type, int i_X, int i_Y) {
    return "{\"t\": " + std::to_string(i_T) + ", \"type\": \"" + i_Type +
           "\", \"x\": " + std::to_string(i_X) + ", \"y\": " + std::to_string(i_Y) + "}";
}

// Tap to start; press the grip and drag it to the top; release; then a drag elsewhere that
// pulls the nose up and turns right.
std::string flightScript() {
    std::string e = "{\"t\": 3.0, \"type\": \"down\", " + std::string(kTapToStart) +
                    "}, {\"t\": 3.1, \"type\": \"up\", " + kTapToStart + "}";
    e += ", " + event(4.0, "down", kGripX, kGripBottomY);
    for (int i = 1; i <= 10; ++i)
        e += ", " +
             event(4.0 + 0.05 * i, "move", kGripX, kGripBottomY - (kGripBottomY - kGripTopY + 20) * i / 10);
    e += ", " + event(4.7, "up", kGripX, kGripTopY - 20);
    e += ", " + event(7.0, "down", 270, 500);
    for (int i = 1; i <= 10; ++i)
        e += ", " + event(7.0 + 0.05 * i, "move", 270 + 4 * i, 500 - 8 * i);
    e += ", " + event(7.8, "up", 310, 420);
    return "{\"events\": [" + e + "]}";
}

class FlightRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Dir = std::filesystem::temp_directory_path() /
                ("glidepath-flight-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }

    // A fresh store for each run, so two runs start alike.
    nlohmann::json fly(const std::string& i_Script, const std::string& i_Name, double i_Seconds) {
        std::filesystem::path script = m_Dir / (i_Name + ".json");
        std::ofstream(script) << i_Script;
        std::filesystem::path data = m_Dir / (i_Name + "-data");
        return runGame("--input " + script.string() + " --seconds " + std::to_string(i_Seconds) +
                       " --data-dir " + data.string());
    }

    std::filesystem::path m_Dir;
};

TEST_F(FlightRunTest, DraggingTheLeverUpTakesOffAndSteeringKeepsThePlaneFlying) {
    nlohmann::json summary = fly(flightScript(), "flight", 8.5);
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(summary["gameState"], "Playing");
    EXPECT_EQ(summary["planeState"], "PlaneFlying");
    ASSERT_EQ(summary["position"].size(), 3u);
    // The plane stands 0.9 above the runway; airborne means well above that.
    EXPECT_GT(summary["position"][1].get<double>(), 3.0);
    EXPECT_GT(summary["position"][2].get<double>(), 50.0);
    EXPECT_GT(summary["speed"].get<double>(), 20.0);
    EXPECT_LT(summary["fuel"].get<double>(), 100.0);
}

TEST_F(FlightRunTest, WithoutTouchingTheLeverThePlaneStaysOnTheRunway) {
    std::string script = "{\"events\": [{\"t\": 3.0, \"type\": \"down\", " + std::string(kTapToStart) +
                         "}, {\"t\": 3.1, \"type\": \"up\", " + kTapToStart + "}, " +
                         event(4.0, "down", 270, 500) + ", " + event(4.3, "move", 200, 300) + ", " +
                         event(4.5, "up", 200, 300) + "]}";
    nlohmann::json summary = fly(script, "idle", 7.0);
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(summary["gameState"], "Playing");
    EXPECT_EQ(summary["planeState"], "PlaneStart");
    EXPECT_EQ(summary["speed"], 0.0);
    EXPECT_EQ(summary["fuel"], 100.0);
}

TEST_F(FlightRunTest, TheSameScriptedFlightGivesTheSameSummary) {
    nlohmann::json first = fly(flightScript(), "first", 8.5);
    nlohmann::json second = fly(flightScript(), "second", 8.5);
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first.dump(), second.dump());
}

} // namespace
