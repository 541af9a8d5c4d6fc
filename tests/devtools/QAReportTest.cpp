/*
 * Plays short levels through the real game loop, with a fixed frame length and a local HTTP
 * server, and checks what the QA report records, writes and posts. While a level is played,
 * samples and messages gather in TempLevelInfo; when it ends they go to Data.LevelInfo under the
 * level's number, and messages outside a level go to GlobalInfo. Saving writes the JSON file first
 * and then posts it, and deliver brings the answer back to the report. Tests that change the
 * settings, the preferences or the build type do so before launch.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestHttpServer.h"
#include "analytics/RemoteSettingsManager.h"
#include "core/GameManager.h"
#include "core/Managers.h"
#include "core/config/GameSettings.h"
#include "devtools/QAReport.h"
#include "devtools/ShortcutsManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "storage/StorageManager.h"

namespace {

using glidepath::GameManager;
using glidepath::StorageManager;
using QuarrixSDKSlim::QAReport::eLevelDataEntry;
using QuarrixSDKSlim::QAReport::QA_LevelDataEntries;
using QuarrixSDKSlim::QAReport::QA_LevelInfo;
using QuarrixSDKSlim::QAReport::QAReport;
using Reply = TestHttpServer::Reply;

// A distinctive text, so the tests can search files and messages for it and be sure that a match
// is the token.
constexpr const char* k_Token = "qa-token-7f3a91";

// Binary mode keeps the bytes as written, without newline translation. A file that cannot be
// opened gives an empty string, so callers check for that where it matters.
std::string readFile(const std::filesystem::path& i_File) {
    std::ifstream in(i_File, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keeps the order of recording, so a test can compare the whole list in one go, count included.
std::vector<std::string> values(const QA_LevelDataEntries& i_List) {
    std::vector<std::string> out;
    for (const auto& e : i_List.Entries)
        out.push_back(e.Value);
    return out;
}

std::vector<std::string> stamps(const QA_LevelDataEntries& i_List) {
    std::vector<std::string> out;
    for (const auto& e : i_List.Entries)
        out.push_back(e.TimeStamp);
    return out;
}

// The game loop with storage, remote settings and shortcuts, a plane stand-in at (1, 2, 3) and
// the report with a save button, in a scene stepped one fixed step (0.02 s) per frame.
class QAReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::reset();
        // Stamps and playing times are compared as exact texts, so time must advance by the given
        // frame lengths and not by the real clock.
        engine::Time::setDeterministic(true);
        engine::Input::reset();
        engine::TweenManager::reset();
        engine::PlayerPrefs::openInMemory();
        engine::Log::setQuiet(true);
        engine::Application::setDevelopmentBuild(true);
        m_Dir =
            std::filesystem::temp_directory_path() /
            ("glidepath-qa-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        engine::Application::setDataDir(m_Dir);
        m_Settings.General.GooglePlayId = "com.glidepath.test";
        m_Settings.QAReport.ChatEndpoint = m_Server.url("/chat");
        m_Settings.QAReport.ChatToken = k_Token;
        m_Settings.QAReport.ChannelId = "C0QA";
        // The default is a successful post; a test that wants another answer sets its own for the
        // same path.
        m_Server.on("/chat", Reply::answer(200, R"({"ok":true})"));
    }
    void TearDown() override {
        // The scene goes first, then the HTTP client, both while the server is still alive:
        // m_Server is destroyed with the fixture, after TearDown.
        engine::SceneManager::shutdown();
        engine::Http::shutdown();
        engine::TweenManager::reset();
        // The registry switches log output off during launch, so it is put back on for the tests
        // that follow.
        engine::Log::setEnabled(true);
        engine::Log::setQuiet(false);
        engine::Time::setDeterministic(false);
        std::filesystem::remove_all(m_Dir);
    }

    // May be called several times in one test, with a shutdown in between; each launch gives a new
    // report with empty data.
    void launch() {
        engine::SceneManager::registerScene("QA", [](engine::Scene& s) {
            s.addService<engine::TweenService>();
            engine::GameObject& root = s.createObject("Managers");
            auto& registry = root.addComponent<glidepath::Managers>();
            s.createObject("StorageManager", &root).addComponent<StorageManager>();
            s.createObject("RemoteSettingsManager", &root)
                .addComponent<QuarrixSDKSlim::RemoteSettingsManager>();
            s.createObject("GameManager", &root).addComponent<GameManager>();
            s.createObject("ShortcutsManager", &root).addComponent<glidepath::ShortcutsManager>();
            registry.Reset();
            engine::GameObject& plane = s.createObject("Plane");
            // The z of 3.04 is deliberate: the expected "(1.0, 2.0, 3.0)" then also shows that
            // positions are written with one decimal.
            plane.transform().setPosition({1.0f, 2.0f, 3.04f});
            engine::GameObject& qa = s.createObject("QAReport");
            QAReport& report = qa.addComponent<QAReport>();
            report.QAReportVersion = "test";
            report.PlayerTransform = plane;
            // A fixed clock makes the report's file name predictable. In a tm, years count from
            // 1900 and months from 0, so the 2 comes out as month 03 in the name that reportFile
            // expects.
            report.LocalTime = [] {
                std::tm t{};
                t.tm_year = 2026 - 1900;
                t.tm_mon = 2;
                t.tm_mday = 7;
                t.tm_hour = 8;
                t.tm_min = 4;
                return t;
            };
            engine::GameObject& button = s.createObject("SaveReportButton", &qa);
            report.SaveReportButton = button.addComponent<engine::Button>();
        });
        engine::SceneManager::loadScene("QA");
        frames(1); // the game loop's first frame: LevelLoaded
    }

    engine::Scene& scene() { return *engine::SceneManager::activeScene(); }
    GameManager& loop() { return GameManager::Instance(); }
    QAReport& report() { return QAReport::Instance(); }
    void frames(int i_Count, double i_Length = 0.02) {
        for (int i = 0; i < i_Count; ++i) {
            scene().frame(i_Length);
            engine::Input::endFrame();
        }
    }
    // Runs a frame and hands finished requests over, as the runtime does at the next frame.
    void deliver() {
        // Callers check the outcome of the post right after deliver, with no waiting of their own.
        engine::Http::deliverCompletions();
        frames(1);
    }
    void press(const std::string& i_Key) {
        // The key goes down and up in separate frames, so the scene sees the key held for one
        // frame before it is released.
        engine::Input::keyDown(i_Key);
        frames(1);
        engine::Input::keyUp(i_Key);
        frames(1);
    }
    std::filesystem::path reportFile() const {
        // The name is made of the game's name, its version and the fixed clock of launch. A new
        // version number or another clock changes it, and the tests that look for the file depend
        // on it.
        return m_Dir / "Quarrix QA Report" / "JSON" / "Glidepath_0.1.0_26-03-07_08-04.json";
    }
    // Every file under the data folder, read whole.
    std::string everythingWritten() const {
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Dir))
            if (entry.is_regular_file()) all += readFile(entry.path());
        return all;
    }
    // With at, a level that was not saved throws and fails the test, where an index would quietly
    // add an empty one.
    const QA_LevelInfo& level(int i_Level) { return report().Data.LevelInfo.at(i_Level); }

    std::filesystem::path m_Dir;
    QuarrixSDKSlim::GameSettings m_Settings;
    TestHttpServer m_Server;
};

TEST_F(QAReportTest, SamplesComeFiftyOneFixedStepsApartWithStampAndPosition) {
    launch();
    loop().StartGame();
    // 50 steps of 0.02 s make exactly 1.0 s, which is not yet enough; step 51 brings 1.02 s and
    // the first sample. The timer then starts again from zero: were the extra 0.02 s carried over,
    // the second sample would come at 2.02 and not at 2.04.
    frames(50);
    EXPECT_TRUE(report().TempLevelInfo.FPS.Entries.empty()) << "exactly 1.0 s is not more than 1.0 s";
    frames(1);
    ASSERT_EQ(report().TempLevelInfo.FPS.Entries.size(), 1u);
    frames(50);
    EXPECT_EQ(report().TempLevelInfo.FPS.Entries.size(), 1u);
    frames(1);
    const QA_LevelInfo& info = report().TempLevelInfo;
    EXPECT_EQ(stamps(info.FPS), (std::vector<std::string>{"1.02", "2.04"}));
    // The six lists are filled at the same moment, so their entries share stamp and position. The
    // level number stays empty here, because the lists already belong to a level.
    for (const QA_LevelDataEntries* list :
         {&info.FPS, &info.Batches, &info.SetPassCalls, &info.Triangles, &info.SystemMemory, &info.GC}) {
        ASSERT_EQ(list->Entries.size(), 2u);
        EXPECT_EQ(list->Entries[1].EntryType, eLevelDataEntry::Values);
        EXPECT_EQ(list->Entries[1].TimeStamp, "2.04");
        EXPECT_EQ(list->Entries[1].PlayerPos, "(1.0, 2.0, 3.0)");
        EXPECT_EQ(list->Entries[1].LevelID, "");
    }
    EXPECT_EQ(values(info.FPS), (std::vector<std::string>{"50", "50"})) << "20 ms frames";
    EXPECT_EQ(info.Batches.Entries[0].Value, "0") << "nothing is drawn in a test";
    // Memory use differs from machine to machine, so only the form is checked: a number with a
    // decimal point.
    EXPECT_NE(info.SystemMemory.Entries[0].Value.find('.'), std::string::npos);
}

TEST_F(QAReportTest, FrameRateComesFromTheFrameTimeAndHalvesGoToEven) {
    launch();
    loop().StartGame();
    frames(200, 0.016); // 3.2 s of 16 ms frames: 62.5 frames a second
    ASSERT_FALSE(report().TempLevelInfo.FPS.Entries.empty());
    // 1 / 0.016 is 62.5, exactly between two whole numbers. Rounding half to even gives 62, where
    // rounding half up would give 63.
    for (const std::string& fps : values(report().TempLevelInfo.FPS))
        EXPECT_EQ(fps, "62");
}

TEST_F(QAReportTest, TheCompletedLevelIsSavedUnderItsOwnNumber) {
    // Set before launch so that storage starts on level 3.
    engine::PlayerPrefs::setInt("HighScoreLevel", 3);
    launch();
    loop().StartGame();
    frames(60);
    // Completing the level moves the stored number to 4, so the report cannot take the number from
    // storage afterwards. The 60 frames make 1.2 s of play and one sample, taken at 1.02 s.
    loop().LevelCompleted();
    EXPECT_EQ(StorageManager::Instance().CurrentLevel(), 4);
    ASSERT_EQ(report().Data.LevelInfo.size(), 1u);
    ASSERT_EQ(report().Data.LevelInfo.count(3), 1u) << "the level that ended, not the next one";
    EXPECT_EQ(values(level(3).TimePlaying), (std::vector<std::string>{"1.2"}));
    EXPECT_EQ(level(3).TimePlaying.FirstEntry().EntryType, eLevelDataEntry::SingleEntry);
    EXPECT_EQ(level(3).FPS.Entries.size(), 1u);
    EXPECT_FALSE(report().RecordingLevel);
}

// Three signals end the same level here: the revive offer, the final game over and the reset. Only
// the first may save it.
TEST_F(QAReportTest, ALevelThatEndsTwiceIsSavedOnce) {
    launch();
    loop().MaxContinueAmount(1);
    loop().StartGame();
    frames(60);
    loop().GameOver(false); // the revive offer: the level ends here
    // Had recording gone on after the offer, these frames would bring the time to 2.4 s and add a
    // second sample. The checks below still expect 1.2 and one.
    frames(60);
    loop().GameOver(true); // then for good
    loop().ResetGame();
    ASSERT_EQ(report().Data.LevelInfo.size(), 1u);
    EXPECT_EQ(values(level(1).TimePlaying), (std::vector<std::string>{"1.2"}));
    EXPECT_EQ(level(1).FPS.Entries.size(), 1u);
    EXPECT_TRUE(report().IsSaveButtonVisible());
}

// Both plays are of level 1. The samples of the second are appended to those of the first, with
// stamps that start again from zero, while of the two times 3.2 and 1.2 only the greater is kept.
TEST_F(QAReportTest, TwoPlaysOfALevelMergeKeepingTheLongerTime) {
    launch();
    loop().StartGame();
    frames(160); // 3.2 s, three samples
    loop().GameOver(true);
    loop().ResetGame();
    loop().StartGame();
    frames(60); // 1.2 s, one sample
    loop().GameOver(true);
    ASSERT_EQ(report().Data.LevelInfo.size(), 1u);
    EXPECT_EQ(values(level(1).TimePlaying), (std::vector<std::string>{"3.2"}));
    EXPECT_EQ(stamps(level(1).FPS), (std::vector<std::string>{"1.02", "2.04", "3.06", "1.02"}));
}

TEST_F(QAReportTest, TheSaveButtonIsOfferedAfterEachOfTheFiveEvents) {
    using Game = QuarrixSDKSlim::GameManagerBase;
    // The events are raised directly, without playing a level, so each is tried on its own and
    // apart from the others that the game loop would raise with it.
    const std::vector<std::pair<const char*, std::function<void()>>> events = {
        {"OnLevelCompleted", [] { Game::OnLevelCompleted.raise(); }},
        {"OnLevelFailed", [] { Game::OnLevelFailed.raise(); }},
        {"OnLevelFailedNoContinue", [] { Game::OnLevelFailedNoContinue.raise(); }},
        {"OnLevelReset", [] { Game::OnLevelReset.raise(); }},
        {"OnGameReset", [] { Game::OnGameReset.raise(); }},
    };
    launch();
    EXPECT_FALSE(report().IsSaveButtonVisible()) << "hidden until a level ends";
    for (const auto& [name, raise] : events) {
        // Hidden again before each event, or the button shown by the previous one would let this
        // one pass.
        report().SaveReportButton->gameObject().setActive(false);
        raise();
        EXPECT_TRUE(report().IsSaveButtonVisible()) << name;
    }
    report().SaveReportButton->gameObject().setActive(false);
    // Loading and starting a level are not ends of one, so neither may bring the button back.
    Game::OnLevelLoaded.raise();
    Game::OnLevelStarted.raise();
    EXPECT_FALSE(report().IsSaveButtonVisible());
}

TEST_F(QAReportTest, WarningsAndErrorsGoToTheLevelOrOutsideItToGlobalInfo) {
    launch();
    EXPECT_FALSE(engine::Log::enabled()) << "the registry switched the log output off";
    // Platform notices come through whatever the switch says.
    engine::Log::notice(engine::LogType::Warning, "before the level");
    // Plain messages are not kept: the counts below leave no room for this one.
    engine::Log::notice(engine::LogType::Log, "chatter");
    loop().StartGame();
    frames(10);
    engine::Log::notice(engine::LogType::Error, "during the level");
    // Unlike the notices, the ordinary log calls below need the output switched on. The assertion
    // and the exception count as errors, which makes three with the notice; the plain info is
    // dropped.
    engine::Log::setEnabled(true);
    engine::Log::assertion("an assertion");
    engine::Log::exception("an exception");
    engine::Log::warning("a warning");
    engine::Log::info("plain");
    loop().LevelCompleted();
    engine::Log::notice(engine::LogType::Error, "after the level");

    const auto& global = report().Data.GlobalInfo;
    ASSERT_EQ(global.Warnings.Entries.size(), 1u);
    // Outside a level an entry carries the level number but no position; inside one it is the
    // other way round. The stamp of 0.02 is the single frame that launch ran.
    const auto& early = global.Warnings.Entries[0];
    EXPECT_EQ(early.EntryType, eLevelDataEntry::Messages);
    // The value is itself a piece of JSON, with the message under Log and the call stack under
    // StackTrace.
    EXPECT_EQ(nlohmann::json::parse(early.Value)["Log"], "before the level");
    EXPECT_EQ(early.TimeStamp, "0.02") << "seconds since the scene loaded";
    EXPECT_EQ(early.PlayerPos, "");
    EXPECT_EQ(early.LevelID, "1");
    ASSERT_EQ(global.Errors.Entries.size(), 1u);
    EXPECT_EQ(global.Errors.Entries[0].LevelID, "2") << "the stored level, already moved on";

    ASSERT_EQ(level(1).Errors.Entries.size(), 3u);
    const auto& during = level(1).Errors.Entries[0];
    EXPECT_EQ(nlohmann::json::parse(during.Value)["Log"], "during the level");
    EXPECT_FALSE(nlohmann::json::parse(during.Value)["StackTrace"].get<std::string>().empty());
    // Ten frames of 0.02 s since the level started, written without a trailing zero.
    EXPECT_EQ(during.TimeStamp, "0.2");
    EXPECT_EQ(during.PlayerPos, "(1.0, 2.0, 3.0)");
    EXPECT_EQ(during.LevelID, "");
    ASSERT_EQ(level(1).Warnings.Entries.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(level(1).Warnings.Entries[0].Value)["Log"], "a warning");
}

TEST_F(QAReportTest, MessagesFromOtherThreadsWaitForTheMainThread) {
    launch();
    loop().StartGame();
    frames(5);
    std::thread worker([] { engine::Log::notice(engine::LogType::Warning, "from a worker"); });
    // After the join the message has surely been logged, so the empty list below means that it is
    // waiting and not that it is late.
    worker.join();
    EXPECT_TRUE(report().TempLevelInfo.Warnings.Entries.empty()) << "not touched off the main thread";
    frames(1);
    ASSERT_EQ(report().TempLevelInfo.Warnings.Entries.size(), 1u);
    // Stamped when the main thread takes it over: the worker logged after five frames, at 0.1 s,
    // and the sixth frame makes it 0.12.
    EXPECT_EQ(report().TempLevelInfo.Warnings.Entries[0].TimeStamp, "0.12");

    // One logged just before the level ends still belongs to it.
    std::thread late([] { engine::Log::notice(engine::LogType::Error, "just before the end"); });
    late.join();
    // No frame runs between the message and the end of the level, so ending the level must itself
    // take in the waiting messages before it saves. Otherwise this error would land in GlobalInfo.
    loop().GameOver(true);
    EXPECT_EQ(level(1).Errors.Entries.size(), 1u);
    EXPECT_TRUE(report().Data.GlobalInfo.Errors.Entries.empty());
}

TEST_F(QAReportTest, TheSaveButtonWritesTheFileAndPostsItOnce) {
    launch();
    // A file of that name from before is replaced.
    std::filesystem::create_directories(reportFile().parent_path());
    std::ofstream(reportFile()) << "old";
    loop().StartGame();
    frames(60);
    loop().LevelCompleted();
    // The first press writes the file and starts the post. The second must not start another,
    // which the count of requests shows further down.
    report().SaveReportButton->onClick.raise();
    report().SaveReportButton->onClick.raise(); // a second press while the post is on its way
    EXPECT_TRUE(report().IsSaveButtonVisible()) << "until the chat service answers";
    EXPECT_FALSE(report().SaveReportButton->interactable()) << "greyed out meanwhile";

    const std::string file = readFile(reportFile());
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.back(), '\n');
    // The file ends with a newline that neither ExportedJSON nor the posted text has, so it is cut
    // off before comparing.
    const std::string json = file.substr(0, file.size() - 1);
    EXPECT_EQ(json, report().ExportedJSON());
    EXPECT_EQ(nlohmann::json::parse(json)["BuildInfo"]["BundleID"], "com.glidepath.test");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(reportFile().parent_path()), {}), 1)
        << "no temporary file is left";
    EXPECT_EQ(report().LastReportFile(), reportFile().filename().string());

    deliver();
    ASSERT_TRUE(m_Server.waitForRequests(1));
    const std::vector<TestHttpServer::Request> requests = m_Server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].headers.at("authorization"), std::string("Bearer ") + k_Token);
    const std::string name = reportFile().filename().string();
    // The fields are compared as an ordered list of pairs, so their order counts as well as their
    // values. The posted text is the same JSON as in the file.
    EXPECT_EQ(decodeForm(requests[0].body), (std::vector<std::pair<std::string, std::string>>{
                                                {"channelId", "C0QA"},
                                                {"bundleId", "com.glidepath.test"},
                                                {"title", name},
                                                {"fileName", name},
                                                {"text", json},
                                            }));
    EXPECT_TRUE(report().IsReportPosted());
    EXPECT_FALSE(report().IsSaveButtonVisible());
    // Searches every file in the data folder, so neither the token nor the address may turn up in
    // the report or beside it.
    EXPECT_EQ(everythingWritten().find(k_Token), std::string::npos);
    EXPECT_EQ(everythingWritten().find(m_Server.url("/chat")), std::string::npos);
}

TEST_F(QAReportTest, OnlyA2xxAnswerCountsAsPosted) {
    // A server error, a missing page and a redirect: each one is an answer, but none counts as a
    // successful post.
    for (int status : {500, 404, 302}) {
        m_Server.on("/chat", Reply::answer(status, "no"));
        // The fixed clock gives the report the same name in each round, so the old one is removed;
        // the file found below was then written in this round.
        std::filesystem::remove_all(m_Dir / "Quarrix QA Report");
        launch();
        loop().StartGame();
        loop().LevelCompleted();
        press("F8");
        deliver();
        EXPECT_FALSE(report().IsReportPosted()) << status;
        EXPECT_TRUE(report().IsSaveButtonVisible()) << status << ": the tester can try again";
        EXPECT_TRUE(report().SaveReportButton->interactable()) << status;
        EXPECT_TRUE(std::filesystem::exists(reportFile())) << status;
        // The failure is told without the address or the token.
        const std::string told = report().Data.GlobalInfo.Warnings.FirstEntry().Value;
        EXPECT_NE(told.find("post failed"), std::string::npos) << told;
        EXPECT_EQ(told.find(k_Token), std::string::npos);
        EXPECT_EQ(told.find("/chat"), std::string::npos);
        engine::SceneManager::shutdown();
    }
    // A 204 answer has no body, so success must be judged by the status and not by the text that
    // came back.
    m_Server.on("/chat", Reply::answer(204));
    launch();
    // The level was not started here; its end alone is enough to offer the button, and F8 depends
    // on that.
    loop().LevelCompleted();
    press("F8");
    deliver();
    EXPECT_TRUE(report().IsReportPosted());
    EXPECT_FALSE(report().IsSaveButtonVisible());
}

TEST_F(QAReportTest, AFailedWriteLogsANoticePostsNothingAndKeepsTheButton) {
    launch();
    // The report folder cannot be made: a file holds its name.
    std::ofstream(m_Dir / "Quarrix QA Report") << "in the way";
    loop().StartGame();
    loop().LevelCompleted();
    report().Export();
    // Gives a post the chance to go out, so that the empty list of requests below means something.
    // The post depends on the file having been written.
    deliver();
    EXPECT_TRUE(report().LastReportFile().empty());
    EXPECT_FALSE(report().IsReportPosted());
    EXPECT_TRUE(report().IsSaveButtonVisible());
    EXPECT_TRUE(m_Server.requests().empty());
    // No level is being recorded any more, so the error goes to GlobalInfo.
    const std::string told = report().Data.GlobalInfo.Errors.FirstEntry().Value;
    EXPECT_NE(told.find("could not write"), std::string::npos) << told;
}

TEST_F(QAReportTest, F8SavesOnlyWhileTheButtonIsOffered) {
    launch();
    // No level has ended yet, so the button is hidden and the key must do nothing. The single
    // request at the end therefore belongs to the second press.
    press("F8");
    deliver();
    EXPECT_FALSE(std::filesystem::exists(reportFile()));
    loop().StartGame();
    loop().LevelCompleted();
    press("F8");
    deliver();
    EXPECT_TRUE(std::filesystem::exists(reportFile()));
    EXPECT_EQ(m_Server.requests().size(), 1u);
}

TEST_F(QAReportTest, WithoutAnEndpointTheReportStaysOnTheDevice) {
    // Cleared before launch, so the report starts without an address. The file is still written,
    // and the button stays because it is a successful post that hides it.
    m_Settings.QAReport.ChatEndpoint.clear();
    launch();
    loop().LevelCompleted();
    report().Export();
    deliver();
    EXPECT_TRUE(std::filesystem::exists(reportFile()));
    EXPECT_FALSE(report().IsReportPosted());
    EXPECT_TRUE(report().IsSaveButtonVisible());
    EXPECT_TRUE(m_Server.requests().empty());
}

TEST_F(QAReportTest, AReleaseBuildHasNoReport) {
    // Must come before launch: the component decides while the scene starts whether to switch its
    // object off.
    engine::Application::setDevelopmentBuild(false);
    launch();
    EXPECT_FALSE(report().gameObject().activeSelf()) << "the component switched its object off";
    loop().StartGame();
    // 120 frames make 2.4 s, long enough for two samples in a development build, so the empty data
    // below is no matter of timing.
    frames(120);
    engine::Log::notice(engine::LogType::Error, "in a release build");
    loop().LevelCompleted();
    press("F8");
    deliver();
    EXPECT_FALSE(report().RecordingLevel);
    EXPECT_TRUE(report().Data.LevelInfo.empty());
    EXPECT_TRUE(report().Data.GlobalInfo.Errors.Entries.empty());
    EXPECT_FALSE(report().IsSaveButtonVisible());
    // Not even the folder is made, although a level ended and F8 was pressed.
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "Quarrix QA Report"));
    EXPECT_TRUE(m_Server.requests().empty());
}

TEST_F(QAReportTest, TheInitialSetUpFillsBuildDeviceAndLoadingFacts) {
    launch();
    const auto& data = report().Data;
    EXPECT_EQ(data.BuildInfo.ReportVersion, "test");
    EXPECT_EQ(data.BuildInfo.Name, "Glidepath");
    EXPECT_EQ(data.BuildInfo.BundleID, "com.glidepath.test");
    EXPECT_EQ(data.BuildInfo.Version, engine::Application::version());
    // The height comes before the width.
    EXPECT_EQ(data.DeviceInfo.Resolution, "960 / 540");
    // The diagonal of 540x960 is about 1101 pixels; divided by 320 per inch that gives 3.44, shown
    // with one decimal.
    EXPECT_EQ(data.DeviceInfo.ScreenSize, "~3.4\"") << "540x960 at the default 320 dpi";
    EXPECT_EQ(data.DeviceInfo.GraphicsAPI, "Null");
    EXPECT_FALSE(data.DeviceInfo.OS.empty());
    // The amount depends on the machine, so the test asks only for a positive number. Text that
    // does not start with one makes stoll throw, which fails the test as well.
    EXPECT_GT(std::stoll(data.DeviceInfo.SystemMemory), 0);
    EXPECT_GT(data.GlobalInfo.LoadingMemory, 0.0f);
}

} // namespace
