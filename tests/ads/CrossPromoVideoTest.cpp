/*
 * Checks the path of a promotion clip from its address to the screen: the player asks a local test
 * server for Base64 text, decodes it, stores the bytes as VideoAd.mp4 in the data folder and plays
 * that file on a screen that was hidden until then. The decoder and the settings group that holds
 * address and limits are also tested alone. Each fixture test sets up the server's reply, calls
 * Build, then runs frames with Step and looks at the state, the file and the requests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CrossPromoTestClip.h"
#include "TestHttpServer.h"
#include "ads/VideoAdPlayer.h"
#include "core/config/GameSettings.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "engine/net/Http.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"

namespace {

using QuarrixSDKSlim::eVideoAdState;
using QuarrixSDKSlim::VideoAdPlayer;
using Reply = TestHttpServer::Reply;

constexpr double k_Frame = 1.0 / 60.0;

TEST(CrossPromoBase64Test, DecodesStandardBase64AndRefusesAnythingElse) {
    struct Case {
        std::string text;
        bool ok;
        std::string bytes;
    };
    // White space is skipped anywhere, and missing padding is accepted if whole bytes come out:
    // QUI holds 18 bits, two bytes and 2 spare bits. A single character left over has only 6 bits
    // and is refused, as is text without any data.
    const std::vector<Case> cases = {
        {"QUJD", true, "ABC"},
        {"QUI=", true, "AB"},
        {"QQ==", true, "A"},
        {"QUI", true, "AB"}, // padding left off
        {"QUJD\nREVG\r\n", true, "ABCDEF"},
        {" QU JD ", true, "ABC"},
        {"+/+/", true, "\xfb\xff\xbf"},
        {"", false, ""},
        {"\n", false, ""},
        {"====", false, ""},
        {"Q", false, ""},     // 6 bits: no byte
        {"QUJDR", false, ""}, // the same in a second group
        {"QQ=", false, ""},   // padding that does not complete the group
        {"QQ===", false, ""},
        {"QQ==QQ==", false, ""}, // data after the padding
        {"=QUJ", false, ""},
        {"QUJ@", false, ""},
        {"QU-D", false, ""}, // the URL-safe alphabet is another format
        {"<html>404</html>", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        // A refused text must leave the output as it was, so it starts with a value that no case
        // decodes to.
        std::string bytes = "untouched";
        EXPECT_EQ(VideoAdPlayer::DecodeBase64(c.text, bytes), c.ok);
        EXPECT_EQ(bytes, c.ok ? c.bytes : "untouched");
    }
    const std::string clip = crosspromotest::readBytes(CROSS_PROMO_CLIP);
    ASSERT_FALSE(clip.empty());
    std::string decoded;
    // The helper breaks the text after every 76 characters, so this also decodes a real clip
    // across line breaks.
    ASSERT_TRUE(VideoAdPlayer::DecodeBase64(crosspromotest::encodeBase64(clip), decoded));
    EXPECT_EQ(decoded, clip);
}

TEST(CrossPromoSettingsTest, TheCrossPromoGroupHasItsDefaultsAndRefusesLimitsBelowOne) {
    QuarrixSDKSlim::GameSettings settings;
    EXPECT_EQ(settings.CrossPromo.VideoAdUrlBase64, "");
    EXPECT_EQ(settings.CrossPromo.MaxDownloadBytes, 16 * 1024 * 1024);
    EXPECT_GT(settings.CrossPromo.TimeoutSeconds, 0.0f);

    settings.LoadFromText(R"({"CrossPromo": {"VideoAdUrlBase64": "http://127.0.0.1:9/clip.txt",
                                             "MaxDownloadBytes": 1000, "TimeoutSeconds": 2}})",
                          "s.json");
    EXPECT_EQ(settings.CrossPromo.VideoAdUrlBase64, "http://127.0.0.1:9/clip.txt");
    EXPECT_EQ(settings.CrossPromo.MaxDownloadBytes, 1000);
    EXPECT_FLOAT_EQ(settings.CrossPromo.TimeoutSeconds, 2.0f);

    // A zero size, a negative time and an unknown key are each refused with an exception.
    for (const char* bad :
         {R"({"CrossPromo": {"MaxDownloadBytes": 0}})", R"({"CrossPromo": {"TimeoutSeconds": -1}})",
          R"({"CrossPromo": {"VideoAdUrl": "x"}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(settings.LoadFromText(bad, "s.json"), engine::JsonError);
    }
    EXPECT_EQ(settings.CrossPromo.MaxDownloadBytes, 1000) << "a failed load changes nothing";
}

// A VideoAdPlayer over a hidden clip screen, in deterministic time with its own data folder.
class CrossPromoVideoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::reset();
        engine::Time::setDeterministic(true);
        // A folder named after the test keeps tests from seeing each other's clips; removing it
        // first clears what an aborted run left.
        dir = std::filesystem::temp_directory_path() /
              ("glidepath-promo-video-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::setDataDir(dir);
        clip = crosspromotest::readBytes(CROSS_PROMO_CLIP);
        engine::Log::setQuiet(true);
    }
    void TearDown() override {
        // The scene goes first, so the player can still cancel its request before the HTTP layer
        // shuts down and the folder is removed.
        scene.reset();
        engine::Http::shutdown();
        engine::Time::setDeterministic(false);
        engine::Log::setQuiet(false);
        std::filesystem::remove_all(dir);
    }

    VideoAdPlayer& Build(const std::string& i_Url) {
        scene = std::make_unique<engine::Scene>();
        engine::GameObject& object = scene->createObject("VideoAd");
        ad = &object.addComponent<VideoAdPlayer>();
        // Set before the first frame, because that frame already sends the request.
        ad->VideoAdUrlBase64 = i_Url;
        ad->TimeoutSeconds = 5;
        screen = &scene->createObject("Screen", &object);
        screen->addComponent<engine::RawImage>();
        engine::VideoPlayer& player = screen->addComponent<engine::VideoPlayer>();
        player.setLooping(true);
        // Starts inactive, so an active screen later means that the player turned it on.
        screen->setActive(false);
        return *ad;
    }
    // One frame as the runtime runs it: finished requests first.
    void Step(int i_Frames = 1) {
        for (int i = 0; i < i_Frames; ++i) {
            // Delivering before the frame means that a request sent in one step is answered in the
            // next at the earliest.
            engine::Http::deliverCompletions();
            scene->frame(k_Frame);
        }
    }
    engine::VideoPlayer& Player() { return *screen->getComponent<engine::VideoPlayer>(); }
    // A missing file reads as an empty string.
    std::string Stored() { return crosspromotest::readBytes(dir / "VideoAd.mp4"); }

    // Declared first and so destroyed last, after the scene that sends requests to it.
    TestHttpServer server;
    std::filesystem::path dir;
    std::string clip;
    std::unique_ptr<engine::Scene> scene;
    VideoAdPlayer* ad = nullptr;
    engine::GameObject* screen = nullptr;
};

TEST_F(CrossPromoVideoTest, TheClipIsFetchedOnceStoredAsVideoAdMp4AndLoops) {
    server.on("/clip.txt", Reply::answer(200, crosspromotest::encodeBase64(clip)));
    Build(server.url("/clip.txt"));
    Step();
    EXPECT_EQ(ad->State(), eVideoAdState::Downloading);
    EXPECT_FALSE(screen->activeSelf());
    Step(); // the answer comes at the next frame
    EXPECT_EQ(ad->State(), eVideoAdState::Playing);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(Stored(), clip);
    EXPECT_EQ(Player().path(), dir / "VideoAd.mp4");
    // The clip is written under this temporary name, which must not remain after a success.
    EXPECT_FALSE(std::filesystem::exists(dir / "VideoAd.mp4.part"));

    Step(120); // 2 s of a 1 s clip
    // Two seconds are longer than the clip, so still playing means that it started over.
    EXPECT_TRUE(Player().isPlaying());
    EXPECT_GE(Player().framesShown(), 55u);
    // The second pass plays the stored file and sends no further request.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(ad->State(), eVideoAdState::Playing);
}

TEST_F(CrossPromoVideoTest, AClipThatCannotBeWrittenFailsAndKeepsTheOlderOne) {
    crosspromotest::writeBytes(dir / "VideoAd.mp4", "older clip");
    // A directory cannot be opened as a file for writing, so storing fails at the temporary name.
    // VideoAd.mp4 must be replaced only after a complete write, and so keeps its older content.
    std::filesystem::create_directory(dir / "VideoAd.mp4.part"); // the write has nowhere to go
    server.on("/clip.txt", Reply::answer(200, crosspromotest::encodeBase64(clip)));
    Build(server.url("/clip.txt"));
    Step(3);
    EXPECT_EQ(ad->State(), eVideoAdState::Failed);
    EXPECT_EQ(Stored(), "older clip");
    EXPECT_FALSE(screen->activeSelf());
}

TEST_F(CrossPromoVideoTest, AClipThatIsNoVideoFailsWithoutPlaying) {
    // The text is valid Base64, so decoding succeeds and the failure comes from the content.
    server.on("/clip.txt", Reply::answer(200, crosspromotest::encodeBase64("not an mp4 file at all")));
    Build(server.url("/clip.txt"));
    Step(3);
    EXPECT_EQ(ad->State(), eVideoAdState::Failed);
    EXPECT_FALSE(Player().isPlaying());
}

TEST_F(CrossPromoVideoTest, WithoutAnAddressNothingIsAskedFor) {
    Build("");
    Step(3);
    EXPECT_EQ(ad->State(), eVideoAdState::None);
    EXPECT_EQ(engine::Http::pendingCount(), 0u);
    // Checked at the server too, not only in the client's own count.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(CrossPromoVideoTest, DestroyedWhileFetchingItCancelsTheRequestAndWritesNothing) {
    // The delay keeps the request open while the object is destroyed; an immediate answer could be
    // stored before that.
    server.on("/clip.txt", Reply::answer(200, crosspromotest::encodeBase64(clip)).after(300));
    Build(server.url("/clip.txt"));
    Step();
    ASSERT_EQ(engine::Http::pendingCount(), 1u);
    // After this ad and screen point to destroyed objects, so the checks below use only the HTTP
    // layer and the folder.
    scene->destroy(ad->gameObject());
    Step(3);
    EXPECT_EQ(engine::Http::pendingCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "VideoAd.mp4"));
}

} // namespace
