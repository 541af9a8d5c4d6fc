/*
 * Starts the real binary without a window and checks what a user or script sees from outside: exit
 * status, the summary, the stored preferences and recordings. Most tests write a small JSON input
 * script, run the game with it, and compare the parsed summary or a later prefs call with the
 * expected values. All files go into a temporary folder that is also the data folder unless a test
 * names another, so successive runs in one test see each other's saved state. Status 2 stands for
 * bad arguments or bad data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "GameRun.h"

namespace {

class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so tests running side by side do not share a store.
        dir = std::filesystem::temp_directory_path() /
              ("glidepath-run-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dataDir() const { return "--data-dir " + dir.string(); }
    std::filesystem::path dir;
};

TEST_F(HeadlessRunTest, PrintsTheSummaryAsTheLastLine) {
    RunResult r = run("--headless --frames 30 " + dataDir());
    ASSERT_EQ(r.status, 0) << r.out;
    nlohmann::json summary = summaryOf(r.out);
    EXPECT_EQ(summary["frames"], 30);
    // Headless frames have a fixed length of 1/60 s, so 30 frames make exactly 0.5 s however fast
    // the machine is.
    EXPECT_DOUBLE_EQ(summary["seconds"].get<double>(), 0.5);
}

TEST_F(HeadlessRunTest, ScriptWithoutLimitEndsAfterItsLastEvent) {
    std::ofstream(dir / "F.json") << R"({"events": [{"t": 2.0, "type": "key", "key": "F1"}]})";
    RunResult r = run("--headless --input " + (dir / "F.json").string() + " " + dataDir());
    ASSERT_EQ(r.status, 0);
    // With no --frames or --seconds the script sets the end: the last event is at 2.0 s and one
    // more second is played, giving 3.0.
    EXPECT_DOUBLE_EQ(summaryOf(r.out)["seconds"].get<double>(), 3.0);
}

TEST_F(HeadlessRunTest, BadArgumentsAndBadScriptsExitTwo) {
    // A down event without x and y is valid JSON but not a valid script, so this tests the check
    // of the fields rather than the parser.
    std::ofstream(dir / "bad.json") << R"({"events": [{"t": 1, "type": "down"}]})";
    EXPECT_EQ(run("--headless --frames x").status, 2);
    EXPECT_EQ(run("--headless --input " + (dir / "bad.json").string() + " " + dataDir()).status, 2);
    EXPECT_EQ(run("--headless --input " + (dir / "missing.json").string() + " " + dataDir()).status, 2);
    // The arguments are well formed, but neither a frame count, a time nor a script limits the
    // run.
    EXPECT_EQ(run("--headless " + dataDir()).status, 2) << "no way to know when to stop";
}

TEST_F(HeadlessRunTest, PrefsVerbEditsTheStoreOfTheDataDirectory) {
    EXPECT_EQ(run("prefs set Coin 12 --type int " + dataDir()).status, 0);
    // Without --type the value is stored as a string, as the list below shows.
    EXPECT_EQ(run("prefs set Name Ada " + dataDir()).status, 0);
    RunResult list = run("prefs list " + dataDir());
    EXPECT_EQ(list.out, "Coin\tint\t12\nName\tstring\tAda\n");
    EXPECT_EQ(run("prefs get Coin " + dataDir()).out, "12\n");
    // A key that is not stored gives status 1, which lets a caller tell it from a misused command,
    // status 2 on the next line.
    EXPECT_EQ(run("prefs get Nothing " + dataDir()).status, 1);
    EXPECT_EQ(run("prefs frobnicate " + dataDir()).status, 2);
}

} // namespace

namespace {

// Each F1 adds a win and moves one level on, so from a fresh store two of them reach level 3 with
// 2 wins. The prefs calls are separate processes, which shows that the progress reached the disk.
TEST_F(HeadlessRunTest, DebugShortcutsDriveTheLevelLoopAndPersist) {
    // The game scene is up a little over 2 s into the run, after the loading scene.
    std::ofstream(dir / "F.json") << R"({"events": [{"t": 3, "type": "key", "key": "F1"},
                                                    {"t": 6, "type": "key", "key": "F1"}]})";
    RunResult r = run("--headless --development --input " + (dir / "F.json").string() + " " + dataDir());
    ASSERT_EQ(r.status, 0);
    nlohmann::json summary = summaryOf(r.out);
    EXPECT_EQ(summary["currentLevel"], 3);
    EXPECT_EQ(summary["highScoreLevel"], 3);
    EXPECT_EQ(summary["gameState"], "Finished");
    EXPECT_EQ(run("prefs get TotalGameWins " + dataDir()).out, "2\n");
    EXPECT_EQ(run("prefs get HighScoreLevel " + dataDir()).out, "3\n");
}

TEST_F(HeadlessRunTest, BadDataFilesStopStartUpWithStatusTwo) {
    std::filesystem::create_directories(dir / "levels");
    // maxFuel holds a word where a number is needed; the config below instead names a field that
    // does not exist. Each run is given only one of the two files, so each fault must be enough on
    // its own.
    std::ofstream(dir / "levels" / "01_bad.json") << R"({"name": "bad", "maxFuel": "lots"})";
    std::ofstream(dir / "config.json") << R"({"Player": {"NoSuchField": 1}})";
    EXPECT_EQ(run("--headless --frames 1 --levels " + (dir / "levels").string() + " " + dataDir()).status, 2);
    EXPECT_EQ(run("--headless --frames 1 --config " + (dir / "config.json").string() + " " + dataDir()).status, 2);
    EXPECT_EQ(run("levels check " + (dir / "levels").string()).status, 2);
    // Without a folder the verb checks the levels that come with the game.
    EXPECT_EQ(run("levels check").status, 0) << "the shipped levels are valid";
}

} // namespace

namespace {

// Window points of the 540x960 menus (the game scene is up after about 2 s).
constexpr const char* kTapToStart = R"("x": 270, "y": 700)";
constexpr const char* kSettingsGear = R"("x": 475, "y": 70)";
constexpr const char* kSfxSwitch = R"("x": 395, "y": 522)";
// The same point as kTapToStart; which control takes the tap depends on the screen open at that
// moment.
constexpr const char* kAccept = R"("x": 270, "y": 700)";

// A press and its release 0.1 s later at the same point, without enclosing brackets, so that
// several can be joined with commas. tap(3, kAccept) gives a down at 3.000000 and an up at
// 3.100000.
std::string tap(double t, const char* at) {
    return "{\"t\": " + std::to_string(t) + ", \"type\": \"down\", " + at + "}, {\"t\": " +
           std::to_string(t + 0.1) + ", \"type\": \"up\", " + at + "}";
}

TEST_F(HeadlessRunTest, MenusStartTheLevelAndKeepTheirSettings) {
    std::ofstream(dir / "start.json") << "{\"events\": [" << tap(3, kTapToStart) << "]}";
    RunResult started = run("--headless --input " + (dir / "start.json").string() + " " + dataDir());
    ASSERT_EQ(started.status, 0);
    EXPECT_EQ(summaryOf(started.out)["gameState"], "Playing");

    // The switch is tapped 1.5 s after the gear, which gives the settings screen time to open.
    std::ofstream(dir / "mute.json") << "{\"events\": [" << tap(3, kSettingsGear) << ", " << tap(4.5, kSfxSwitch)
                                     << "]}";
    ASSERT_EQ(run("--headless --input " + (dir / "mute.json").string() + " " + dataDir()).status, 0);
    // The stored flag is 1 for muted. The same script run again must give 0, which it can do only
    // if the second run loads the flag before toggling it.
    EXPECT_EQ(run("prefs get IsSFXMuted " + dataDir()).out, "1\n");
    // A second run starts muted and the same switch turns sound back on.
    ASSERT_EQ(run("--headless --input " + (dir / "mute.json").string() + " " + dataDir()).status, 0);
    EXPECT_EQ(run("prefs get IsSFXMuted " + dataDir()).out, "0\n");
}

TEST_F(HeadlessRunTest, AcceptingTheConsentScreenIsStored) {
    // G brings up the consent screen, which would otherwise not be there for the tap at 4.5 s.
    std::ofstream(dir / "consent.json") << R"({"events": [{"t": 3, "type": "key", "key": "G"}, )" << tap(4.5, kAccept)
                                        << "]}";
    ASSERT_EQ(run("--headless --development --input " + (dir / "consent.json").string() + " " + dataDir()).status,
              0);
    EXPECT_EQ(run("prefs get IsGDPRConsentGiven " + dataDir()).out, "1\n");
}

} // namespace

namespace {

// The recorded run's seed, frames and input come back on the same frames, from the same stored
// progress (a fresh data folder each time), so the game ends in the same state.
TEST_F(HeadlessRunTest, AReplayEndsWithTheRecordedRunsSummary) {
    // The script taps through a menu, changes a setting and presses a debug key, so the replay has
    // to reproduce pointer and key input alike.
    std::ofstream(dir / "play.json") << "{\"events\": [" << tap(3, kSettingsGear) << ", "
                                     << tap(4.5, kSfxSwitch)
                                     << R"(, {"t": 5.5, "type": "key", "key": "F1"}]})";
    std::string recording = (dir / "recording.json").string();
    // 420 frames are 7 s, so the last event at 5.5 s falls well inside the recording.
    RunResult recorded =
        run("--headless --development --seed 9 --frames 420 --input " + (dir / "play.json").string() +
            " --record " + recording + " --data-dir " + (dir / "first").string());
    ASSERT_EQ(recorded.status, 0);
    nlohmann::json file = nlohmann::json::parse(std::ifstream(recording));
    EXPECT_EQ(file["seed"], 9);
    // The recording keeps one length per frame, which is what lets the replay put input on the
    // same frames.
    EXPECT_EQ(file["frameLengths"].size(), 420u);

    // No seed, frame count or script is given here; they come from the recording. The separate
    // folder matters, because the first run saved a mute setting and a new level, and starting
    // from those would end differently.
    RunResult replayed =
        run("--headless --development --replay " + recording + " --data-dir " + (dir / "second").string());
    ASSERT_EQ(replayed.status, 0);
    EXPECT_EQ(summaryOf(replayed.out), summaryOf(recorded.out));
    // Equal summaries alone could come from two runs that did nothing; level 2 proves that the
    // recorded F1 took effect.
    EXPECT_EQ(summaryOf(replayed.out)["currentLevel"], 2) << "the level the recorded run reached";
}

} // namespace
