/*
 * Checks how canvases turn into draw calls, and then into pixels. The first tests hand the
 * renderer a painter that only records, so batch order, textures and vertices can be examined
 * without a graphics context. The last one renders a small frame through OpenGL and samples its
 * pixels. In each test UiSystem::of must be called for the scene before UI is painted, as the
 * renderer is reached through the scene.
 */
#include <gtest/gtest.h>

#include "../render/GlTestContext.h"
#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Keeps what the renderer would be asked to draw.
struct RecordingPainter : OverlayPainter {
    struct Call {
        OverlaySpace space;
        // Not owned and only compared or read while the texture's owner is still around.
        const Texture* texture;
        std::vector<DynamicVertex> vertices;
        std::vector<std::uint32_t> indices;
    };
    // In the order the renderer made them, which is the painting order.
    std::vector<Call> calls;
    void drawTriangles(OverlaySpace space, const Texture* texture, std::span<const DynamicVertex> vertices,
                       std::span<const std::uint32_t> indices) override {
        // The contents of the spans are copied, so a recorded call stays readable even if the
        // renderer reuses its buffers for the next batch.
        calls.push_back(
            {space, texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}});
    }
};

TEST_F(UiTest, UiRendererPaintsEachBatchWithItsOwnVertices) {
    // Comes before the service lookup, whose result is dereferenced straight away.
    UiSystem::of(scene);
    UiRenderer& renderer = *scene.service<UiRenderer>();
    const auto& overlays = RenderSettings::of(scene).overlays();
    // Being registered twice would paint the whole UI twice in a frame.
    ASSERT_EQ(std::count(overlays.begin(), overlays.end(), &renderer), 1);

    image(canvas->gameObject(), "back", Vec2(0.0f), Vec2(400.0f));
    // The icon's texture differs from the white one on either side, so the three images cannot
    // share a batch: white, coin, white. Joining the two white ones would break the sibling order.
    image(canvas->gameObject(), "coin", Vec2(0.0f), Vec2(200.0f)).setIcon(Icon::Coin, 32);
    image(canvas->gameObject(), "front", Vec2(300.0f), Vec2(100.0f));
    // Created last but expected first, so its place in the calls comes from being in world space
    // and not from creation order.
    GameObject& w = scene.createObject("world");
    Canvas& world = w.addComponent<Canvas>();
    world.setRenderMode(Canvas::RenderMode::WorldSpace);
    RectTransform::of(w).setSizeDelta(Vec2(2.0f));
    w.addComponent<UiImage>();

    RecordingPainter painter;
    renderer.paintOverlay(painter);
    ASSERT_EQ(painter.calls.size(), 4u); // the world canvas first, then back, coin, front
    EXPECT_EQ(painter.calls[0].space, OverlaySpace::World);
    EXPECT_EQ(painter.calls[1].space, OverlaySpace::Screen);
    EXPECT_EQ(painter.calls[1].texture, whiteUiTexture().get());
    EXPECT_EQ(painter.calls[2].texture, IconLibrary::get(Icon::Coin, 32).get());
    EXPECT_EQ(painter.calls[3].texture, whiteUiTexture().get());
    // Each batch carries one quad, with indices counted from its own first vertex. Indices into a
    // buffer shared by all batches would go past 3 and fail here.
    for (const auto& call : painter.calls) {
        ASSERT_EQ(call.vertices.size(), 4u);
        ASSERT_EQ(call.indices.size(), 6u);
        for (std::uint32_t i : call.indices)
            EXPECT_LT(i, call.vertices.size());
    }
    // The front square: 100 units = 50 pixels, centred 150 pixels right of and above the centre.
    EXPECT_NEAR(painter.calls[3].vertices[0].position.x, 270.0f + 150.0f - 25.0f, 1e-3f);
    // Vertex 0 is the bottom left corner, at (395, 355), because window y grows downwards.
    EXPECT_NEAR(painter.calls[3].vertices[0].position.y, 480.0f - 150.0f + 25.0f, 1e-3f);
}

