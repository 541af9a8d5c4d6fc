/*
 * Checks how analytics calls are written down and, when settings allow it, passed on. The settings
 * tests cover which values and collector addresses are accepted. The journal tests write lines
 * through the one shared AnalyticsJournal, which numbers them, appends each to its service's file
 * and hands it to the collector; that posts them in batches to a local test server. Time moves
 * only by frames, so a post needs two: it goes out at the end of one and is answered in the next.
 * SetUp and TearDown reset the shared journal around each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "../net/TestHttpServer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "engine/net/Http.h"
#include "engine/services/AdNetworkSettings.h"
#include "engine/services/AnalyticsJournal.h"
#include "engine/services/AnalyticsSettings.h"

namespace {

using engine::AnalyticsCollector;
using engine::AnalyticsJournal;
using engine::AnalyticsSettings;

// ---- settings ------------------------------------------------------------------------------

TEST(AnalyticsSettingsTest, ForwardingIsOffUnlessAFileNamesACollector) {
    const AnalyticsSettings defaults;
    EXPECT_FALSE(defaults.forwarding());
    EXPECT_EQ(defaults.batchLines, 20);
    EXPECT_DOUBLE_EQ(defaults.flushSeconds, 5.0);

    const AnalyticsSettings shipped =
        AnalyticsSettings::load(std::string(GLIDEPATH_ASSETS_DIR) + "/config/services.json");
    EXPECT_FALSE(shipped.forwarding());

    // Leaves out flushSeconds, which must keep its default of 5, and includes another reader's
    // section, which must not be an error.
    const std::string text =
        R"({"adMediation": {"autoClose": true}, "analytics": {"collectorUrl": "https://c.example/in", "batchLines": 3}})";
    const AnalyticsSettings s = AnalyticsSettings::fromText(text, "s.json");
    EXPECT_EQ(s.collectorUrl, "https://c.example/in");
    EXPECT_EQ(s.batchLines, 3);
    EXPECT_DOUBLE_EQ(s.flushSeconds, 5.0);
    // The ad network reads the same file and leaves the analytics section alone.
    EXPECT_TRUE(engine::AdNetworkSettings::fromText(text, "s.json").autoClose);
}

TEST(AnalyticsSettingsTest, PlainHttpGoesOnlyToTheLoopbackAddress) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://collector.example/in", true},
        {"HTTPS://collector.example", true},
        {"http://127.0.0.1:8080/in", true},
        {"http://127.1.2.3/", true},
        {"http://localhost:9000", true},
        {"http://[::1]:9000/in", true},
        {"http://collector.example/in", false},
        {"http://128.0.0.1/", false},
        {"http://127.0.0.1.evil.example/", false},
        {"http://127.0.0.1@evil.example/", false},
        {"http://evil.example#@127.0.0.1", false},
        {"http://127.0.0.256/", false},
        {"ftp://127.0.0.1/", false},
        {"https://", false},
        {"127.0.0.1:80", false},
        {"http://127.0.0.1 /in", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnalyticsSettings::isAllowedCollectorUrl(c.url), c.allowed) << c.url;
}

TEST(AnalyticsSettingsTest, BadValuesNameTheFileAndField) {
    struct Case {
        const char* text;
        const char* path;
    };
    // path points at the offending field from the root of the JSON. Both limits must be above
    // zero, and a misspelt key is an error at either level: analytic at the top, flush inside the
    // section.
    const Case cases[] = {
        {R"({"analytics": {"collectorUrl": "http://collector.example/in"}})", "/analytics/collectorUrl"},
        {R"({"analytics": {"collectorUrl": 1}})", "/analytics/collectorUrl"},
        {R"({"analytics": {"batchLines": 0}})", "/analytics/batchLines"},
        {R"({"analytics": {"flushSeconds": 0}})", "/analytics/flushSeconds"},
        {R"({"analytics": {"flush": 1}})", "/analytics/flush"},
        {R"({"analytic": {}})", "/analytic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            AnalyticsSettings::fromText(c.text, "bad.json");
            ADD_FAILURE() << "accepted";
        } catch (const engine::JsonError& e) {
            EXPECT_EQ(e.file(), "bad.json");
            EXPECT_EQ(e.path(), c.path);
            // The address may carry credentials: it is never repeated.
            EXPECT_EQ(std::string(e.what()).find("collector.example"), std::string::npos) << e.what();
        }
    }
}

// ---- journal and collector -----------------------------------------------------------------

// The journal under a fresh data folder, on deterministic frames: an HTTP request made in one
// frame completes at the start of the next.
class AnalyticsJournalTest : public ::testing::Test {
  protected:
    // The folder is named after the test and emptied first, so no earlier run leaves lines to
    // continue from. It must be set before configure, which opens the journal files there and
    // takes the last number from them. attach ties the journal to the scene, so frames drive the
    // batches.
    void SetUp() override {
        engine::Time::setDeterministic(true);
        engine::Time::reset();
        engine::Log::setQuiet(true);
        dir = std::filesystem::temp_directory_path() /
              ("glidepath-journal-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        engine::Application::setDataDir(dir);
        journal().reset();
        journal().configure(AnalyticsSettings{}, "");
        AnalyticsJournal::attach(scene);
    }
    // Configuring default settings ends forwarding, so nothing of this test is sent later; the
    // folder is removed last, once the journal and HTTP have stopped.
    void TearDown() override {
        journal().configure(AnalyticsSettings{}, "");
        journal().reset();
        engine::Http::shutdown();
        engine::Time::setDeterministic(false);
        engine::Log::setQuiet(false);
        std::filesystem::remove_all(dir);
    }

    static AnalyticsJournal& journal() { return AnalyticsJournal::instance(); }

    // getline drops the line break, so a torn last line looks whole here; use fileText where the
    // file's ending matters.
    static std::vector<std::string> rawLines(const std::string& service) {
        std::vector<std::string> lines;
        std::ifstream in(AnalyticsJournal::path(service));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    static std::string fileText(const std::string& service) {
        std::ifstream in(AnalyticsJournal::path(service));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void forwardTo(const std::string& url, int batchLines, double flushSeconds, std::string token = "") {
        AnalyticsSettings settings;
        settings.collectorUrl = url;
        settings.batchLines = batchLines;
        settings.flushSeconds = flushSeconds;
        journal().configure(settings, std::move(token));
    }
    // One frame: answers arrive, then due batches go out, as in a running scene.
    void frame() {
        scene.frame(1.0 / 60.0);
        engine::Http::deliverCompletions();
    }
    void run(double seconds) {
        // The small deduction absorbs rounding: 18 frames of 1/60 s may add up to a hair under 0.3
        // s, and without it run(0.3) would then step a nineteenth frame.
        const double end = engine::Time::realtimeAsDouble() + seconds - 1e-6;
        while (engine::Time::realtimeAsDouble() < end)
            frame();
    }
    void writeLines(int count) {
        for (int i = 0; i < count; ++i)
            journal().write("AppMetrica", "event", {{"name", "e" + std::to_string(i)}});
    }

    std::filesystem::path dir;
    engine::Scene scene;
};

TEST_F(AnalyticsJournalTest, OneCounterRunsOverEveryServiceAndEachLineKeepsItsFieldOrder) {
    engine::Time::beginFrame(0.25);
    journal().write("GameAnalytics", "design", {{"id", "a:b"}, {"value", 0.0f}});
    journal().write("AppMetrica", "event", {{"name", "level_start"}, {"params", {{"level", 1}}}});
    journal().write("GameAnalytics", "progression", {{"status", "start"}, {"name", "01"}});

    EXPECT_EQ(rawLines("GameAnalytics"),
              (std::vector<std::string>{
                  R"({"seq":1,"t":0.25,"call":"design","id":"a:b","value":0.0})",
                  R"({"seq":3,"t":0.25,"call":"progression","status":"start","name":"01"})"}));
    EXPECT_EQ(rawLines("AppMetrica"),
              (std::vector<std::string>{
                  R"({"seq":2,"t":0.25,"call":"event","name":"level_start","params":{"level":1}})"}));
    const auto lines = journal().linesWritten();
    EXPECT_EQ(lines.at("GameAnalytics"), 2u);
    EXPECT_EQ(lines.at("AppMetrica"), 1u);
    EXPECT_EQ(lines.at("AppsFlyer"), 0u);
    EXPECT_EQ(lines.at("Facebook"), 0u);
}

TEST_F(AnalyticsJournalTest, AKilledRunsTornLastLineIsCutOffAndTheCountGoesOnFromTheLastWholeLine) {
    journal().write("GameAnalytics", "design", {{"id", "one"}});
    journal().write("Facebook", "activate");
    journal().write("GameAnalytics", "design", {{"id", "three"}});
    journal().reset(); // the run ends
    // Stands for a write cut off midway: no closing brace and no line break. The temporary stream
    // closes at the end of the statement, so the bytes are in the file before configure reads it.
    std::ofstream(AnalyticsJournal::path("Facebook"), std::ios::app) << R"({"seq":4,"t":1.0,"ca)";

    // The next run opens the folder at start-up.
    journal().configure(AnalyticsSettings{}, "");
    EXPECT_EQ(fileText("Facebook"), R"({"seq":2,"t":0.0,"call":"activate"})"
                                    "\n");
    EXPECT_EQ(journal().lastSeq(), 3u) << "the highest whole line over every file";
    // The torn line's 4 did not count, so the next whole line takes it: 3 + 1.
    journal().write("Facebook", "activate");
    const std::vector<std::string> lines = rawLines("Facebook");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["seq"], 4);

    // A file that is nothing but a torn line ends up empty.
    journal().reset();
    std::ofstream(AnalyticsJournal::path("AppsFlyer")) << R"({"seq":9,)";
    EXPECT_EQ(AnalyticsJournal::recover(AnalyticsJournal::path("AppsFlyer")), 0u);
    EXPECT_EQ(fileText("AppsFlyer"), "");
}

TEST_F(AnalyticsJournalTest, BatchesCarryTheLinesAsWrittenWithTheTokenOnlyInTheirHeader) {
    TestHttpServer server;
    server.on("/in", TestHttpServer::Reply::answer(204));
    const std::string token = "collector-token-5f3a";
    forwardTo(server.url("/in"), 3, 5.0, token);

    journal().write("GameAnalytics", "design", {{"id", "x"}});
    journal().write("AppsFlyer", "start");
    frame();
    EXPECT_EQ(server.requests().size(), 0u) << "two lines wait for a third or for 5 s";
    journal().write("Facebook", "activate");
    // Five lines now wait; with batches of three, one batch goes out and these two stay pending.
    writeLines(2);
    frame(); // the first three go out at the end of this frame
    frame(); // and are acknowledged at the start of the next
    ASSERT_EQ(server.requests().size(), 1u);
    const TestHttpServer::Request post = server.requests()[0];
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.headers.at("authorization"), "Bearer " + token);
    // The body is a form with one field per line: the service is the name and the text in the file
    // is the value, in the order of the calls across services.
    const auto fields = decodeForm(post.body);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0],
              (std::pair<std::string, std::string>{"GameAnalytics", rawLines("GameAnalytics")[0]}));
    EXPECT_EQ(fields[1], (std::pair<std::string, std::string>{"AppsFlyer", rawLines("AppsFlyer")[0]}));
    EXPECT_EQ(fields[2], (std::pair<std::string, std::string>{"Facebook", rawLines("Facebook")[0]}));
    AnalyticsCollector::Stats stats = journal().collector().stats();
    EXPECT_EQ(stats.sent, 3u);
    EXPECT_EQ(stats.failed, 0u);
    EXPECT_EQ(stats.pending, 2u);

    // The rest goes once the oldest of it has waited flushSeconds.
    run(4.8);
    EXPECT_EQ(server.requests().size(), 1u);
    // The two lines were written at about 0.02 s. The clock now stands near 4.85 s, short of their
    // 5 s wait, and this step takes it past 5.02 s.
    run(0.3);
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(decodeForm(server.requests()[1].body).size(), 2u);
    EXPECT_EQ(journal().collector().stats().sent, 5u);
    EXPECT_EQ(journal().collector().stats().pending, 0u);

    for (const char* service : AnalyticsJournal::kServices)
        EXPECT_EQ(fileText(service).find(token), std::string::npos) << service;
}

TEST_F(AnalyticsJournalTest, AFailedPostIsNeverCountedAsSentAndIsRetriedWithBackOff) {
    TestHttpServer server;
    server.on("/in", TestHttpServer::Reply::answer(500));
    forwardTo(server.url("/in"), 2, 5.0);
    writeLines(2);
    frame();
    frame();
    ASSERT_EQ(server.requests().size(), 1u);
    // sent counts lines, while failed counts tries: one post of two lines failed, so failed is 1.
    AnalyticsCollector::Stats stats = journal().collector().stats();
    EXPECT_EQ(stats.sent, 0u);
    EXPECT_EQ(stats.failed, 1u);
    EXPECT_EQ(stats.pending, 2u) << "the batch is kept";

    // 1 s, then 2 s before the next tries.
    run(0.9);
    EXPECT_EQ(server.requests().size(), 1u);
    run(0.2);
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(journal().collector().stats().failed, 2u);
    // The second try failed at about 1.05 s, so the third is due near 3.05 s; the clock reaches
    // 2.93 s here and 3.23 s after the next run.
    run(1.8);
    EXPECT_EQ(server.requests().size(), 2u);
    server.on("/in", TestHttpServer::Reply::answer(200));
    run(0.3);
    ASSERT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(decodeForm(server.requests()[2].body), decodeForm(server.requests()[0].body))
        << "the same lines again";
    stats = journal().collector().stats();
    EXPECT_EQ(stats.sent, 2u);
    EXPECT_EQ(stats.failed, 2u);
    EXPECT_EQ(stats.pending, 0u);
}

TEST_F(AnalyticsJournalTest, NothingListeningCountsAsAFailureAndKeepsEveryLine) {
    // A batch size of 1 would allow three posts, but the failure holds the others back as well,
    // and 0.5 s is shorter than the first back-off of 1 s.
    forwardTo("http://127.0.0.1:" + std::to_string(closedPort()) + "/in", 1, 5.0);
    writeLines(3);
    run(0.5);
    const AnalyticsCollector::Stats stats = journal().collector().stats();
    EXPECT_EQ(stats.sent, 0u);
    EXPECT_EQ(stats.failed, 1u) << "one try, then the back-off";
    EXPECT_EQ(stats.pending, 3u);
    EXPECT_EQ(rawLines("AppMetrica").size(), 3u);
}

} // namespace
