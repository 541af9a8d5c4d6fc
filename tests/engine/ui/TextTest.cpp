/*
 * Pins down font, markup and layout behaviour from the bottom up: glyphs and their atlas first,
 * then measuring, wrapping, alignment and best fit, and last a label drawn through a canvas.
 * Expected widths come from TextLayout::measure with the same settings as the layout under test,
 * so few assertions depend on absolute font metrics. Layout tests build their settings afresh and
 * change one field at a time. Layout coordinates have their origin at the bottom left of the box
 * with y growing upwards, while the final label test reads window pixels, where y grows downwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Sets only the faces and the size, so the tests also lean on the TextSettings defaults: wrapping
// and rich text are on until a test turns them off.
TextSettings settings(float size = 40.0f) {
    TextSettings s;
    s.regular = UiFont::defaultRegular();
    s.bold = UiFont::defaultBold();
    s.fontSize = size;
    return s;
}

TEST(UiFont, DefaultFacesLoadAndRasteriseGlyphs) {
    ASSERT_NE(UiFont::defaultRegular(), nullptr);
    ASSERT_NE(UiFont::defaultBold(), nullptr);
    EXPECT_EQ(UiFont::defaultRegular()->familyName(), "DejaVu Sans");
    // The size bounds are loose on purpose: they show that a real glyph came back at 32 pixels
    // without tying the test to exact metrics.
    const Glyph& g = UiFont::defaultRegular()->glyph(U'A', 32);
    EXPECT_GT(g.size.x, 10.0f);
    EXPECT_GT(g.advance, g.size.x * 0.8f);
    // A missing file is reported as a null font, which callers have to check before use.
    EXPECT_EQ(UiFont::load("/nonexistent/font.ttf"), nullptr);
}

// The alpha of the atlas texture under a glyph, row by row.
std::vector<std::uint8_t> coverageUnder(const Glyph& g, const Image& atlas) {
    std::vector<std::uint8_t> out;
    // The uv is a fraction of the atlas, so multiplying by the atlas size gives the texel column.
    // Rounding matters because the product may land just below the whole number, and truncation
    // would then start one texel early.
    const int x0 = int(std::lround(g.uv.position.x * float(atlas.width)));
    const int y0 = int(std::lround(g.uv.position.y * float(atlas.height)));
    for (int y = 0; y < int(g.size.y); ++y)
        for (int x = 0; x < int(g.size.x); ++x)
            out.push_back(
                atlas.rgba[(std::size_t(y0 + y) * std::size_t(atlas.width) + std::size_t(x0 + x)) * 4 + 3]);
    return out;
}

// Follows one small glyph through an atlas growth. Its ink is saved before the growth and compared
// with the ink found through its new uv afterwards, so both the moved pixels and the recomputed uv
// must be right.
TEST(UiFont, TheAtlasTextureFollowsNewGlyphsAndGrowth) {
    auto font = UiFont::load(UiFont::kDefaultPath);
    ASSERT_NE(font, nullptr);
    // Held by value, so the glyph calls that follow cannot change the uv that the first coverage
    // is read with.
    const Glyph first = font->glyph(U'A', 32);
    const UiTexture texture = font->texture();
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->width(), font->atlasWidth());
    ASSERT_EQ(texture->height(), font->atlasHeight());
    const std::vector<std::uint8_t> before = coverageUnder(first, texture->image());
    // An empty result would make the max_element dereference below undefined, so the test stops
    // here.
    ASSERT_FALSE(before.empty());
    EXPECT_GT(*std::max_element(before.begin(), before.end()), 200) << "the glyph's ink is in alpha";
    EXPECT_EQ(texture->image().pixel(0, 0), Vec4(1, 1, 1, 0)) << "white, transparent where nothing is";

    // Large glyphs until the atlas has doubled at least once.
    const int startHeight = font->atlasHeight();
    // The loop ends as soon as the atlas grows or the characters run out. The assertion after it
    // tells the two apart, since without growth the rest of the test would prove nothing.
    for (char32_t c = U'A'; c <= U'z' && font->atlasHeight() == startHeight; ++c)
        font->glyph(c, 140);
    ASSERT_GT(font->atlasHeight(), startHeight);
    // The glyph is asked for again because a uv is relative to the atlas height: the same row is a
    // smaller fraction of a taller atlas.
    const Glyph moved = font->glyph(U'A', 32);
    // texture() is called before the old handle is read again, so the height and ink below are
    // compared after the font has had its chance to update them.
    EXPECT_EQ(font->texture(), texture) << "the same texture, brought up to date";
    EXPECT_EQ(texture->height(), font->atlasHeight());
    EXPECT_EQ(coverageUnder(moved, texture->image()), before) << "the glyph's uv follows the taller atlas";
    // Unless the growth loop ran all the way to z, this glyph is new to the atlas and its ink must
    // still arrive in a texture that was already handed out.
    const Glyph& late = font->glyph(U'z', 140);
    const std::vector<std::uint8_t> lateInk = coverageUnder(late, font->texture()->image());
    EXPECT_GT(*std::max_element(lateInk.begin(), lateInk.end()), 200)
        << "glyphs added after the first draw reach it";
}

// Measures each prefix of the text in turn, from "L" to the whole string, and compares it with the
// one before.
TEST(TextLayout, MeasuredWidthGrowsWithEveryCharacterAndWithSize) {
    const std::string text = "Level 12 complete!";
    float previous = 0.0f;
    for (std::size_t n = 1; n <= text.size(); ++n) {
        float w = TextLayout::measure(text.substr(0, n), settings()).x;
        // A prefix ending in a space may measure the same as the one without it, so only
        // non-decrease is required there. The next visible character must then make the text
        // strictly wider.
        if (text[n - 1] == ' ')
            EXPECT_GE(w, previous) << n;
        else
            EXPECT_GT(w, previous) << n;
        previous = w;
    }
    EXPECT_GT(TextLayout::measure(text, settings(48.0f)).x, TextLayout::measure(text, settings(40.0f)).x);
    // The same text at twice the size is about twice as wide.
    EXPECT_NEAR(TextLayout::measure(text, settings(80.0f)).x / TextLayout::measure(text, settings(40.0f)).x,
                2.0f, 0.08f);
}

TEST(TextLayout, WrapsAtTheLastSpaceThatFits) {
    TextSettings s = settings();
    float twoWords = TextLayout::measure("alpha beta", s).x;
    // One unit of slack keeps "alpha beta" on the first line despite rounding, while " gamma" is
    // far too wide to join it.
    LaidOutText t = TextLayout::layout("alpha beta gamma", s, Vec2(twoWords + 1.0f, 500.0f));
    ASSERT_EQ(t.lines.size(), 2u);
    // The width equals that of "alpha beta" alone, so the space at the break does not count
    // towards the line.
    EXPECT_NEAR(t.lines[0].width, twoWords, 1e-3f);
    EXPECT_NEAR(t.lines[1].width, TextLayout::measure("gamma", s).x, 1e-3f);
    // With y growing upwards, a later line has the smaller baseline.
    EXPECT_LT(t.lines[1].baseline, t.lines[0].baseline);
    // 5 + 4 + 5 letters make 14 glyphs.
    EXPECT_EQ(t.glyphs.size(), 14u); // spaces draw nothing

    // One pixel narrower and "beta" moves down too.
    EXPECT_EQ(TextLayout::layout("alpha beta gamma", s, Vec2(twoWords - 1.0f, 500.0f)).lines.size(), 3u);
    // Without wrapping it stays on one line, wider than the box.
    s.wrap = false;
    // The box is narrower than the text here too, so a single line can only come from wrapping
    // being off.
    LaidOutText one = TextLayout::layout("alpha beta gamma", s, Vec2(twoWords, 500.0f));
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_GT(one.lines[0].width, twoWords);
}

// Lays out the same text in the same box greedily and then balanced, so the greedy result serves
// as the yardstick for the line count and for how uneven the lines may be.
TEST(TextLayout, BalancedWrappingEvensTheLinesWithoutAddingOne) {
    TextSettings s = settings();
    const std::string text = "By tapping \"Accept\" you agree to them";
    // Wide enough for all but the last word: plain wrapping leaves "them" alone.
    Vec2 box(TextLayout::measure("By tapping \"Accept\" you agree to", s).x + 1.0f, 500.0f);
    LaidOutText greedy = TextLayout::layout(text, s, box);
    ASSERT_EQ(greedy.lines.size(), 2u);
    EXPECT_NEAR(greedy.lines[1].width, TextLayout::measure("them", s).x, 1e-3f);

    s.balanced = true;
    LaidOutText even = TextLayout::layout(text, s, box);
    ASSERT_EQ(even.lines.size(), 2u);
    // The two widths may differ by at most 40% of the greedy first line. The greedy layout, with
    // one short word below a nearly full line, would not pass.
    EXPECT_LT(std::abs(even.lines[0].width - even.lines[1].width), greedy.lines[0].width * 0.4f);
    // The second line holds at least "agree to them", so the break has moved back by two words or
    // more.
    EXPECT_GT(even.lines[1].width, TextLayout::measure("agree to them", s).x - 1e-3f);
    for (const TextLine& line : even.lines)
        EXPECT_LE(line.width, box.x);
    // Centred lines stay centred in the label's own box.
    s.alignment = TextAnchor::MiddleCenter;
    // Balancing wraps to less than the full width, but the left edge must still be computed from
    // box.x. Centring in the narrower wrap width would shift the text left.
    LaidOutText centred = TextLayout::layout(text, s, box);
    EXPECT_NEAR(centred.lines[0].left, (box.x - centred.lines[0].width) * 0.5f, 1e-3f);
    // One line stays one line.
    EXPECT_EQ(TextLayout::layout("them", s, box).lines.size(), 1u);
}

TEST(TextLayout, LongWordsBreakBetweenCharactersAndNewlinesAlwaysBreak) {
    TextSettings s = settings();
    float three = TextLayout::measure("WWW", s).x;
    // Three letters fit on a line, so ten break as 3 + 3 + 3 + 1, which is four lines.
    LaidOutText t = TextLayout::layout("WWWWWWWWWW", s, Vec2(three + 0.5f, 500.0f));
    ASSERT_EQ(t.lines.size(), 4u);
    for (const TextLine& line : t.lines)
        EXPECT_LE(line.width, three + 0.5f);

    // Two newlines in a row leave an empty line between "a" and "b". It is kept as a line of width
    // 0 rather than dropped.
    LaidOutText n = TextLayout::layout("a\n\nb", s, Vec2(1000.0f, 500.0f));
    ASSERT_EQ(n.lines.size(), 3u);
    EXPECT_EQ(n.lines[1].width, 0.0f);
}

TEST(TextLayout, NineAlignmentsPlaceTheBlockInTheBox) {
    const Vec2 box(600.0f, 300.0f);
    for (int a = 0; a < 9; ++a) {
        TextSettings s = settings();
        // The cast relies on the enumerators running row by row from the top left: a % 3 is the
        // column and a / 3 the row. For a = 5 that is column 2, row 1, the middle right, so the
        // line starts at 600 minus its width.
        s.alignment = TextAnchor(a);
        LaidOutText t = TextLayout::layout("Play", s, box);
        ASSERT_EQ(t.lines.size(), 1u);
        const TextLine& line = t.lines[0];
        float expectedLeft = (a % 3 == 0)   ? 0.0f
                             : (a % 3 == 1) ? (box.x - line.width) / 2
                                            : box.x - line.width;
        EXPECT_NEAR(line.left, expectedLeft, 1e-3f) << a;
        // Starting beyond any real coordinate lets the first glyph set both extremes.
        float top = -1e9f, bottom = 1e9f;
        for (const PlacedGlyph& g : t.glyphs) {
            top = std::max(top, g.rect.max().y);
            bottom = std::min(bottom, g.rect.min().y);
        }
        int row = a / 3;
        // The vertical checks use the ink of the glyphs, which does not fill the line's full
        // height, so each row allows some slack. At size 40 the top row's ink must end between 260
        // and 300.
        if (row == 0) {
            EXPECT_LE(top, box.y) << a;
            EXPECT_GT(top, box.y - s.fontSize) << a;
        } else if (row == 1) {
            // Ink of "Play" is not symmetric about the middle of its line, hence the tolerance of
            // 12 units at size 40.
            EXPECT_NEAR((top + bottom) / 2, box.y / 2, s.fontSize * 0.3f) << a;
        } else {
            // The tail of the "y" counts as well, so descenders must stay inside the box.
            EXPECT_GE(bottom, 0.0f) << a;
            EXPECT_LT(bottom, s.fontSize * 0.5f) << a;
        }
    }
}

// One markup string and the runs it must parse to. A run lists its text, colour, boldness and
// size, and empty braces mean that no tag set that style.
struct RunCase {
    const char* markup;
    std::vector<TextRun> runs;
};

class RichTextTest : public ::testing::TestWithParam<RunCase> {};

// Whole vectors are compared, so where the text is split into runs matters as much as the styles.
TEST_P(RichTextTest, MarkupBecomesStyledRuns) {
    EXPECT_EQ(RichText::parse(GetParam().markup), GetParam().runs) << GetParam().markup;
}

// Opaque, because a colour tag with six digits and no alpha pair means full alpha.
const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// Closing a tag returns to the style around it, so the nested case gives three runs: blue bold,
// bold, plain. In the eight-digit colour the last pair is alpha: 80 hex is 128, or 128/255. Tests
// are named by index because markup contains characters that test names may not have, so a case
// inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextTest,
    ::testing::Values(RunCase{"plain", {{U"plain", {}, false, {}}}},
                      RunCase{"a<color=#FF0000>b</color>c",
                              {{U"a", {}, false, {}}, {U"b", kRed, false, {}}, {U"c", {}, false, {}}}},
                      RunCase{"<b>x</b>y", {{U"x", {}, true, {}}, {U"y", {}, false, {}}}},
                      RunCase{"<size=60>x</size>", {{U"x", {}, false, 60.0f}}},
                      RunCase{"<color=#0000FF80>x</color>",
                              {{U"x", Color(0.0f, 0.0f, 1.0f, 128.0f / 255.0f), false, {}}}},
                      RunCase{"<b><color=#0000FF>x</color>y</b>z",
                              {{U"x", kBlue, true, {}}, {U"y", {}, true, {}}, {U"z", {}, false, {}}}},
                      RunCase{"<b>open", {{U"open", {}, true, {}}}},
                      // Not markup: unknown tags, colour names, bad values and stray closings stay as text.
                      RunCase{"a<i>b</i>", {{U"a<i>b</i>", {}, false, {}}}},
                      RunCase{"<color=red>x</color>", {{U"<color=red>x</color>", {}, false, {}}}},
                      RunCase{"<size=big>x", {{U"<size=big>x", {}, false, {}}}},
                      RunCase{"x</b>", {{U"x</b>", {}, false, {}}}},
                      RunCase{"1 < 2 > 0", {{U"1 < 2 > 0", {}, false, {}}}},
                      RunCase{"caf\xC3\xA9 \xE2\x9C\x88", {{U"caf\u00E9 \u2708", {}, false, {}}}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The tags produce no glyphs, so "abcde" fills indices 0 to 4 in reading order and the checks can
// address letters by position.
TEST(TextLayout, RichRunsColourTheirGlyphsAndUseTheBoldFace) {
    TextSettings s = settings();
    s.color = Color(1.0f, 1.0f, 1.0f, 0.5f);
    LaidOutText t = TextLayout::layout("ab<color=#00FF00>cd</color><b>e</b>", s, Vec2(1000.0f, 200.0f));
    ASSERT_EQ(t.glyphs.size(), 5u);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(t.glyphs[std::size_t(i)].color, s.color);
    // The tag replaces the colour but its alpha is multiplied by the label's: 1.0 * 0.5 = 0.5. A
    // half-faded label therefore fades its coloured words too.
    for (int i = 2; i < 4; ++i)
        EXPECT_EQ(t.glyphs[std::size_t(i)].color, Color(0.0f, 1.0f, 0.0f, 0.5f));
    EXPECT_EQ(t.glyphs[4].font, UiFont::defaultBold().get());
    EXPECT_EQ(t.glyphs[0].font, UiFont::defaultRegular().get());

    // With markup off, the tags are drawn as text: 3 + 1 + 4 characters give eight glyphs.
    s.richText = false;
    EXPECT_EQ(TextLayout::layout("<b>e</b>", s, Vec2(1000.0f, 200.0f)).glyphs.size(), 8u);
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
    TextSettings s = settings(60.0f);
    const std::string text = "Watch a video to multiply your coins";
    Vec2 box(400.0f, 120.0f);
    float size = TextLayout::bestFitSize(text, s, box, 10.0f, 60.0f);
    EXPECT_LT(size, 60.0f);
    EXPECT_GE(size, 10.0f);
    // The last argument scales the font size, so the fitted size is divided by the base size: 30
    // out of 60 would be 0.5.
    LaidOutText fits = TextLayout::layout(text, s, box, size / s.fontSize);
    EXPECT_LE(fits.size.y, box.y);
    // One unit larger must overflow, which shows that the search did not settle for a smaller size
    // than needed. This only makes sense while the result is below the maximum, as checked above.
    LaidOutText bigger = TextLayout::layout(text, s, box, (size + 1.0f) / s.fontSize);
    EXPECT_GT(bigger.size.y, box.y);
    // Text that fits at the maximum gets exactly the maximum; best fit does not enlarge beyond it.
    EXPECT_EQ(TextLayout::bestFitSize("OK", s, box, 10.0f, 60.0f), 60.0f);
}

TEST(TextLayout, SameInputGivesTheSameGlyphs) {
    TextSettings s = settings();
    LaidOutText a = TextLayout::layout("<b>LEVEL</b> 7\nTap to start", s, Vec2(300.0f, 300.0f));
    LaidOutText b = TextLayout::layout("<b>LEVEL</b> 7\nTap to start", s, Vec2(300.0f, 300.0f));
    // Equal counts are asserted first because the loop indexes both lists. The comparisons are
    // exact, with no tolerance.
    ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
    for (std::size_t i = 0; i < a.glyphs.size(); ++i) {
        EXPECT_EQ(a.glyphs[i].rect, b.glyphs[i].rect);
        EXPECT_EQ(a.glyphs[i].uv, b.glyphs[i].uv);
    }
}

TEST_F(UiTest, LabelRasterisesAtTheCanvasPixelSizeAndStaysInsideItsRectangle) {
    GameObject& go = rect(canvas->gameObject(), "label", Vec2(0.0f), Vec2(800.0f, 200.0f));
    Text& text = go.addComponent<Text>();
    text.setText("LEVEL 7");
    text.setFontSize(80.0f);
    text.setAlignment(TextAnchor::MiddleCenter);
    // Layout runs before the draw list is built, so the vertices and the window rectangle read
    // below come from the same placement.
    canvas->updateLayout();
    UiDrawList list;
    canvas->buildDrawList(list);
    EXPECT_EQ(list.triangleCount(), 12u); // six glyphs, two triangles each
    // The 800x200 unit label covers 400x100 window pixels.
    Rect window = RectTransform::of(go).windowRect();
    for (const UiVertex& v : list.vertices) {
        EXPECT_GE(v.position.x, window.min().x);
        EXPECT_LE(v.position.x, window.max().x);
        EXPECT_GE(v.position.y, window.min().y);
        EXPECT_LE(v.position.y, window.max().y);
    }
    // 80 units on a half-scale canvas are 40 pixels: the glyph quads match 40-pixel glyphs.
    const Glyph& l = UiFont::defaultRegular()->glyph(U'L', 40);
    // The first quad belongs to the "L". Its vertex 0 is a bottom corner and vertex 1 the top one
    // above it, so with y growing downwards the difference is the positive glyph height.
    EXPECT_NEAR(list.vertices[0].position.y - list.vertices[1].position.y, l.size.y, 1e-3f);
    EXPECT_GT(text.preferredWidth(), 0.0f);
}

} // namespace
