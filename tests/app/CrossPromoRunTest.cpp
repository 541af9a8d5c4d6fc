/*
 * Runs the whole game headless to check when the cross-promotion window appears and what becomes
 * of its clip. The tests steer each run with three files or folders made under a temporary
 * directory: a data folder that remembers earlier launches, an input script, and a settings file
 * pointing at a local server. The results are read from the run summary, the server's request list
 * and the VideoAd.mp4 left in the data folder. Because the number of earlier launches decides
 * whether the window shows, the order of runs on one data folder matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../ads/CrossPromoTestClip.h"
#include "TestHttpServer.h"
#include "TestTlsServer.h"

#include "GameRun.h"

namespace {

using Reply = TestHttpServer::Reply;

// Headless runs of the whole game that check the cross-promotion window and its clip through
// the run summary and the clip stored in the data folder.
class CrossPromoRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("glidepath-promo-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        clip = crosspromotest::readBytes(CROSS_PROMO_CLIP);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string dataDir(const std::string& i_Name) const { return "--data-dir " + (dir / i_Name).string(); }
    std::string file(const std::string& i_Name, const std::string& i_Text) {
        // The temporary stream is closed at the semicolon, so the text is on disk before the
        // returned path reaches the game.
        std::ofstream(dir / i_Name) << i_Text;
        return (dir / i_Name).string();
    }
    std::string script(const std::string& i_Name, const nlohmann::json& i_Events) {
        return "--input " + file(i_Name, nlohmann::json{{"events", i_Events}}.dump());
    }
    // The URL leads to a text holding the clip in Base64, not to the video itself. Each call
    // overwrites the same settings.json, so a returned option is good only until the next call.
    std::string settings(const std::string& i_Url, int i_MaxBytes = 16 * 1024 * 1024, double i_Timeout = 10) {
        nlohmann::json group{
            {"VideoAdUrlBase64", i_Url}, {"MaxDownloadBytes", i_MaxBytes}, {"TimeoutSeconds", i_Timeout}};
        return "--settings " + file("settings.json", nlohmann::json{{"CrossPromo", group}}.dump());
    }
    // A data folder where the game has run once already.
    void secondRun(const std::string& i_Name) {
        std::filesystem::create_directories(dir / i_Name);
        // Setting the launch count to 1 stands in for a real first run, which saves playing one
        // for every case. The ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(run("prefs set GameLaunchCount 1 --type int " + dataDir(i_Name)).status, 0);
    }
    nlohmann::json play(const std::string& i_Args) {
        RunResult r = run("--headless " + i_Args);
        EXPECT_EQ(r.status, 0) << r.out;
        // After a failed run this is a null value. Indexing null with a key on a non-const json
        // gives null again, so the callers' EXPECT_EQ checks fail instead of reading stale
        // figures.
        return r.status == 0 ? summaryOf(r) : nlohmann::json();
    }

    std::filesystem::path dir;
    std::string clip;
};

TEST_F(CrossPromoRunTest, TheWindowShowsFromTheSecondRunOnAndATapToStartHidesIt) {
    nlohmann::json first = play("--seconds 4 " + dataDir("d"));
    EXPECT_EQ(first["crossPromoVisible"], false);
    EXPECT_EQ(first["promoVideo"], "none");
    // Copied after exactly one run, so that "d" and "tap" each go into their second run below.
    // Copying after the next run would make the tapped run a third one.
    std::filesystem::copy(dir / "d", dir / "tap", std::filesystem::copy_options::recursive);

    EXPECT_EQ(play("--seconds 4 " + dataDir("d"))["crossPromoVisible"], true);
    // The press and release come 3 s in, leaving almost a second of the 4 s run for the window to
    // hide and play to begin.
    nlohmann::json tap = nlohmann::json::array({{{"t", 3.0}, {"type", "down"}, {"x", 270}, {"y", 700}},
                                                {{"t", 3.05}, {"type", "up"}, {"x", 270}, {"y", 700}}});
    nlohmann::json tapped = play("--seconds 4 " + script("tap.json", tap) + " " + dataDir("tap"));
    EXPECT_EQ(tapped["crossPromoVisible"], false);
    EXPECT_EQ(tapped["gameState"], "Playing");
}

TEST_F(CrossPromoRunTest, OnAFirstRunThreeFinalFailuresBringTheWindowAtTheNextLevelLoad) {
    auto keys = [](const std::vector<std::pair<double, std::string>>& i_Keys) {
        // Starting from an explicit array makes an empty key list come out as [] and not as null.
        nlohmann::json events = nlohmann::json::array();
        for (const auto& [t, key] : i_Keys)
            events.push_back({{"t", t}, {"type", "key"}, {"key", key}});
        return events;
    };
    // The two scripts differ only in the F3 at 5 s: three of them before the F7 bring the window,
    // two do not. Each has its own fresh data folder, so both count as first runs.
    nlohmann::json three = play("--development --seconds 7 " +
                                script("three.json", keys({{3, "F3"}, {4, "F3"}, {5, "F3"}, {6, "F7"}})) +
                                " " + dataDir("three"));
    EXPECT_EQ(three["crossPromoVisible"], true);
    nlohmann::json two =
        play("--development --seconds 7 " + script("two.json", keys({{3, "F3"}, {4, "F3"}, {6, "F7"}})) +
             " " + dataDir("two"));
    EXPECT_EQ(two["crossPromoVisible"], false);
}

TEST_F(CrossPromoRunTest, ASecondRunFetchesTheClipStoresItAndPlaysIt) {
    TestHttpServer server;
    const std::string text = crosspromotest::encodeBase64(clip);
    server.on("/promo.txt", Reply::answer(200, text));
    nlohmann::json first = play("--seconds 4 " + settings(server.url("/promo.txt")) + " " + dataDir("d"));
    EXPECT_EQ(first["promoVideo"], "none");
    EXPECT_TRUE(server.requests().empty()) << "nothing is fetched for a window nobody sees";

    nlohmann::json second = play("--seconds 6 " + settings(server.url("/promo.txt")) + " " + dataDir("d"));
    EXPECT_EQ(second["crossPromoVisible"], true);
    EXPECT_EQ(second["promoVideo"], "playing");
    EXPECT_GT(second["promoVideoFrames"].get<int>(), 0);
    // The served text is the clip's encoding, so its decoding is the clip's bytes.
    EXPECT_EQ(crosspromotest::readBytes(dir / "d" / "VideoAd.mp4"), clip);
    // The list covers both runs, so one request means that the second run fetched once and did not
    // try again.
    EXPECT_EQ(server.requests().size(), 1u);
}

// Each case breaks the fetch in a different way and must end alike: exit status 0, the window
// shown, the video marked failed with no frames, and the clip already on disk untouched.
TEST_F(CrossPromoRunTest, AFailedFetchEndsTheRunNormallyAndKeepsTheOlderClip) {
    TestHttpServer server;
    TestTlsServer tls;
    ASSERT_TRUE(tls.running()) << "openssl is needed for the self-signed server";
    const std::string text = crosspromotest::encodeBase64(clip);
    // The body is the valid clip text, so only the status code can make this case fail.
    server.on("/missing.txt", Reply::answer(404, text));
    server.on("/broken.txt", Reply::answer(200, "this is %% not Base64 !"));
    server.on("/large.txt", Reply::answer(200, text));
    server.on("/stall.txt", Reply::stalled());
    struct Case {
        std::string name;
        std::string url;
        int maxBytes = 16 * 1024 * 1024;
        double timeout = 10;
    };
    const std::vector<Case> cases = {
        {"404 with a valid text", server.url("/missing.txt")},
        {"broken Base64", server.url("/broken.txt")},
        {"body over the cap", server.url("/large.txt"), 1000},
        {"stalled server, 2 s time-out", server.url("/stall.txt"), 16 * 1024 * 1024, 2},
        {"closed port", "http://127.0.0.1:" + std::to_string(closedPort()) + "/promo.txt"},
        {"self-signed HTTPS", tls.url("/promo.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer difference gives the case's index, so the folders are d0 to d5. This needs
        // the loop variable to be a reference into the vector; a copy would have an unrelated
        // address.
        const std::string name = "d" + std::to_string(&c - cases.data());
        secondRun(name);
        // Written after secondRun, which creates the folder. The content need not be a video,
        // since only its bytes are compared afterwards.
        crosspromotest::writeBytes(dir / name / "VideoAd.mp4", "an older clip");
        nlohmann::json summary =
            play("--seconds 6 " + settings(c.url, c.maxBytes, c.timeout) + " " + dataDir(name));
        EXPECT_EQ(summary["crossPromoVisible"], true);
        EXPECT_EQ(summary["promoVideo"], "failed");
        EXPECT_EQ(summary["promoVideoFrames"], 0);
        EXPECT_EQ(crosspromotest::readBytes(dir / name / "VideoAd.mp4"), "an older clip");
    }
}

} // namespace
