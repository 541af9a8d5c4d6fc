/*
 * Draws a playing clip through a camera and a canvas and checks the pixels of the captured frame,
 * so the whole way from decoded picture to window is covered. The player hands its pictures to the
 * raw image on its own object, stepping the scene moves the clip on, and each render must then
 * show the newest one.
 */
#include "../render/GlTestContext.h"
#include "VideoFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// The player fills a window of the clip's own size, so each clip pixel is one window pixel.
TEST(VideoRenderGl, EachNewPictureReachesTheRenderedFrame) {
    // The clock is global, so time left by an earlier test is cleared first.
    Time::reset();
    GlTestContext gl(true, 320, 240);
    ASSERT_TRUE(gl.ok());
    Scene scene;
    scene.start();
    GameObject& cam = scene.createObject("camera");
    cam.setTag(Camera::kMainCameraTag);
    cam.addComponent<Camera>().backgroundColour = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    GameObject& root = scene.createObject("Canvas");
    root.addComponent<Canvas>();
    root.addComponent<CanvasScaler>();
    UiSystem::of(scene);
    GameObject& screen = scene.createObject("screen", &root);
    // Anchors at opposite corners with no extra size stretch the image over the whole canvas.
    RectTransform::of(screen).setAnchors(Vec2(0.0f), Vec2(1.0f));
    RectTransform::of(screen).setSizeDelta(Vec2(0.0f));
    screen.addComponent<RawImage>();
    VideoPlayer& player = screen.addComponent<VideoPlayer>();
    player.setPlayOnAwake(false);
    player.setPath(videotest::clip("bar_30.mp4"));
    player.play();
    ASSERT_EQ(player.state(), VideoState::Playing) << player.error();

    struct Sample {
        int frames; // game frames run before drawing
        int barLeft;
    };
    // The steps add up to 0, 20 and 30 game frames, which are pictures 0, 10 and 15; at 8 pixels a
    // picture the bar starts at 0, 80 and 120.
    for (Sample s : {Sample{0, 0}, Sample{20, 80}, Sample{10, 120}}) {
        for (int i = 0; i < s.frames; ++i)
            scene.frame(videotest::kFrame);
        gl.renderer->render(scene);
        Image frame = gl.renderer->captureFrame();
        ASSERT_EQ(frame.width, 320);
        const Vec4 bar = frame.pixel(s.barLeft + 16, 120);
        // Half a window away from the bar, so at 160, 240 and 280.
        const Vec4 field = frame.pixel((s.barLeft + 160) % 320, 120);
        EXPECT_TRUE(videotest::near(bar, videotest::kBar)) << s.barLeft << ": " << videotest::show(bar);
        EXPECT_TRUE(videotest::near(field, videotest::kBackground))
            << s.barLeft << ": " << videotest::show(field);
    }
}

} // namespace