TEST_F(UiTest, DesaturatedBatchesArePaintedGrey) {
    UiSystem::of(scene);
    UiImage& coin = image(canvas->gameObject(), "coin", Vec2(0.0f), Vec2(200.0f));
    coin.setIcon(Icon::Coin, 32);
    // Unequal channels on purpose: a white tint would look grey whether or not desaturation
    // reached the vertex colour.
    coin.setColor(Color(1.0f, 0.5f, 0.5f, 1.0f));
    coin.setDesaturation(1.0f);
    RecordingPainter painter;
    scene.service<UiRenderer>()->paintOverlay(painter);
    ASSERT_EQ(painter.calls.size(), 1u);
    const auto& call = painter.calls[0];
    Vec4 c = call.vertices[0].colour;
    EXPECT_FLOAT_EQ(c.r, c.g);
    EXPECT_FLOAT_EQ(c.g, c.b);
    ASSERT_NE(call.texture, nullptr);
    // The grey picture is a separate texture, so other images using the same icon keep their
    // colours.
    EXPECT_NE(call.texture, IconLibrary::get(Icon::Coin, 32).get());
    Vec4 texel = call.texture->image().pixel(16, 2); // the gold rim, now grey
    // Red and blue lie far apart in gold, so finding them within one 8-bit step shows that the
    // texels were converted as well as the tint.
    EXPECT_NEAR(texel.r, texel.b, 1.0f / 255.0f);
    EXPECT_EQ(call.texture->image().pixel(0, 0).a, 0.0f);

    // A second paint must reuse the same grey texture; making one per paint would repeat the
    // conversion every frame.
    RecordingPainter again;
    scene.service<UiRenderer>()->paintOverlay(again);
    EXPECT_EQ(again.calls[0].texture, call.texture); // made once
}

TEST(UiRendererGl, TheCanvasReachesTheRenderedFrame) {
    Time::reset();
    // Declared before the scene, so the scene and what it holds are destroyed while the context
    // still exists.
    GlTestContext gl(true, 64, 96);
    ASSERT_TRUE(gl.ok());
    Scene scene;
    scene.start();
    GameObject& cam = scene.createObject("camera");
    cam.setTag(Camera::kMainCameraTag);
    // An opaque black background makes the blended result easy to predict: white at half alpha
    // over it gives 0.5 in each channel.
    cam.addComponent<Camera>().backgroundColour = Vec4(0.0f, 0.0f, 0.0f, 1.0f);

    GameObject& root = scene.createObject("Canvas");
    root.addComponent<Canvas>();
    root.addComponent<CanvasScaler>();
    UiSystem::of(scene);
    // A red left half, and a white square in the top-right corner at half opacity.
    GameObject& left = scene.createObject("left", &root);
    // Anchors are fractions of the parent, and with a zero size delta the rectangle is exactly the
    // span between them: columns 0 to 32 of 64, over the full height. The result does not depend
    // on the scaler's factor.
    RectTransform::of(left).setAnchors(Vec2(0.0f), Vec2(0.5f, 1.0f));
    RectTransform::of(left).setSizeDelta(Vec2(0.0f));
    left.addComponent<UiImage>().setColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    GameObject& corner = scene.createObject("corner", &root);
    // Covers the last quarter in both directions: columns 48 to 64 and the top 24 of 96 rows.
    RectTransform::of(corner).setAnchors(Vec2(0.75f), Vec2(1.0f));
    RectTransform::of(corner).setSizeDelta(Vec2(0.0f));
    corner.addComponent<UiImage>();
    corner.addComponent<CanvasGroup>().setAlpha(0.5f);

    // The scene runs one frame before rendering, as it would in a running program.
    scene.frame(0.02);
    gl.renderer->render(scene);
    Image frame = gl.renderer->captureFrame();
    ASSERT_EQ(frame.width, 64);
    EXPECT_TRUE(near(frame.pixel(10, 50), Vec4(1, 0, 0, 1))) << show(frame.pixel(10, 50));
    // Right of the red half and below the white corner, so only the background may show. Row 3 in
    // the next check lies inside the corner because captured rows count from the top.
    EXPECT_TRUE(near(frame.pixel(50, 50), Vec4(0, 0, 0, 1))) << show(frame.pixel(50, 50));
    EXPECT_TRUE(near(frame.pixel(60, 3), Vec4(0.5f, 0.5f, 0.5f, 1), 6.0f / 255.0f))
        << show(frame.pixel(60, 3));
}

} // namespace
