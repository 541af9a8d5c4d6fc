/*
 * Runs the render demo as a whole, with pictures and without any GL. The first test builds the
 * demo scene in an offscreen context and again in a window, steps it, renders, and judges the
 * captured picture by statistics and a few pixels rather than against a stored image; then it
 * presses demo keys and looks at the next picture. The second steps the same scene with no
 * renderer, so the simulation may not depend on one. Clock and random seed are reset before each
 * build.
 */
#include <cstdlib>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "app/demo/RenderDemo.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;
using glidepath::buildRenderDemo;
using glidepath::renderDemoKey;

namespace {

// Runs the demo for 1.5 s of frames at 60 fps and returns the last picture.
Image runDemo(GlTestContext& gl, Scene& scene, int frames = 90) {
    // The simulation runs for all the frames, but drawing happens once at the end; captureFrame()
    // therefore has to follow render().
    for (int i = 0; i < frames; ++i)
        scene.frame(1.0 / 60.0);
    gl.renderer->render(scene);
    return gl.renderer->captureFrame();
}

std::size_t distinctColours(const Image& image) {
    std::set<std::uint32_t> colours;
    // Red, green and blue pack into one 24-bit number; alpha is left out, so pixels differing only
    // there count as one colour.
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        colours.insert(image.rgba[i] | image.rgba[i + 1] << 8 | image.rgba[i + 2] << 16);
    return colours.size();
}

// With GLIDEPATH_RENDER_DEMO_PNG_DIR set, the pictures are also written there
// (render-demo.png from the window, render-demo-headless.png from the offscreen context).
void maybeWrite(const Image& image, const char* name) {
    if (const char* dir = std::getenv("GLIDEPATH_RENDER_DEMO_PNG_DIR")) {
        EXPECT_TRUE(image.writePng(std::filesystem::path(dir) / name));
    }
}

TEST(RenderDemoTest, DemoDrawsEveryKindOfObjectAndItsKeysToggleTheEffects) {
    for (bool offscreen : {true, false}) {
        Time::reset();
        Random::seed(1);
        Scene scene;
        GlTestContext gl(offscreen, 540, 960);
        ASSERT_TRUE(gl.ok());
        buildRenderDemo(scene);
        Image picture = runDemo(gl, scene);
        maybeWrite(picture, offscreen ? "render-demo-headless.png" : "render-demo.png");

        const FrameStats& stats = gl.renderer->stats();
        EXPECT_EQ(stats.cameras, 2);
        EXPECT_GT(stats.drawCalls, 20);
        EXPECT_GT(distinctColours(picture), 500u) << "a lit, fogged landscape is not flat colour";
        for (ParticleSystem* ps : scene.findObjectsOfType<ParticleSystem>())
            EXPECT_GT(ps->particleCount(), 0u);

        // The monitor in the top-right corner shows the second camera, not the sky behind it.
        Camera* main = Camera::main(scene);
        ASSERT_NE(main, nullptr);
        Vec3 monitor = main->worldToScreenPoint(scene.find("Monitor")->transform().position());
        Vec4 onMonitor = picture.pixel(int(monitor.x), int(monitor.y));
        // In a 540 by 960 picture these bounds are the middle lines, so x above 270 and y below
        // 480 mean the upper right quarter, with y counted down from the top.
        EXPECT_GT(monitor.x, 270);
        EXPECT_LT(monitor.y, 480);
        EXPECT_FALSE(near(onMonitor, main->backgroundColour, 0.05f)) << show(onMonitor);

        ASSERT_TRUE(renderDemoKey(scene, "S"));
        ASSERT_TRUE(renderDemoKey(scene, "B"));
        Image grey = runDemo(gl, scene, 1);
        // A difference of 1 between channels is allowed for rounding to 8 bits.
        bool allGrey = true;
        for (std::size_t i = 0; i + 3 < grey.rgba.size() && allGrey; i += 4)
            allGrey = std::abs(grey.rgba[i] - grey.rgba[i + 1]) <= 1 &&
                      std::abs(grey.rgba[i + 1] - grey.rgba[i + 2]) <= 1;
        EXPECT_TRUE(allGrey);
        // A key the demo does not use is reported back as false.
        EXPECT_FALSE(renderDemoKey(scene, "Q"));
    }
}

TEST(RenderDemoTest, DemoSimulatesWithoutAnyGlContext) {
    Time::reset();
    Random::seed(1);
    Scene scene;
    buildRenderDemo(scene);
    for (int i = 0; i < 120; ++i)
        scene.frame(1.0 / 60.0);
    std::size_t particles = 0;
    for (ParticleSystem* ps : scene.findObjectsOfType<ParticleSystem>())
        particles += ps->particleCount();
    EXPECT_GT(particles, 50u);
    EXPECT_GT(scene.find("Flyer")->getComponent<TrailRenderer>()->positionCount(), 10u);
}

} // namespace
