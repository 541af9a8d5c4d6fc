/*
 * Checks the generated icon textures and the signed distance functions. The icon tests fetch
 * textures from IconLibrary and judge them by their pixels: how much is covered, how soft the
 * edges are, whether two icons differ and whether the cache returns the same texture. The distance
 * tests compare sdf results with values worked out by hand from simple geometry.
 */
#include <gtest/gtest.h>

#include "engine/ui/IconLibrary.h"
#include "engine/ui/SignedDistance.h"

using namespace engine;

namespace {

// Summary of a texture's alpha channel. Pixels with alpha 0 are counted in neither integer, so
// opaque and partial need not add up to the pixel count.
struct Stats {
    float coverage = 0.0f; // mean alpha
    int opaque = 0, partial = 0;
};

std::uint8_t alphaAt(const Texture& t, int x, int y) {
    // Pixels are stored row by row with four bytes each, alpha last. In a texture 64 wide, (3, 2)
    // gives (2 * 64 + 3) * 4 + 3 = 527. The coordinates are not checked and must lie inside the
    // texture.
    return t.image().rgba[(std::size_t(y) * std::size_t(t.width()) + std::size_t(x)) * 4 + 3];
}

Stats statsOf(const Texture& t) {
    Stats s;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            std::uint8_t a = alphaAt(t, x, y);
            s.coverage += float(a) / 255.0f;
            if (a == 255)
                ++s.opaque;
            else if (a > 0)
                ++s.partial;
        }
    // Turns the sum into a mean between 0 and 1. The texture must have at least one pixel, or this
    // divides zero by zero.
    s.coverage /= float(t.width() * t.height());
    return s;
}

TEST(IconLibrary, EveryIconIsASolidShapeWithSoftEdgesInsideAClearBorder) {
    for (Icon icon : kAllIcons) {
        auto b = IconLibrary::get(icon, 64);
        // The size checks are ASSERTs because the corner at (63, 63) is read further down; with a
        // smaller texture that read would go astray.
        ASSERT_EQ(b->width(), 64);
        ASSERT_EQ(b->height(), 64);
        Stats s = statsOf(*b);
        EXPECT_GT(s.coverage, 0.12f) << IconLibrary::name(icon);
        EXPECT_LT(s.coverage, 0.85f) << IconLibrary::name(icon);
        // Integer division: 4096 / 20 is 204, so about five percent of the pixels must be fully
        // opaque.
        EXPECT_GT(s.opaque, 64 * 64 / 20) << IconLibrary::name(icon);
        // Anti-aliasing: an edge band of partly covered pixels, thin compared with the shape.
        EXPECT_GT(s.partial, 40) << IconLibrary::name(icon);
        EXPECT_LT(s.partial, s.opaque) << IconLibrary::name(icon);
        EXPECT_EQ(alphaAt(*b, 0, 0), 0) << IconLibrary::name(icon);
        EXPECT_EQ(alphaAt(*b, 63, 63), 0) << IconLibrary::name(icon);
    }
}

TEST(IconLibrary, ShapesKeepTheirCoverageAtEverySize) {
    for (Icon icon : kAllIcons) {
        float small = statsOf(*IconLibrary::get(icon, 48)).coverage;
        float large = statsOf(*IconLibrary::get(icon, 192)).coverage;
        // Coverage is a fraction of the area, so the two sizes compare directly although one has
        // 16 times the pixels. The tolerance leaves room for the coarser edges of the small one.
        EXPECT_NEAR(small, large, 0.02f) << IconLibrary::name(icon);
    }
}

