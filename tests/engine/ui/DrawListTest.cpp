/*
 * Tests the draw lists that canvases build: which triangles, colours and batches come out of
 * images, text, fills and opacity groups, and in which order canvases are drawn. A typical test
 * places graphics on the fixture's canvas, calls updateLayout() and then buildDrawList(), and
 * inspects the vertices, indices and batches. The filled-image tests reduce the list to an area
 * and a centroid, so they do not depend on how a shape is cut into triangles. Later tests cover
 * UiSystem, copied buttons, outlined text and desaturation.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
using uitest::UiTest;

namespace {

struct Coverage {
    float area = 0.0f;
    Vec2 centroid{0.0f}; // window pixels
};

// Adds up the triangles' areas and averages their centroids weighted by area. The absolute value
// makes the winding irrelevant. Overlapping triangles count twice, so a shape drawn over itself
// shows up as too large an area.
Coverage coverageOf(const UiDrawList& list) {
    Coverage c;
    Vec2 weighted(0.0f);
    // Written as i + 2 < size() because size() - 2 would wrap round for an empty list.
    for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        Vec2 a(list.vertices[list.indices[i]].position), b(list.vertices[list.indices[i + 1]].position),
            d(list.vertices[list.indices[i + 2]].position);
        float area = std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
        c.area += area;
        weighted += area * (a + b + d) / 3.0f;
    }
    if (c.area > 0.0f) c.centroid = weighted / c.area;
    return c;
}

// One fill setting and the result expected from it; the name serves failure messages. The
// centroid's sign tells apart fills of equal area but different origin or direction, such as the
// clockwise and counter-clockwise quarters.
struct FillCase {
    const char* name;
    UiImage::FillMethod method;
    UiImage::FillOrigin origin;
    bool clockwise;
    float amount;
    float fraction;   // of the rectangle's area
    Vec2 centroidDir; // sign of the covered part's centroid from the centre, y up (0 on an axis)
};

class FillTest : public UiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, FilledImageCoversTheRightPartOfItsRectangle) {
    const FillCase& c = GetParam();
    // 400 units square = 200 pixels, centred on the window.
    UiImage& img = image(canvas->gameObject(), "fill", Vec2(0.0f), Vec2(400.0f));
    img.setType(UiImage::Type::Filled);
    img.setFillMethod(c.method);
    img.setFillOrigin(c.origin);
    img.setFillClockwise(c.clockwise);
    img.setFillAmount(c.amount);
    canvas->updateLayout();
    UiDrawList list;
    canvas->buildDrawList(list);

    Coverage cov = coverageOf(list);
    EXPECT_NEAR(cov.area / (200.0f * 200.0f), c.fraction, 1e-4f) << c.name;
    if (c.fraction == 0.0f) {
        // Nothing at all may be emitted for an empty fill, not even triangles without area. There
        // is no centroid to check then.
        EXPECT_TRUE(list.indices.empty());
        return;
    }
    // (270, 480) is the centre of the window in pixels, where the image sits. Window y points
    // down, so it is flipped to match centroidDir.
    Vec2 offset = cov.centroid - Vec2(270.0f, 480.0f);
    offset.y = -offset.y; // y up
    for (int axis = 0; axis < 2; ++axis) {
        // A quarter filled from the left is a strip 50 pixels wide with its centroid 75 left of
        // the centre: -75 * -1 = 75 passes. The limit of 1 pixel keeps rounding from passing as a
        // direction.
        if (c.centroidDir[axis] == 0.0f)
            EXPECT_NEAR(offset[axis], 0.0f, 1e-2f) << c.name << " axis " << axis;
        else
            EXPECT_GT(offset[axis] * c.centroidDir[axis], 1.0f) << c.name << " axis " << axis;
    }
}

using M = UiImage::FillMethod;
using O = UiImage::FillOrigin;
// The radial amounts are multiples of an eighth: 45-degree sectors of a square have equal areas,
// so the covered fraction equals the amount. For seven eighths clockwise from the bottom, the gap
// is a lower right sector with its centroid near (33, -67), which pushes the covered part's to
// about (-4.8, 9.5), hence (-1, 1). Test names use the index because the case names contain
// spaces, which GoogleTest does not accept.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(
        FillCase{"horizontal from the left", M::Horizontal, O::Left, true, 0.25f, 0.25f, Vec2(-1, 0)},
        FillCase{"horizontal from the right", M::Horizontal, O::Right, true, 0.6f, 0.6f, Vec2(1, 0)},
        FillCase{"vertical from the bottom", M::Vertical, O::Bottom, true, 0.5f, 0.5f, Vec2(0, -1)},
        FillCase{"vertical from the top", M::Vertical, O::Top, true, 0.1f, 0.1f, Vec2(0, 1)},
        FillCase{"radial from the bottom, clockwise", M::Radial360, O::Bottom, true, 0.25f, 0.25f,
                 Vec2(-1, -1)},
        FillCase{"radial from the bottom, counter-clockwise", M::Radial360, O::Bottom, false, 0.25f, 0.25f,
                 Vec2(1, -1)},
        FillCase{"radial from the top, clockwise", M::Radial360, O::Top, true, 0.25f, 0.25f, Vec2(1, 1)},
        FillCase{"radial half from the left", M::Radial360, O::Left, true, 0.5f, 0.5f, Vec2(0, 1)},
        FillCase{"radial three quarters from the right", M::Radial360, O::Right, false, 0.75f, 0.75f,
                 Vec2(-1, 1)},
        FillCase{"radial one eighth", M::Radial360, O::Top, true, 0.125f, 0.125f, Vec2(1, 1)},
        FillCase{"radial seven eighths", M::Radial360, O::Bottom, true, 0.875f, 0.875f, Vec2(-1, 1)},
        FillCase{"empty", M::Radial360, O::Bottom, true, 0.0f, 0.0f, Vec2(0, 0)},
        FillCase{"full", M::Radial360, O::Bottom, true, 1.0f, 1.0f, Vec2(0, 0)}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(RadialFill, SweepAngleIsTheFillAmountOfAFullTurn) {
    Rect r{Vec2(-1.0f), Vec2(2.0f)};
    for (float amount : {0.05f, 0.3f, 0.55f, 0.9f}) {
        for (bool clockwise : {true, false}) {
            auto shape = UiImage::fillShape(r, UiImage::FillMethod::Radial360, UiImage::FillOrigin::Top,
                                            clockwise, amount);
            ASSERT_EQ(shape.size(), 1u);
            Vec2 end = shape[0].back();
            // From 12 o'clock: clockwise angles run towards +x.
            float angle = std::atan2(end.x, end.y) * kRad2Deg;
            float expected = amount * 360.0f * (clockwise ? 1.0f : -1.0f);
            // Compares modulo a full turn: for 0.9 clockwise, atan2 gives -36 while 324 is
            // expected, and the difference of -360 has remainder 0.
            EXPECT_NEAR(std::remainder(angle - expected, 360.0f), 0.0f, 1e-3f) << amount << " " << clockwise;
        }
    }
}

TEST_F(UiTest, OpacityGroupsMultiplyTheAlphaOfEverythingBelow) {
    GameObject& panel = rect(canvas->gameObject(), "panel", Vec2(0.0f), Vec2(600.0f));
    auto& outer = panel.addComponent<CanvasGroup>();
    outer.setAlpha(0.5f);
    GameObject& inner = rect(panel, "inner", Vec2(0.0f), Vec2(400.0f));
    inner.addComponent<CanvasGroup>().setAlpha(0.5f);
    UiImage& img = inner.addComponent<UiImage>();
    img.setColor(Color(1.0f, 0.0f, 0.0f, 0.8f));
    canvas->updateLayout();

    UiDrawList list;
    canvas->buildDrawList(list);
    ASSERT_EQ(list.vertices.size(), 4u);
    // 0.8 * 0.5 * 0.5 = 0.2. The red stays 1, so alpha is not multiplied into the colour.
    for (const UiVertex& v : list.vertices)
        EXPECT_NEAR(v.colour.a, 0.8f * 0.25f, 1e-6f);
    EXPECT_EQ(list.vertices[0].colour.r, 1.0f);

    outer.setAlpha(0.0f);
    // The same list is passed again, so this also requires that building clears the earlier four
    // vertices.
    canvas->buildDrawList(list);
    EXPECT_TRUE(list.vertices.empty());
}

TEST_F(UiTest, DrawListKeepsHierarchyOrderAndBatchesByTexture) {
    image(canvas->gameObject(), "back", Vec2(0.0f), Vec2(600.0f));
    image(canvas->gameObject(), "front", Vec2(0.0f), Vec2(300.0f));
    GameObject& label = rect(canvas->gameObject(), "label", Vec2(0.0f), Vec2(600.0f, 100.0f));
    label.addComponent<Text>().setText("Hi");
    RawImage& raw = rect(canvas->gameObject(), "view", Vec2(0.0f), Vec2(100.0f)).addComponent<RawImage>();
    auto target = RenderTexture::create(256, 256);
    raw.setTexture(target);
    canvas->updateLayout();

    UiDrawList list;
    canvas->buildDrawList(list);
    ASSERT_EQ(list.batches.size(), 3u); // both images share white; the glyphs; the render target
    EXPECT_EQ(list.batches[0].texture, whiteUiTexture());
    // Two quads of six indices each. The images can share a batch because they follow one another
    // with the same texture.
    EXPECT_EQ(list.batches[0].indexCount, 12u);
    EXPECT_EQ(list.batches[1].texture, UiFont::defaultRegular()->texture());
    EXPECT_EQ(list.batches[1].indexCount, 12u); // two glyph quads
    EXPECT_EQ(list.batches[2].texture, target);
    // The larger image comes first: it is drawn behind.
    Vec2 firstCorner(list.vertices[0].position);
    EXPECT_NEAR(firstCorner.x, 270.0f - 150.0f, 1e-3f);
}

TEST_F(UiTest, CanvasesDrawInSortingOrder) {
    Canvas& top = makeCanvas("top", 3);
    Canvas& bottom = makeCanvas("bottom", -3);
    GameObject& w = scene.createObject("world");
    Canvas& world = w.addComponent<Canvas>();
    world.setRenderMode(Canvas::RenderMode::WorldSpace);
    world.setSortingOrder(100);
    // The world-space canvas comes first despite its sorting order of 100. The others go by
    // sorting order, with the fixture's canvas at 0 between -3 and 3.
    EXPECT_EQ(Canvas::inDrawOrder(scene), (std::vector<Canvas*>{&world, &bottom, canvas, &top}));
}

// The order kept between frames must follow every change a walk over the whole scene would see.
TEST_F(UiTest, KeptCanvasOrderFollowsEveryChangeAWalkOfTheSceneSees) {
    Canvas& a = makeCanvas("a", 1);
    Canvas& b = makeCanvas("b", 1); // ties with a: hierarchy order
    GameObject& holder = scene.createObject("holder");
    Canvas& c = makeCanvas("c", 0);
    c.transform().setParent(&holder.transform());
    CanvasOrder order;
    struct Step {
        const char* change;
        std::function<void()> apply;
    };
    // The steps build on one another and run in this order; destroying b comes last because
    // earlier steps still use it.
    const std::vector<Step> steps = {
        {"nothing", [] {}},
        {"sorting order changed", [&] { b.setSortingOrder(-1); }},
        {"sorting order tied again", [&] { b.setSortingOrder(1); }},
        {"siblings swapped", [&] { b.transform().setSiblingIndex(0); }},
        {"switched to world space", [&] { a.setRenderMode(Canvas::RenderMode::WorldSpace); }},
        {"disabled", [&] { b.setEnabled(false); }},
        {"enabled", [&] { b.setEnabled(true); }},
        {"holder switched off", [&] { holder.setActive(false); }},
        {"holder switched on", [&] { holder.setActive(true); }},
        {"nested in another canvas", [&] { c.transform().setParent(&a.transform(), false); }},
        {"a canvas added to a switched-off object, then switched on",
         [&] {
             GameObject& late = scene.createObject("late");
             late.setActive(false);
             late.addComponent<Canvas>().setSortingOrder(1);
             // Brings the kept order up to date while the new canvas is still off, so that
             // switching it on is a change of its own to notice.
             order.of(scene);
             late.setActive(true);
         }},
        {"a canvas added to a nested canvas's holder", [&] { holder.addComponent<Canvas>(); }},
        {"destroyed", [&] { scene.destroy(b.gameObject()); }},
    };
    for (const Step& step : steps) {
        step.apply();
        EXPECT_EQ(order.of(scene), Canvas::inDrawOrder(scene)) << step.change;
    }
}

} // namespace

namespace {

TEST_F(UiTest, UiSystemLaysOutEveryFrameAndListsCanvasesInDrawOrder) {
    UiSystem& ui = UiSystem::of(scene);
    EXPECT_EQ(&UiSystem::of(scene), &ui);
    Canvas& top = makeCanvas("top", 2);
    image(top.gameObject(), "a", Vec2(0.0f), Vec2(100.0f));
    UiImage& b = image(canvas->gameObject(), "b", Vec2(0.0f), Vec2(100.0f));
    b.gameObject().addComponent<CanvasGroup>().setAlpha(0.5f);

    Screen::setSize(1080, 1920);
    scene.frame(0.02);
    EXPECT_FLOAT_EQ(b.gameObject().transform().position().x, 540.0f); // laid out for the new window

    const std::vector<UiDrawList>& lists = ui.buildDrawLists();
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].sortingOrder, 0);
    EXPECT_EQ(lists[0].vertices.front().colour.a, 0.5f);
    EXPECT_EQ(lists[1].sortingOrder, 2);
}

TEST_F(UiTest, InstantiatedButtonsAreIndependentCopies) {
    UiImage& img = image(canvas->gameObject(), "button", Vec2(0.0f, 400.0f), Vec2(200.0f));
    Button& original = img.gameObject().addComponent<Button>();
    original.setTargetGraphic(&img);
    int originalClicks = 0;
    original.onClick.subscribe([&] { ++originalClicks; });

    GameObject& copy = scene.instantiate(img.gameObject(), &canvas->gameObject());
    // The tap below must reach one button, so the copy is moved 800 units away from the original.
    RectTransform::of(copy).setAnchoredPosition(Vec2(0.0f, -400.0f));
    Button& clone = *copy.getComponent<Button>();
    int cloneClicks = 0;
    clone.onClick.subscribe([&] { ++cloneClicks; });
    // The reference to the target graphic must lead to the copy's own image, or disabling the
    // clone would tint the original.
    EXPECT_EQ(clone.targetGraphic(), copy.getComponent<UiImage>());

    tap(at(Vec2(0.0f, -400.0f)));
    EXPECT_EQ(cloneClicks, 1);
    EXPECT_EQ(originalClicks, 0);
    clone.setInteractable(false);
    EXPECT_EQ(copy.getComponent<UiImage>()->tint(), clone.colors().disabled);
    EXPECT_EQ(img.tint(), original.colors().normal);
}

} // namespace

namespace {

TEST_F(UiTest, OutlinedTextDrawsItsRimUnderTheGlyphs) {
    GameObject& go = rect(canvas->gameObject(), "label", Vec2(0.0f), Vec2(800.0f, 200.0f));
    Text& text = go.addComponent<Text>();
    text.setText("OK");
    text.setFontSize(80.0f);
    text.setColor(Color(1.0f, 1.0f, 1.0f, 0.5f));
    text.setOutline(Color(0.0f, 0.0f, 0.0f, 1.0f), 4.0f);
    canvas->updateLayout();
    UiDrawList list;
    canvas->buildDrawList(list);
    ASSERT_EQ(list.triangleCount(), 2u * 2u * 9u); // each glyph: eight rim copies, then itself
    // All 16 rim quads of both glyphs come before the first glyph quad, so a rim cannot cover a
    // neighbouring letter. A quad has four vertices, which puts the first glyph at vertex 64. The
    // rim's alpha is the outline's 1 times the text's 0.5.
    for (std::size_t q = 0; q < 16; ++q)
        EXPECT_EQ(list.vertices[q * 4].colour, Color(0.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(list.vertices[16 * 4].colour, Color(1.0f, 1.0f, 1.0f, 0.5f));
    // The first rim copy sits 4 units (2 pixels) right of its glyph.
    EXPECT_NEAR(list.vertices[0].position.x - list.vertices[16 * 4].position.x, 2.0f, 1e-3f);
}

TEST_F(UiTest, DesaturatedGraphicsGetTheirOwnBatch) {
    image(canvas->gameObject(), "a", Vec2(0.0f), Vec2(100.0f));
    image(canvas->gameObject(), "b", Vec2(0.0f), Vec2(100.0f)).setDesaturation(1.0f);
    image(canvas->gameObject(), "c", Vec2(0.0f), Vec2(100.0f)).setDesaturation(1.0f);
    canvas->updateLayout();
    UiDrawList list;
    canvas->buildDrawList(list);
    // b and c share texture and desaturation and merge into one batch of two quads; a has the same
    // texture but differs in desaturation, which splits it off.
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].desaturation, 0.0f);
    EXPECT_EQ(list.batches[1].desaturation, 1.0f);
    EXPECT_EQ(list.batches[1].indexCount, 12u);
}

} // namespace
