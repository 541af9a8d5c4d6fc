/*
 * Checks the CPU side of pictures and text, with no GL context made: images go out to PNG and come
 * back through Texture, painted textures run their paint function late, and labels are laid out
 * into a RenderQueue whose vertices are measured. The label tests share a fixture holding a scene
 * and one label. Each sets the text or anchor, then calls layout() or extent(), which must reflect
 * the fields as they stand at that call.
 */
#include <cstdint>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Font.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

TEST(ImageTest, PngRoundTripKeepsEveryPixelAndBadFilesGiveNothing) {
    Image image(3, 2);
    image.setPixel(0, 0, Vec4(1, 0, 0, 1));
    image.setPixel(2, 1, Vec4(0, 0.5f, 1, 0.25f));
    auto path = std::filesystem::path(GLIDEPATH_TEST_BINARY_DIR) / "render-image-test.png";
    ASSERT_TRUE(image.writePng(path));
    auto texture = Texture::fromFile(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->image().rgba, image.rgba) << "rows stay top first";
    std::filesystem::remove(path);
    EXPECT_EQ(Texture::fromFile(path), nullptr);
    EXPECT_FALSE(Image().writePng(path));
}

// Pixels painted on first read, once, whichever way they are first reached.
TEST(ImageTest, PaintedTexturesPaintOnceWhenFirstRead) {
    enum class First { Image, Edit, Replace };
    for (First first : {First::Image, First::Edit, First::Replace}) {
        SCOPED_TRACE(int(first));
        int paints = 0;
        auto texture = Texture::painted(3, 2, [&paints] {
            ++paints;
            Image image(3, 2);
            image.setPixel(2, 1, Vec4(1, 0, 0, 1));
            return image;
        });
        EXPECT_EQ(texture->width(), 3);
        EXPECT_EQ(texture->height(), 2);
        EXPECT_EQ(paints, 0) << "nothing is painted until the pixels are read";
        // The version is taken before the first read because painting late is not an edit: reading
        // the pixels has to leave it unchanged.
        const std::uint64_t version = texture->version();
        switch (first) {
        case First::Image:
            EXPECT_EQ(texture->image().pixel(2, 1), Vec4(1, 0, 0, 1));
            EXPECT_EQ(texture->version(), version);
            break;
        case First::Edit:
            texture->editPixels([](std::vector<std::uint8_t>& rgba) { rgba[0] = 255; });
            // Byte 0 is the red channel of pixel (0, 0), so the painted red at (2, 1) survives if
            // the painting ran before the edit.
            EXPECT_EQ(texture->image().pixel(2, 1), Vec4(1, 0, 0, 1)) << "edited over the painted pixels";
            EXPECT_EQ(texture->image().rgba[0], 255);
            break;
        case First::Replace:
            texture->setImage(Image(1, 1));
            EXPECT_EQ(texture->image().width, 1);
            break;
        }
        texture->image();
        // Replacing the image before any read leaves nothing to paint, so the function must not
        // have run at all; the other two paths run it once, however many reads follow.
        EXPECT_EQ(paints, first == First::Replace ? 0 : 1);
    }
}

TEST(ImageTest, CheckerAlternatesCells) {
    auto t = Texture::checker(8, 2, Vec4(1), Vec4(0, 0, 0, 1));
    EXPECT_EQ(t->image().pixel(0, 0), Vec4(1));
    // Two cells across 8 pixels are 4 pixels each: (4, 0) is one cell over and changes colour, (4,
    // 4) is one over and one down and changes back.
    EXPECT_EQ(t->image().pixel(4, 0), Vec4(0, 0, 0, 1));
    EXPECT_EQ(t->image().pixel(4, 4), Vec4(1));
}

// Lays a label out through a render queue and returns the bounds of its glyph quads in local space.
class TextLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        ASSERT_NE(Font::defaultFont(), nullptr) << "DejaVu Sans is installed with fonts-dejavu-core";
        label = &scene.createObject("label").addComponent<TextLabel3D>();
        label->size = 2.0f;
    }
    struct Bounds {
        // Start inverted, so the first vertex replaces both; with no vertices they stay inverted
        // and only quads means anything.
        Vec2 min{1e9f}, max{-1e9f};
        std::size_t quads = 0;
    };
    Bounds layout() {
        RenderQueue queue{CameraView{}};
        label->collect(queue);
        Bounds b;
        for (const DynamicVertex& v : queue.vertices()) {
            b.min = glm::min(b.min, Vec2(v.position));
            b.max = glm::max(b.max, Vec2(v.position));
        }
        b.quads = queue.vertices().size() / 4;
        return b;
    }
    Scene scene;
    TextLabel3D* label = nullptr;
};

TEST_F(TextLabelTest, AnchorsPlaceTheTextAroundTheOrigin) {
    label->text = "24 m";
    label->textAnchor = TextAnchor::MiddleCenter;
    Bounds centred = layout();
    EXPECT_EQ(centred.quads, 3u) << "one quad per visible character";
    EXPECT_NEAR(centred.min.x, -centred.max.x, 0.2f);
    EXPECT_LT(centred.max.y, 1.0f + 1e-3f);
    EXPECT_GT(centred.min.y, -1.0f - 1e-3f);

    label->textAnchor = TextAnchor::LowerLeft;
    Bounds lowerLeft = layout();
    EXPECT_GE(lowerLeft.min.x, -0.05f);
    EXPECT_GE(lowerLeft.min.y, -1e-3f);

    label->textAnchor = TextAnchor::UpperRight;
    Bounds upperRight = layout();
    EXPECT_LE(upperRight.max.x, 1e-3f);
    EXPECT_LE(upperRight.max.y, 1e-3f);
}

TEST_F(TextLabelTest, ExtentGrowsWithTextAndLines) {
    label->text = "8";
    Vec2 one = label->extent();
    label->text = "88";
    Vec2 two = label->extent();
    EXPECT_NEAR(two.x, 2.0f * one.x, 1e-4f);
    EXPECT_FLOAT_EQ(two.y, 2.0f);
    label->text = "88\n8";
    // Two lines at size 2 give a height of 4, while the width is that of the longest line, not the
    // last one.
    EXPECT_FLOAT_EQ(label->extent().y, 4.0f);
    EXPECT_NEAR(label->extent().x, two.x, 1e-4f);
    label->text = "";
    EXPECT_EQ(layout().quads, 0u);
}

} // namespace
