#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestHttpServer.h"

namespace {

using Reply = TestHttpServer::Reply;

constexpr const char* k_Token = "xoxb-qa-4d1e9c0b77";
constexpr const char* k_ChannelId = "C0QAREPORT";
constexpr const char* k_BundleId = "com.glidepath.game";

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readFile(const std::filesystem::path& i_File) {
    std::ifstream in(i_File, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The report file's date for a moment of local time: "y-MM-dd_HH-mm".
std::string fileDate(std::time_t i_Time) {
    std::tm t{};
    localtime_r(&i_Time, &t);
    char text[32];
    std::snprintf(text, sizeof text, "%d-%02d-%02d_%02d-%02d", (t.tm_year + 1900) % 100, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min);
    return text;
}

// Development runs of the whole game that save the QA report after a level and post it to a
// chat endpoint served here; stdout and stderr are both kept, to be searched for secrets.
class QAReportRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("glidepath-qa-run-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        nlohmann::json settings{{"General", {{"GooglePlayId", k_BundleId}}},
                                {"QAReport",
                                 {{"ChatEndpoint", server.url("/api/chat.postReport")},
                                  {"ChatToken", k_Token},
                                  {"ChannelId", k_ChannelId}}}};
        std::ofstream(dir / "settings.json") << settings.dump();
        // A tap on tap-to-start at 3, the level completed with F1 at 7.9, the save key at 9.
        nlohmann::json events = nlohmann::json::array({
            {{"t", 3.0}, {"type", "down"}, {"x", 270}, {"y", 700}},
            {{"t", 3.05}, {"type", "up"}, {"x", 270}, {"y", 700}},
            {{"t", 7.9}, {"type", "key"}, {"key", "F1"}},
            {{"t", 9.0}, {"type", "key"}, {"key", "F8"}},
        });
        std::ofstream(dir / "input.json") << nlohmann::json{{"events", events}}.dump();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    RunResult run() {
        const std::string command = std::string(GLIDEPATH_BINARY) + " --headless --development --seconds 10" +
                                    " --settings " + (dir / "settings.json").string() + " --input " +
                                    (dir / "input.json").string() + " --data-dir " + (dir / "data").string() +
                                    " 2>" + (dir / "stderr.txt").string();
        RunResult r;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return r;
        std::array<char, 4096> buffer{};
        while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
            r.out.append(buffer.data(), n);
        int raw = pclose(pipe);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.err = readFile(dir / "stderr.txt");
        return r;
    }
    static nlohmann::json summaryOf(const RunResult& i_Run) {
        auto end = i_Run.out.find_last_not_of('\n');
        auto start = i_Run.out.rfind('\n', end);
        return nlohmann::json::parse(i_Run.out.substr(start == std::string::npos ? 0 : start + 1, end + 1));
    }
    std::filesystem::path reportFolder() const { return dir / "data" / "Quarrix QA Report" / "JSON"; }
    // Neither secret in what the run printed or in anything it wrote.
    void expectNoSecretIn(const RunResult& i_Run) {
        const std::string endpoint = server.url("/api/chat.postReport");
        for (const std::string& secret : {std::string(k_Token), endpoint, std::string("chat.postReport")}) {
            EXPECT_EQ(i_Run.out.find(secret), std::string::npos) << "stdout shows " << secret;
            EXPECT_EQ(i_Run.err.find(secret), std::string::npos) << "stderr shows " << secret;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "data")) {
                if (!entry.is_regular_file()) continue;
                EXPECT_EQ(readFile(entry.path()).find(secret), std::string::npos)
                    << entry.path() << " holds " << secret;
            }
        }
    }

    std::filesystem::path dir;
    TestHttpServer server;
};

TEST_F(QAReportRunTest, TheSavedReportIsWrittenAndPostedOnceWithoutShowingTheToken) {
    server.on("/api/chat.postReport", Reply::answer(200, R"({"ok":true})"));
    const std::time_t before = std::time(nullptr);
    RunResult r = run();
    const std::time_t after = std::time(nullptr);
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json summary = summaryOf(r);

    ASSERT_TRUE(summary["qaReportFile"].is_string()) << summary.dump();
    const std::string name = summary["qaReportFile"];
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(
        name, parts,
        std::regex(R"(Glidepath_[0-9.]+_([0-9]{1,2}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2})\.json)")))
        << name;
    EXPECT_TRUE(parts[1] == fileDate(before) || parts[1] == fileDate(after)) << name;
    EXPECT_EQ(summary["qaReportPosted"], true);
    EXPECT_EQ(summary["qaSaveButtonVisible"], false) << "a posted report takes the button away";

    const std::string file = readFile(reportFolder() / name);
    ASSERT_FALSE(file.empty()) << "the report is in the data folder";
    ASSERT_EQ(file.back(), '\n');
    const std::string json = file.substr(0, file.size() - 1);
    const nlohmann::json report = nlohmann::json::parse(json);
    EXPECT_EQ(report["BuildInfo"]["BundleID"], k_BundleId);
    EXPECT_EQ(report["LevelInfo"]["keyData"], nlohmann::json::array({1}));
    const nlohmann::json& level = report["LevelInfo"]["valueData"][0];
    std::vector<std::string> stamps, fps;
    for (const nlohmann::json& entry : level["FPS"]["Entries"]) {
        stamps.push_back(entry["TimeStamp"]);
        fps.push_back(entry["Value"]);
        EXPECT_EQ(entry["EntryType"], 2);
        EXPECT_EQ(entry["PlayerPos"], "(0.0, 0.9, 0.0)");
    }
    EXPECT_EQ(stamps, (std::vector<std::string>{"1.02", "2.04", "3.06", "4.08"}));
    EXPECT_EQ(fps, (std::vector<std::string>(4, "60"))) << "the simulated 1/60 s frame";
    const float played = std::stof(level["TimePlaying"]["Entries"][0]["Value"].get<std::string>());
    EXPECT_NEAR(played, 4.85f, 0.1f);
    EXPECT_EQ(report["DeviceInfo"]["Resolution"], "960 / 540");

    ASSERT_TRUE(server.waitForRequests(1));
    const std::vector<TestHttpServer::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/api/chat.postReport");
    EXPECT_EQ(requests[0].headers.at("authorization"), std::string("Bearer ") + k_Token);
    EXPECT_EQ(decodeForm(requests[0].body), (std::vector<std::pair<std::string, std::string>>{
                                                {"channelId", k_ChannelId},
                                                {"bundleId", k_BundleId},
                                                {"title", name},
                                                {"fileName", name},
                                                {"text", json},
                                            }));
    expectNoSecretIn(r);
}

TEST_F(QAReportRunTest, ARefusedPostKeepsTheFileAndTheButton) {
    server.on("/api/chat.postReport", Reply::answer(500, "down for maintenance"));
    RunResult r = run();
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json summary = summaryOf(r);
    EXPECT_EQ(summary["qaReportPosted"], false);
    EXPECT_EQ(summary["qaSaveButtonVisible"], true) << "the tester can try again";
    ASSERT_TRUE(summary["qaReportFile"].is_string());
    EXPECT_TRUE(std::filesystem::exists(reportFolder() / summary["qaReportFile"].get<std::string>()));
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_NE(r.err.find("status 500"), std::string::npos) << r.err;
    expectNoSecretIn(r);
}

} // namespace
