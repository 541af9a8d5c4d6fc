/*
 * Plays short clips through a player component and checks which picture is up, how many were shown
 * and which state the player reaches. The tests set a path, start playback and step the game by
 * hand, so the clock moves by known amounts. A bar that stands further right in each picture lets
 * a test read the picture number back from the pixels. Later tests cover refused and damaged
 * files, switching the object off and on, and showing the frames on another object's image.
 */
#include <fstream>
#include <vector>

#include "VideoFixture.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace videotest;

namespace {

TEST_F(VideoTest, PlaysEveryFrameOnceInOrderThenStops) {
    player->setPath(clip("bar_30.mp4"));
    ASSERT_TRUE(player->prepare()) << player->error();
    EXPECT_TRUE(player->isPrepared());
    EXPECT_EQ(player->state(), VideoState::Idle);
    EXPECT_EQ(player->width(), 320);
    EXPECT_EQ(player->height(), 240);
    EXPECT_EQ(player->framesShown(), 0u);

    player->play();
    ASSERT_EQ(player->state(), VideoState::Playing) << player->error();
    EXPECT_EQ(player->framesShown(), 1u) << "the first picture is shown at once";
    ASSERT_EQ(picture().width, 320);
    ASSERT_EQ(picture().height, 240);
    EXPECT_TRUE(near(picture().pixel(16, 120), kBar)) << show(picture().pixel(16, 120));
    EXPECT_TRUE(near(picture().pixel(200, 120), kBackground)) << show(picture().pixel(200, 120));
    EXPECT_TRUE(near(picture().pixel(300, 10), kBackground)) << show(picture().pixel(300, 10));

    // 30 pictures a second at 60 game frames a second: a new one every second frame.
    std::vector<int> shown{shownFrame()};
    // The limit of 70 lies above the 60 frames needed, so a player that never stops fails the
    // checks below and does not hang the test.
    for (int i = 0; i < 70 && player->isPlaying(); ++i) {
        const auto before = player->framesShown();
        frames(1);
        // Recorded whenever the count rises, not when the number differs, so a picture shown twice
        // would appear twice in the list.
        if (player->framesShown() != before) shown.push_back(shownFrame());
        // Here 21 game frames have run: 0.35 s, or 10.5 pictures, so the check falls in the middle
        // of picture 10 and not on its edge.
        if (i == 20) {
            EXPECT_EQ(shownFrame(), 10) << "frame 10 is due 1/3 s in";
        }
    }
    std::vector<int> expected;
    for (int i = 0; i < 30; ++i)
        expected.push_back(i);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(player->framesShown(), 30u);
    EXPECT_EQ(player->state(), VideoState::Idle);
    EXPECT_FALSE(player->isPrepared()) << "the file is closed once the clip has ended";
    EXPECT_EQ(Time::frameCount(), 60u) << "it ends when the last picture has had its 1/30 s";
    EXPECT_EQ(shownFrame(), 29) << "the last picture stays";
    const Vec4 bar = picture().pixel(29 * kBarStep + 16, 120);
    EXPECT_TRUE(near(bar, kBar)) << show(bar);
}

TEST_F(VideoTest, LoopingClipStartsAgainAfterItsLastPicture) {
    player->setPath(clip("bar_30.mp4"));
    player->setLooping(true);
    player->play();
    // 59 frames are 29.5 pictures in, the last game frame before the clip wraps.
    frames(59);
    EXPECT_EQ(shownFrame(), 29);
    frames(1);
    EXPECT_EQ(shownFrame(), 0) << "1 s in the clip starts again";
    EXPECT_NEAR(player->time(), 0.0, 1e-3);
    // 1.5 s more is one whole pass and half of the next: 45 pictures on from 0, which lands on 15.
    frames(90);
    EXPECT_EQ(player->state(), VideoState::Playing);
    EXPECT_EQ(shownFrame(), 15);
    EXPECT_NEAR(player->time(), 0.5, 1e-3);
    // Two full passes of 30, then pictures 0 to 15 of the third, which are 16.
    EXPECT_EQ(player->framesShown(), 30u + 30u + 16u);
}

TEST_F(VideoTest, SlowFramesSkipPicturesAndLongOnesAreCapped) {
    player->setPath(clip("bar_30.mp4"));
    player->play();
    struct Step {
        double seconds; // one game frame this long
        int frame;      // the picture then shown
        // Total since play(), which shows picture 0 itself, so the first step brings it to 2.
        std::uint64_t shown;
    };
    // Frames of 0.3 s jump 9 pictures and show only the last; one of 5 s moves the clip on by 1/3 s.
    const Step steps[] = {{0.3, 9, 2}, {0.3, 18, 3}, {5.0, 28, 4}, {0.3, 29, 5}};
    // The clip time runs 0.3, 0.6, 0.933 and 1.233 s. The first three give pictures 9, 18 and 28;
    // the fourth is past the end, yet picture 29 is still shown before the player goes idle.
    for (const Step& s : steps) {
        frames(1, s.seconds);
        EXPECT_EQ(shownFrame(), s.frame) << "after a frame of " << s.seconds << " s";
        EXPECT_EQ(player->framesShown(), s.shown) << "after a frame of " << s.seconds << " s";
    }
    EXPECT_EQ(player->state(), VideoState::Idle) << player->error();
}

TEST_F(VideoTest, UnscaledTimeDrivesPlayback) {
    for (float scale : {0.0f, 0.25f, 1.0f, 3.0f}) {
        Time::setTimeScale(scale);
        player->setPath(clip("bar_30.mp4"));
        player->play();
        // 20 frames are 1/3 s of real time, so picture 10 is due at every scale. On scaled time
        // the clip would stand still at 0 and be over at 3.
        frames(20);
        EXPECT_EQ(player->state(), VideoState::Playing) << "time scale " << scale;
        EXPECT_EQ(shownFrame(), 10) << "time scale " << scale;
        EXPECT_EQ(player->framesShown(), 11u) << "time scale " << scale;
        player->stop();
    }
}

TEST_F(VideoTest, FramesGoIntoOneReusedBuffer) {
    player->setPath(clip("bar_30.mp4"));
    player->setLooping(true);
    player->play();
    const UiTexture texture = player->texture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(image->texture(), texture) << "the raw image on the player's object shows the frames";
    // Kept only to compare addresses: a new pixel buffer for each picture would change it.
    const std::uint8_t* pixels = texture->image().rgba.data();
    const std::uint64_t version = texture->version();
    frames(130); // past two loop points
    EXPECT_EQ(player->texture(), texture);
    EXPECT_EQ(texture->image().rgba.data(), pixels) << "each picture is written over the last one";
    // play() had uploaded the first picture before the version was read, hence the 1 taken off.
    // 130 game frames bring 65 more pictures.
    EXPECT_EQ(texture->version() - version, player->framesShown() - 1) << "each new picture is uploaded once";

    player->stop();
    player->play();
    EXPECT_EQ(player->texture(), texture) << "a clip of the same size keeps the texture";
    EXPECT_EQ(player->framesShown(), 1u);
    EXPECT_EQ(shownFrame(), 0);
}

TEST_F(VideoTest, FullHdIsTheLargestClipPlayed) {
    player->setPath(clip("full_hd.mp4"));
    player->play();
    ASSERT_EQ(player->state(), VideoState::Playing) << player->error();
    EXPECT_EQ(player->width(), 1920);
    EXPECT_EQ(player->height(), 1080);
    // 1/15 s moves the clip on two pictures, so 0, 1 and 2 have been shown.
    frames(4);
    EXPECT_EQ(player->framesShown(), 3u);
    EXPECT_EQ(shownFrame(), 2);
    EXPECT_TRUE(near(picture().pixel(1900, 1000), kBackground)) << show(picture().pixel(1900, 1000));
}

// One player goes through all the cases, so anything left over from an earlier file would show in
// the next.
TEST_F(VideoTest, FilesItMayNotPlayFailCleanly) {
    const auto dir = std::filesystem::path(GLIDEPATH_TEST_BINARY_DIR) / "video-test-files";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "notes.mp4") << "This is a text file, not a movie.\n";
    std::ofstream(dir / "empty.mp4").flush();
    // The sample clip cut short before its index: the demuxer cannot find the pictures.
    {
        std::ifstream in(clip("bar_30.mp4"), std::ios::binary);
        // The extra parentheses keep this from being read as a function declaration.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(dir / "cut.mp4", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    struct Case {
        std::filesystem::path path;
        const char* reason;
    };
    // Width and height are limited separately: the portrait clip has as many pixels as a full HD
    // one and is still refused for its height.
    const Case cases[] = {
        {dir / "missing.mp4", "no such file"},
        {dir, "not an MP4 file"},
        {dir / "notes.mp4", "not an MP4 file"},
        {dir / "empty.mp4", "not an MP4 file"},
        {dir / "cut.mp4", "not an MP4 file"},
        {clip("bar_30.avi"), "not an MP4 file"},
        {clip("bar_30.mkv"), "not an MP4 file"},
        {clip("too_wide.mp4"), "1922x1080 is larger than 1920x1080"},
        {clip("too_tall.mp4"), "1920x1082 is larger than 1920x1080"},
        {clip("portrait.mp4"), "1080x1920 is larger than 1920x1080"},
        {clip("tone.mp4"), "no video stream"},
        {"", "no file to play"},
    };
    Log::setQuiet(true);
    std::vector<std::string> warnings;
    // The hook holds a reference to the local list, so it has to be taken off before the list goes
    // out of scope.
    Log::setHook([&](std::string_view text, std::string_view, LogType type) {
        if (type == LogType::Warning) warnings.emplace_back(text);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        warnings.clear();
        player->setPath(c.path);
        EXPECT_FALSE(player->prepare());
        EXPECT_EQ(player->state(), VideoState::Failed);
        EXPECT_NE(player->error().find(c.reason), std::string::npos) << player->error();
        // One warning for each refusal; the assert also guards the index below.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
        // Playing after a failed prepare() must leave the player failed, with no picture shown.
        player->play();
        frames(3);
        EXPECT_EQ(player->state(), VideoState::Failed);
        EXPECT_FALSE(player->isPlaying());
        EXPECT_FALSE(player->isPrepared());
        EXPECT_EQ(player->framesShown(), 0u);
        // Zero also for the oversized clips, whose real size was read and stands in the error.
        EXPECT_EQ(player->width(), 0);
        EXPECT_EQ(player->texture(), nullptr) << "nothing was ever shown";
        EXPECT_EQ(image->texture(), nullptr);
    }
    Log::setHook(nullptr);
    Log::setQuiet(false);

    player->setPath(clip("bar_30.mp4"));
    player->play();
    EXPECT_EQ(player->state(), VideoState::Playing) << "a good clip after bad ones plays";
    EXPECT_TRUE(player->error().empty());
}

TEST_F(VideoTest, BrokenPicturesFailWhilePlaying) {
    // The sample clip with its picture data overwritten after the first frames: the index is intact,
    // so it opens and starts, and the decoder meets the damage later.
    const auto path = std::filesystem::path(GLIDEPATH_TEST_BINARY_DIR) / "video-test-files" / "damaged.mp4";
    std::filesystem::create_directories(path.parent_path());
    std::ifstream in(clip("bar_30.mp4"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto mdat = bytes.find("mdat");
    ASSERT_NE(mdat, std::string::npos);
    const auto moov = bytes.find("moov");
    // The first 2000 bytes stay whole so that playback can start. The loop stops 8 bytes short of
    // the name moov because the box's length field stands just before it.
    for (auto i = mdat + 2000; i + 8 < moov; ++i)
        bytes[i] = static_cast<char>(0xff);
    std::ofstream(path, std::ios::binary) << bytes;

    player->setPath(path);
    // A clip that merely ran out would end idle; with looping on, the 120 frames below cover two
    // passes and the player can leave Playing only through an error.
    player->setLooping(true);
    Log::setQuiet(true);
    player->play();
    EXPECT_EQ(player->state(), VideoState::Playing) << player->error();
    frames(120);
    Log::setQuiet(false);
    EXPECT_EQ(player->state(), VideoState::Failed);
    EXPECT_NE(player->error().find("decode error"), std::string::npos) << player->error();
    EXPECT_GE(player->framesShown(), 1u);
    EXPECT_FALSE(player->isPrepared());
}

TEST_F(VideoTest, DisablingStopsAndEnablingPlaysFromTheStart) {
    player->setPath(clip("bar_30.mp4"));
    player->setPlayOnAwake(true);
    // Switching off and on gives a fresh enable after the path and the flag are set, which is what
    // starts the clip.
    player->setEnabled(false);
    player->setEnabled(true);
    EXPECT_EQ(player->state(), VideoState::Playing) << "play on awake";
    frames(20);
    EXPECT_EQ(shownFrame(), 10);
    player->gameObject().setActive(false);
    EXPECT_EQ(player->state(), VideoState::Idle);
    EXPECT_FALSE(player->isPrepared());
    // If the clip had only been paused or had kept running, the picture after this would be 10 or
    // 12 and not 0.
    frames(5);
    player->gameObject().setActive(true);
    EXPECT_EQ(player->state(), VideoState::Playing);
    EXPECT_EQ(shownFrame(), 0);
    EXPECT_EQ(player->framesShown(), 1u);
}

TEST_F(VideoTest, ATargetImageElsewhereShowsTheFrames) {
    GameObject& other = scene.createObject("screen");
    RawImage& screen = other.addComponent<RawImage>();
    player->setTargetImage(screen);
    player->setPath(clip("bar_30.mp4"));
    player->play();
    EXPECT_EQ(screen.texture(), player->texture());
    EXPECT_EQ(image->texture(), nullptr);
    // The reference screen must not be used from here on; the checks below go through the player's
    // own texture.
    scene.destroy(other);
    frames(4);
    EXPECT_EQ(player->state(), VideoState::Playing) << "a destroyed target is simply not shown on";
    EXPECT_EQ(shownFrame(), 2);
}

} // namespace
