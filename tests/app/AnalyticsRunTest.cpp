/*
 * Runs the whole game headless and checks which analytics lines it wrote, in what order, and what
 * a collector received. A test writes a key script and service settings, runs the game on its own
 * data directory and then reads one JSON Lines file per service. The sequence number in each line
 * ties the files together: journal() merges them by it, which gives the order in which lines were
 * written and the order a collector should see. The run summary is compared with the files, so
 * both must agree. Tests that run the game twice on one directory check that launch counts and
 * numbering continue.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../engine/net/TestHttpServer.h"

#include "GameRun.h"

namespace {

// Holds only a pointer to the key name, so the text must outlive it; string literals do.
struct Key {
    double t;
    const char* key;
};

std::string keyScript(const std::vector<Key>& i_Keys) {
    nlohmann::json events = nlohmann::json::array();
    for (const Key& k : i_Keys)
        events.push_back({{"t", k.t}, {"type", "key"}, {"key", k.key}});
    return nlohmann::json{{"events", events}}.dump();
}

// These names serve both as the journal file names and as the keys under analyticsEvents in the
// summary, so their spelling must match both.
const std::array<const char*, 4> k_Services = {"GameAnalytics", "AppMetrica", "AppsFlyer", "Facebook"};

// Headless runs of the whole game that check what reached the analytics services: the files in
// <data>/analytics/, the run summary and, where one is started, a collector on 127.0.0.1.
class AnalyticsRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() /
            ("glidepath-analytics-run-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        // Creating data also creates dir, which file() relies on, because an output stream does
        // not make missing directories.
        std::filesystem::create_directories(dir / "data");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string dataDir() const { return "--data-dir " + (dir / "data").string(); }
    std::string file(const std::string& i_Name, const std::string& i_Text) {
        std::ofstream(dir / i_Name) << i_Text;
        return (dir / i_Name).string();
    }
    // Uses one fixed file name, so a second call in the same test replaces the script of the
    // first. services() works the same way.
    std::string script(const std::vector<Key>& i_Keys) {
        return "--input " + file("keys.json", keyScript(i_Keys));
    }
    std::string services(const std::string& i_Text) { return "--services " + file("services.json", i_Text); }
    void storeRemote(const std::vector<std::pair<std::string, int>>& i_Values) {
        // The marker has to be in place before the game starts. A start-up that finds a different
        // marker treats itself as a new build and erases the stored remote values.
        ASSERT_EQ(run("prefs set FlushDeviceConfig 1 " + dataDir()).status, 0);
        for (const auto& [key, value] : i_Values)
            ASSERT_EQ(
                run("prefs set " + key + " " + std::to_string(value) + " --type int " + dataDir()).status, 0);
    }
    std::filesystem::path journalFile(const std::string& i_Service) const {
        return dir / "data" / "analytics" / (i_Service + ".jsonl");
    }
    // Returns the text unparsed, so that tests can compare it exactly with what was posted and can
    // look at a torn line without a parse error. A service without a file gives an empty list.
    std::vector<std::string> rawLines(const std::string& i_Service) const {
        std::vector<std::string> lines;
        std::ifstream in(journalFile(i_Service));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Keeps the order of the file and picks lines by their call field. Parsing throws on a line
    // that is not whole JSON, so this suits only journals known to be intact.
    std::vector<nlohmann::json> lines(const std::string& i_Service, const std::string& i_Call) const {
        std::vector<nlohmann::json> found;
        for (const std::string& line : rawLines(i_Service)) {
            nlohmann::json parsed = nlohmann::json::parse(line);
            if (parsed["call"] == i_Call) found.push_back(parsed);
        }
        return found;
    }
    std::vector<std::string> designIds() const {
        std::vector<std::string> ids;
        for (const nlohmann::json& line : lines("GameAnalytics", "design"))
            ids.push_back(line["id"]);
        return ids;
    }
    // Every line of every service as written, in seq order.
    std::vector<std::pair<std::string, std::string>> journal() const {
        // The sequence number comes first in the pair so that the sort below orders by it. It is
        // held as a number because as text 10 would come before 9.
        std::vector<std::pair<long, std::pair<std::string, std::string>>> all;
        for (const char* service : k_Services)
            for (const std::string& line : rawLines(service))
                all.push_back({nlohmann::json::parse(line)["seq"].get<long>(), {service, line}});
        std::sort(all.begin(), all.end());
        std::vector<std::pair<std::string, std::string>> ordered;
        for (auto& [seq, entry] : all)
            ordered.push_back(entry);
        return ordered;
    }

    std::filesystem::path dir;
};

TEST_F(AnalyticsRunTest, TheLevelLoopAndTheLaunchReachEveryServiceInOrder) {
    // F1 at 5 s completes level 1 and F3 at 12 s fails level 2, so each service should report
    // start and win for the first level, then start and loss for the second.
    RunResult r =
        run("--headless --development --seconds 16 " + script({{5, "F1"}, {12, "F3"}}) + " " + dataDir());
    ASSERT_EQ(r.status, 0) << r.out;

    EXPECT_EQ(designIds(), (std::vector<std::string>{"LogAppLaunchEvent:GameLaunchCount:1",
                                                     "LevelStarted:LevelId:01", "LevelCompleted:LevelId:01",
                                                     "LevelStarted:LevelId:02", "LevelFailed:LevelId:02"}));
    EXPECT_EQ(lines("GameAnalytics", "design")[0]["value"], 0.0) << "no attempts before the first launch";
    std::vector<std::string> progression;
    for (const nlohmann::json& line : lines("GameAnalytics", "progression"))
        progression.push_back(line["status"].get<std::string>() + " " + line["name"].get<std::string>());
    EXPECT_EQ(progression, (std::vector<std::string>{"start 01", "complete 01", "start 02", "fail 02"}));
    std::vector<std::string> named;
    for (const nlohmann::json& line : lines("AppMetrica", "event"))
        named.push_back(line["name"].get<std::string>() + " " + line["params"].dump());
    // dump() writes object keys in sorted order, which makes these exact strings stable.
    EXPECT_EQ(named, (std::vector<std::string>{
                         R"(level_start {"level":1})", R"(level_finish {"level":1,"result":"win"})",
                         R"(level_start {"level":2})", R"(level_finish {"level":2,"result":"lose"})"}));
    EXPECT_EQ(lines("Facebook", "activate").size(), 1u);
    // Design events carry no parameters.
    for (const nlohmann::json& line : lines("GameAnalytics", "design"))
        EXPECT_FALSE(line.contains("params")) << line.dump();

    // One counter over every file, from 1 without gaps; the summary counts what each file got.
    const auto all = journal();
    // The index starts at 0 and the numbering at 1, hence i + 1. A gap or a repeated number in one
    // of the files shows up at the first line that is off.
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(nlohmann::json::parse(all[i].second)["seq"], i + 1) << all[i].second;
    const nlohmann::json summary = summaryOf(r);
    for (const char* service : k_Services)
        EXPECT_EQ(summary["analyticsEvents"][service], rawLines(service).size()) << service;
    EXPECT_TRUE(summary["collector"].is_null()) << "no collector is configured";

    // Uses the same data directory, so the launch count and the numbering go on from the first
    // run. No key is pressed, which leaves the launch event as the last design line.
    RunResult second = run("--headless --seconds 5 " + dataDir());
    ASSERT_EQ(second.status, 0);
    const nlohmann::json launch = lines("GameAnalytics", "design").back();
    EXPECT_EQ(launch["id"], "LogAppLaunchEvent:GameLaunchCount:2");
    EXPECT_EQ(launch["value"], 1.0) << "one final failure so far";
    // The list in all was taken before the second run. If it held 20 lines, the seven start-up
    // lines take 21 to 27 and the launch event gets 28.
    EXPECT_EQ(launch["seq"], all.size() + 8) << "the count goes on; seven start-up lines come first";
}

TEST_F(AnalyticsRunTest, AShownInterstitialIsReportedAndAShownBannerIsNot) {
    // Both formats are switched on, because the coded defaults leave them off and neither would be
    // shown.
    storeRemote({{"IsInterstitialEnabled", 1}, {"IsBannerEnabled", 1}});
    RunResult r = run("--headless --development --seconds 20 " + script({{9, "I"}}) + " " +
                      services(R"({"adMediation": {"autoClose": true}})") + " " + dataDir());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(summaryOf(r)["ads"]["bannerShown"], true);

    const std::vector<std::string> ids = designIds();
    const auto shown = std::find(ids.begin(), ids.end(), "ad_show:interstitial:true");
    ASSERT_NE(shown, ids.end());
    // Checked before the next element is read, since the match could be the last id.
    ASSERT_NE(shown + 1, ids.end());
    EXPECT_EQ(*(shown + 1), "ad_show:interstitial:None");
    for (const std::string& id : ids)
        EXPECT_EQ(id.find("ad_show:banner"), std::string::npos) << id;
    const std::vector<nlohmann::json> named = lines("AppMetrica", "event");
    // Exactly one named event is expected: the banner was on screen too, but only the interstitial
    // may be reported here.
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0]["name"], "video_ads_watch");
    EXPECT_EQ(named[0]["params"].dump(),
              R"({"ad_type":"interstitial","level":1,"placement":"None","result":"watched"})");
}

TEST_F(AnalyticsRunTest, ARewardedVideoThatFailsToDisplayIsReportedAsFailedOnly) {
    // A display fail rate of 1 makes the video requested at 8 s fail to display.
    RunResult r = run("--headless --development --seconds 12 " + script({{8, "R"}}) + " " +
                      services(R"({"adMediation": {"displayFailRate": 1}})") + " " + dataDir());
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> ids = designIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), "ad_show:rewardVideo:False"), ids.end());
    for (const std::string& id : ids) {
        EXPECT_NE(id, "ad_show:rewardVideo:True");
        // rfind with position 0 looks only at the start of the id, so it works as a prefix test:
        // among rewarded video ids only the False one is allowed, and other ids pass.
        EXPECT_TRUE(id == "ad_show:rewardVideo:False" || id.rfind("ad_show:rewardVideo:", 0) != 0) << id;
    }
    const std::vector<nlohmann::json> named = lines("AppMetrica", "event");
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0]["params"]["ad_type"], "rewarded");
    EXPECT_EQ(named[0]["params"]["result"], "failed");
}

TEST_F(AnalyticsRunTest, ACollectorThatIsNotThereLosesNoLine) {
    // Nothing listens on this port, so posting fails while the local files are still written.
    const std::string url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/in";
    RunResult r = run("--headless --seconds 8 " +
                      services(R"({"analytics": {"collectorUrl": ")" + url + R"("}})") + " " + dataDir());
    ASSERT_EQ(r.status, 0) << r.out;
    const nlohmann::json summary = summaryOf(r);
    std::size_t total = 0;
    for (const char* service : k_Services) {
        EXPECT_EQ(summary["analyticsEvents"][service], rawLines(service).size()) << service;
        total += rawLines(service).size();
    }
    EXPECT_GE(total, 8u);
    EXPECT_EQ(summary["collector"]["sent"], 0);
    EXPECT_GE(summary["collector"]["failed"], 1);
    // A failed post must leave its lines waiting. With nothing sent, the pending count equals the
    // number of lines in the files, so none was dropped after the failure.
    EXPECT_EQ(summary["collector"]["pending"], total);
}

TEST_F(AnalyticsRunTest, ACollectorReceivesTheLinesInOrderWithTheTokenThatIsWrittenNowhere) {
    TestHttpServer server;
    server.on("/in", TestHttpServer::Reply::answer(200));
    const std::string token = "run-token-93c1e7";
    // Small batches and a flush every second make several posts happen within the 14 s. The token
    // is handed over in the environment and not in the command line or the settings file.
    RunResult r = run("--headless --development --seconds 14 " + script({{5, "F1"}}) + " " +
                          services(R"({"analytics": {"collectorUrl": ")" + server.url("/in") +
                                   R"(", "batchLines": 5, "flushSeconds": 1}})") +
                          " " + dataDir(),
                      "GLIDEPATH_COLLECTOR_TOKEN=" + token);
    ASSERT_EQ(r.status, 0) << r.out;

    std::vector<std::pair<std::string, std::string>> posted;
    for (const TestHttpServer::Request& request : server.requests()) {
        EXPECT_EQ(request.headers.at("authorization"), "Bearer " + token);
        // Each form field is a service name with one journal line as its value, the same pair that
        // journal() returns, so the two lists can be compared directly.
        for (auto& field : decodeForm(request.body))
            posted.push_back(field);
    }
    const auto written = journal();
    const nlohmann::json summary = summaryOf(r);
    ASSERT_GE(posted.size(), 10u);
    // The last lines may still be waiting when the run ends, so fewer may be posted than written.
    ASSERT_LE(posted.size(), written.size());
    // What was posted must be exactly the beginning of the journal. With 14 lines written and 10
    // posted, the first 10 must match in service, text and order, and the summary must show 4
    // pending. A lost, doubled or swapped line breaks the match.
    EXPECT_EQ(posted, decltype(written)(written.begin(), written.begin() + static_cast<long>(posted.size())));
    EXPECT_EQ(summary["collector"]["sent"], posted.size());
    EXPECT_EQ(summary["collector"]["failed"], 0);
    EXPECT_EQ(summary["collector"]["pending"], written.size() - posted.size());

    EXPECT_EQ(r.out.find(token), std::string::npos);
    // Searches each regular file below the data directory, not just the journals, so a token
    // copied into the preferences or another output would be found too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "data")) {
        if (!entry.is_regular_file()) continue;
        // Binary mode keeps the bytes as they are, since some of these files need not be text.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str().find(token), std::string::npos) << entry.path();
    }
}

TEST_F(AnalyticsRunTest, APlainHttpCollectorElsewhereStopsStartUpNamingTheField) {
    RunResult r = run("--headless --seconds 1 " +
                          services(R"({"analytics": {"collectorUrl": "http://collector.example/in"}})") +
                          " " + dataDir(),
                      "", true);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("/analytics/collectorUrl"), std::string::npos) << r.out;
    // The refusal must come before the journals are opened, so not even their directory may exist.
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "analytics"));
}

TEST_F(AnalyticsRunTest, ATornLastLineOfAKilledRunIsSkippedAtTheNextStart) {
    ASSERT_EQ(run("--headless --seconds 3 " + dataDir()).status, 0);
    const std::vector<std::string> before = rawLines("GameAnalytics");
    ASSERT_FALSE(before.empty());
    // Numbers run from 1 without gaps over all services, so the count of lines is also the last
    // number used.
    const long lastSeq = static_cast<long>(journal().size());
    // Appends a line cut off in the middle, with no line end, as a run killed while writing would
    // leave it. Its number 99 lies far ahead, so continuing from it by mistake would show in the
    // last check.
    std::ofstream(journalFile("GameAnalytics"), std::ios::app) << R"({"seq":99,"t":3.1,"call":"des)";

    ASSERT_EQ(run("--headless --seconds 3 " + dataDir()).status, 0);
    const std::vector<std::string> after = rawLines("GameAnalytics");
    // Also guards the steps below: std::equal reads as many lines from after as before holds, and
    // the last check reads the one that follows them.
    ASSERT_GT(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin())) << "the whole lines stay";
    // The fragment must be gone and not merely followed by new text, as a line glued to it would
    // not parse.
    for (const std::string& line : after)
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    // The index picks the first line that the second run added to this file. Two Facebook lines
    // come before it, so if the first run ended at 12, those take 13 and 14 and this one gets 15.
    EXPECT_EQ(nlohmann::json::parse(after[before.size()])["seq"].get<long>(), lastSeq + 3)
        << "after the Facebook lines, the count goes on from the last whole line";
}

} // namespace
