/*
 * Plays the whole game headless through its command line and judges the ads from outside. Each
 * test works in its own directory: remote values are stored by separate prefs runs first, key
 * scripts and service settings are written as files, and then the game runs on the same data
 * directory. The results are read from the exit status, the run summary, the stored counters and
 * the mediation journal. State passes between runs only through the data directory, so values must
 * be stored before the game starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameRun.h"

namespace {

// A key pressed at each of the given times.
std::string keyScript(const std::string& i_Key, const std::vector<double>& i_Times) {
    // Starting from an explicit array keeps an empty list of times as [] rather than null.
    nlohmann::json events = nlohmann::json::array();
    for (double t : i_Times)
        events.push_back({{"t", t}, {"type", "key"}, {"key", i_Key}});
    return nlohmann::json{{"events", events}}.dump();
}

// Headless runs of the whole game that check what the ads side did: the run summary, the
// stored counters and the ad network's journal in <data>/ads/mediation.jsonl.
class AdsRunTest : public ::testing::Test {
  protected:
    // The test name keeps the directories of different tests apart. Whatever an interrupted run
    // left under the same name is removed first, since old preferences would change the result.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("glidepath-ads-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string dataDir() const { return "--data-dir " + (dir / "data").string(); }
    // Stored values for the next run; the build marker keeps the first run from erasing them.
    void storeRemote(const std::vector<std::pair<std::string, int>>& i_Values) {
        // ASSERT_EQ needs a function returning void and leaves only this helper. After a failure
        // here the test body still goes on, with the failure recorded.
        ASSERT_EQ(run("prefs set FlushDeviceConfig 1 " + dataDir()).status, 0);
        for (const auto& [key, value] : i_Values)
            ASSERT_EQ(
                run("prefs set " + key + " " + std::to_string(value) + " --type int " + dataDir()).status, 0);
    }
    // A failing prefs get is taken to mean that the key is not stored, so a counter that was never
    // written gives nullopt and stays distinct from 0.
    std::optional<int> stored(const std::string& i_Key) {
        RunResult r = run("prefs get " + i_Key + " " + dataDir());
        if (r.status != 0) return std::nullopt;
        return std::stoi(r.out);
    }
    std::string file(const std::string& i_Name, const std::string& i_Text) {
        // The stream is a temporary that is closed at the end of this statement, so the text is
        // complete on disk before a run is given the path.
        std::ofstream(dir / i_Name) << i_Text;
        return (dir / i_Name).string();
    }
    // Ad network settings whose full-screen placeholders close themselves at 0.
    std::string autoCloseServices(const std::string& i_Extra = "") {
        // i_Extra is pasted directly after the autoClose field, so it must start with a comma and
        // be complete JSON fields, such as , "rewarded": {"showSeconds": 9}.
        return "--services " +
               file("services.json", R"({"adMediation": {"autoClose": true)" + i_Extra + "}}");
    }
    // Each line is one JSON object. If no journal was written, the stream fails to open and the
    // result is empty, so a caller must check that it found what it looked for.
    std::vector<nlohmann::json> journal() {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dir / "data" / "ads" / "mediation.jsonl");
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    std::filesystem::path dir;
};

TEST_F(AdsRunTest, AFreshRunStartsMediationAfterTheLoadingSceneAndTheTimeOut) {
    RunResult r = run("--headless --seconds 12 " + dataDir());
    ASSERT_EQ(r.status, 0) << r.out;
    nlohmann::json summary = summaryOf(r);
    EXPECT_EQ(summary["ads"]["init"], true);
    EXPECT_EQ(summary["ads"]["rewardedReady"], true);
    EXPECT_EQ(summary["ads"]["bannerShown"], false);
    EXPECT_EQ(summary["ads"]["interstitialReady"], false);
    EXPECT_EQ(summary["ads"]["coolDown"], 0);
    EXPECT_EQ(summary["openScreens"], nlohmann::json::array({"Screen_Welcome"}));

    // Keeps only the first initialize line. The optional lets the assertion after the loop tell a
    // missing line from a start at time 0.
    std::optional<double> initAt;
    for (const nlohmann::json& line : journal()) {
        const std::string op = line["op"];
        if (!initAt && op == "initialize") initAt = line["t"].get<double>();
        // A format that is not a string becomes empty and so matches neither banner nor
        // interstitial.
        const std::string format = line["format"].is_string() ? line["format"].get<std::string>() : "";
        EXPECT_FALSE((format == "banner" || format == "interstitial") && op.find("load") != std::string::npos)
            << line.dump();
        EXPECT_NE(op, "createBanner") << line.dump();
    }
    ASSERT_TRUE(initAt) << "no initialize line";
    EXPECT_GE(*initAt, 5.0) << "2 s of loading scene, then the 3 s time-out";

    // Ends at 4 s, before the 5 s that the first run needs. Its own data directory makes this a
    // fresh install as well.
    RunResult early = run("--headless --seconds 4 --data-dir " + (dir / "early").string());
    ASSERT_EQ(early.status, 0);
    EXPECT_EQ(summaryOf(early)["ads"]["init"], false);
}

TEST_F(AdsRunTest, EverySecondCompletedLevelIsFollowedByAnInterstitial) {
    storeRemote({{"IsInterstitialEnabled", 1}, {"InterstitialLevelCompleteCounter", 2}});
    // F1 completes the current level. Seven completions with the counter at 2 give interstitials
    // after the second, fourth and sixth, so 3 are watched and the seventh is left over. The
    // placeholders must close by themselves, as no player is there to do it.
    const std::string script = file("F1.json", keyScript("F1", {4, 12, 20, 28, 36, 44, 52}));
    RunResult r = run("--headless --development --seconds 60 --input " + script + " " + autoCloseServices() +
                      " " + dataDir());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(stored("TotalInterstitialsWatched"), 3);
}

TEST_F(AdsRunTest, TheSessionStartInterstitialShowsExactlyOnce) {
    // The level counters are not stored and stay at their coded 0, so the one interstitial counted
    // must come from the session start.
    storeRemote({{"IsInterstitialEnabled", 1}, {"InterstitalSessionStartEnabled", 1}});
    RunResult r = run("--headless --seconds 30 " + autoCloseServices() + " " + dataDir());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(stored("TotalInterstitialsWatched"), 1);
}

// The key at 10 s opens the video a frame later; its placeholder counts 9 s rather than the
// shipped 10 s, so the reward and the close (0.05 s after it) land before the run ends at 20 s.
TEST_F(AdsRunTest, TheRewardedKeyPaysOneVideoWhenOneIsFilled) {
    const std::string script = file("R.json", keyScript("R", {10}));
    // The rewarded object is left open here so that each run can end it its own way: the first
    // adds only the brace, the second adds a fill rate of 0 before it.
    const std::string video = R"(, "rewarded": {"showSeconds": 9)";
    RunResult r = run("--headless --development --seconds 20 --input " + script + " " +
                      autoCloseServices(video + "}") + " " + dataDir());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(stored("TotalVideosWatched"), 1);

    // Clears the counter of the first run; otherwise the 1 stored there would still be found after
    // the run without fill.
    std::filesystem::remove_all(dir / "data");
    RunResult unfilled = run("--headless --development --seconds 20 --input " + script + " " +
                             autoCloseServices(video + R"(, "fillRate": 0})") + " " + dataDir());
    ASSERT_EQ(unfilled.status, 0) << unfilled.out;
    EXPECT_EQ(stored("TotalVideosWatched"), std::nullopt);
    EXPECT_EQ(summaryOf(unfilled)["ads"]["rewardedReady"], false);
}

} // namespace
