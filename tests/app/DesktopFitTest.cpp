#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/AssetPaths.h"
#include "app/Letterbox.h"

namespace {

using glidepath::Letterbox;

struct FitCase {
    int windowWidth, windowHeight;
    Letterbox::Viewport expected;
};

// The 540x960 frame in windows of every shape: whole, centred, as large as fits.
TEST(Letterbox, TheFrameFitsWholeAndCentred) {
    const FitCase cases[] = {
        {540, 960, {0, 0, 540, 960}},      // the default window: 1:1
        {1080, 1920, {0, 0, 1080, 1920}},  // twice as big
        {1280, 960, {370, 0, 540, 960}},   // landscape: bars left and right
        {540, 1200, {0, 120, 540, 960}},   // taller: bars above and below
        {1920, 1080, {656, 0, 608, 1080}}, // a full HD screen
        {270, 480, {0, 0, 270, 480}},      // half size
    };
    for (const FitCase& c : cases) {
        Letterbox::Viewport v = Letterbox::fit(c.windowWidth, c.windowHeight, 540, 960);
        SCOPED_TRACE(std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight));
        EXPECT_EQ(v.x, c.expected.x);
        EXPECT_EQ(v.y, c.expected.y);
        EXPECT_EQ(v.width, c.expected.width);
        EXPECT_EQ(v.height, c.expected.height);
        EXPECT_LE(v.x + v.width, c.windowWidth);
        EXPECT_LE(v.y + v.height, c.windowHeight);
    }
    EXPECT_EQ(Letterbox::fit(0, 0, 540, 960).width, 0);
}

TEST(Letterbox, WindowPixelsBecomeFramePixels) {
    Letterbox::Viewport v = Letterbox::fit(1920, 1080, 540, 960);
    // The frame's corners and middle.
    EXPECT_EQ(Letterbox::toFrame(engine::Vec2(656, 0), v, 540, 960), engine::Vec2(0, 0));
    EXPECT_EQ(Letterbox::toFrame(engine::Vec2(656 + 608, 1080), v, 540, 960), engine::Vec2(540, 960));
    engine::Vec2 middle = Letterbox::toFrame(engine::Vec2(960, 540), v, 540, 960);
    EXPECT_NEAR(middle.x, 270.0f, 0.5f);
    EXPECT_NEAR(middle.y, 480.0f, 0.5f);
    // A click on a bar lands outside the frame, where nothing takes it.
    EXPECT_LT(Letterbox::toFrame(engine::Vec2(100, 540), v, 540, 960).x, 0.0f);
}

TEST(AssetPaths, AnInstalledBinaryReadsItsShareFolderElseTheBuiltInOne) {
    namespace fs = std::filesystem;
    const fs::path prefix =
        fs::temp_directory_path() / ("glidepath-asset-paths-" + std::to_string(::getpid()));
    fs::remove_all(prefix);
    fs::create_directories(prefix / "bin");
    const fs::path builtIn = "/source/assets";
    // Without the share folder (a build tree) the built-in folder is used.
    EXPECT_EQ(glidepath::findAssetsDir(prefix / "bin" / "glidepath", builtIn), builtIn);
    EXPECT_EQ(glidepath::findAssetsDir(fs::path(), builtIn), builtIn);
    fs::create_directories(prefix / "share" / "glidepath" / "config");
    // A share folder without the configuration is not the game's.
    EXPECT_EQ(glidepath::findAssetsDir(prefix / "bin" / "glidepath", builtIn), builtIn);
    std::ofstream(prefix / "share" / "glidepath" / "config" / "game_config.json") << "{}";
    EXPECT_EQ(glidepath::findAssetsDir(prefix / "bin" / "glidepath", builtIn),
              prefix / "share" / "glidepath");
    fs::remove_all(prefix);

    EXPECT_EQ(glidepath::executablePath().filename(), "test_app");
}

} // namespace