TEST(IconLibrary, IconsAreDistinctCachedAndDeterministic) {
    // Starting j at i + 1 compares each pair once and never an icon with itself.
    for (std::size_t i = 0; i < kAllIcons.size(); ++i)
        for (std::size_t j = i + 1; j < kAllIcons.size(); ++j)
            EXPECT_NE(IconLibrary::get(kAllIcons[i], 32)->image().rgba,
                      IconLibrary::get(kAllIcons[j], 32)->image().rgba)
                << IconLibrary::name(kAllIcons[i]) << " vs " << IconLibrary::name(kAllIcons[j]);
    auto first = IconLibrary::get(Icon::Gear, 40);
    // Compares the returned pointers, not the pixels: the second request must yield the very same
    // texture.
    EXPECT_EQ(IconLibrary::get(Icon::Gear, 40), first);
    IconLibrary::clearCache();
    auto again = IconLibrary::get(Icon::Gear, 40);
    EXPECT_NE(again, first);
    // first is read after the cache was cleared, so the pointer a caller holds must keep its
    // texture alive. A redrawn icon is a new texture with identical bytes.
    EXPECT_EQ(again->image().rgba, first->image().rgba);
}

TEST(IconLibrary, ColouredIconsCarryTheirColours) {
    auto coin = IconLibrary::get(Icon::Coin, 64);
    Vec4 rim = coin->image().pixel(32, 3); // the outer ring, near the top
    EXPECT_GT(rim.r, rim.b + 0.4f);        // gold: much more red than blue
    Vec4 play = IconLibrary::get(Icon::Play, 64)->image().pixel(30, 32);
    // Exact equality includes alpha: the sample has to be fully covered and pure white, not an
    // edge pixel.
    EXPECT_EQ(play, Vec4(1.0f));
}

// The distance is computed while the table of cases is built, so the test body merely compares two
// numbers.
struct DistanceCase {
    const char* name;
    float distance;
    float expected;
};

class DistanceTest : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(DistanceTest, PrimitivesMeasureSignedDistance) {
    EXPECT_NEAR(GetParam().distance, GetParam().expected, 1e-5f) << GetParam().name;
}

// A square of side 2 around the origin, its corners listed in order along the outline without
// repeating the first.
const Vec2 kSquare[4] = {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)};
// The rounded corner measures from the inner corner (0.5, 0.5): the offset (1.5, 1.5) has length
// 1.5 * sqrt(2), less the radius 0.5. A point on the arc's ring is half the 0.2 thickness deep,
// hence -0.1. Past the end, the nearest tip is a quarter turn away on the unit ring, so sqrt(2)
// less 0.1. Test names may not contain spaces, so the cases are numbered and the readable name
// goes into the failure message.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DistanceTest,
    ::testing::Values(
        DistanceCase{"circle outside", sdf::circle(Vec2(3, 0), Vec2(0), 1), 2.0f},
        DistanceCase{"circle inside", sdf::circle(Vec2(0.5f, 0), Vec2(0), 1), -0.5f},
        DistanceCase{"box side", sdf::roundedBox(Vec2(2, 0), Vec2(0), Vec2(1), 0), 1.0f},
        DistanceCase{"box corner", sdf::roundedBox(Vec2(2, 2), Vec2(0), Vec2(1), 0), std::sqrt(2.0f)},
        DistanceCase{"rounded corner", sdf::roundedBox(Vec2(2, 2), Vec2(0), Vec2(1), 0.5f),
                     std::sqrt(2.0f) * 1.5f - 0.5f},
        DistanceCase{"capsule", sdf::segment(Vec2(0, 1), Vec2(-1, 0), Vec2(1, 0), 0.25f), 0.75f},
        DistanceCase{"polygon inside", sdf::polygon(Vec2(0.5f, 0), kSquare), -0.5f},
        DistanceCase{"polygon outside", sdf::polygon(Vec2(0, 3), kSquare), 2.0f},
        DistanceCase{"arc on its ring", sdf::arc(Vec2(0, 1), Vec2(0), 1, 0.2f, 90, 45), -0.1f},
        DistanceCase{"arc past its end", sdf::arc(Vec2(0, -1), Vec2(0), 1, 0.2f, 90, 90),
                     std::sqrt(2.0f) - 0.1f}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
