/*
 * Checks where the UI layout puts rectangles and when it has to run again. The tests set anchors,
 * pivots, sizes or transforms on objects below a canvas, call updateLayout, and compare the result
 * in canvas units, window pixels or world positions. On the 540x960 window the overlay canvas
 * measures 1080x1920 units, so one unit is half a pixel; window y runs down while canvas y runs
 * up. World-space canvases are tested through a camera that turns window points into rays, and a
 * last test changes a laid-out tree in many ways and expects the next layout to notice.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Camera.h"

using namespace engine;
using uitest::UiTest;

namespace {

struct ScalerCase {
    int width, height;
    // 0 follows the width, 1 follows the height, and values between blend the two.
    float match;
    float expected;
};

class ScalerTest : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(ScalerTest, FactorFollowsTheWindowAgainstTheReferenceResolution) {
    const ScalerCase& c = GetParam();
    // The reference resolution is left at its default, which the expected factor of 1 at 1080x1920
    // depends on.
    CanvasScaler scaler;
    scaler.setMatchWidthOrHeight(c.match);
    EXPECT_NEAR(scaler.scaleFactorFor(Vec2(float(c.width), float(c.height))), c.expected, 1e-5f);
}

// The blend is geometric, not a plain average: for 540x720 at match 0.5 it is sqrt(0.5 * 0.375) =
// 0.4330127, where the average would be 0.4375. At 540x960 both axes give 0.5, so the match value
// makes no difference.
INSTANTIATE_TEST_SUITE_P(Windows, ScalerTest,
                         ::testing::Values(ScalerCase{540, 960, 0.5f, 0.5f},
                                           ScalerCase{1080, 1920, 0.5f, 1.0f},
                                           ScalerCase{540, 960, 0.0f, 0.5f}, ScalerCase{540, 960, 1.0f, 0.5f},
                                           // 4:3 window: width says 0.5, height says 0.375.
                                           ScalerCase{540, 720, 0.0f, 0.5f},
                                           ScalerCase{540, 720, 1.0f, 0.375f},
                                           ScalerCase{540, 720, 0.5f, 0.4330127f}));

TEST_F(UiTest, OverlayCanvasCoversTheWindowInReferenceUnits) {
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(canvas->rectTransform().rect().size, Vec2(1080.0f, 1920.0f));
    EXPECT_EQ(canvas->rectTransform().windowRect(), (Rect{Vec2(0.0f), Vec2(540.0f, 960.0f)}));

    // After the resize it takes a layout for the canvas to pick up the new size. The factor
    // doubles while the size in units stays at the reference, so content keeps its proportions.
    Screen::setSize(1080, 1920);
    canvas->updateLayout();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_EQ(canvas->rectTransform().windowRect(), (Rect{Vec2(0.0f), Vec2(1080.0f, 1920.0f)}));
}

// Anchors and pivot are fractions, with (0, 0) at the bottom left and (1, 1) at the top right.
// Position and size delta are canvas units with y up, so an offset of -20 moves a child down.
struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect window; // expected, window pixels (origin top left) on the 540x960 window
};

class AnchorTest : public UiTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTest, AnchorsAndPivotPlaceTheRectangle) {
    const AnchorCase& c = GetParam();
    // A parent panel of 800x1000 units whose bottom-left corner is 100 units right of and
    // 200 units above the canvas's bottom-left corner.
    GameObject& panel = rect(canvas->gameObject(), "panel", Vec2(0.0f), Vec2(800.0f, 1000.0f));
    auto& prt = RectTransform::of(panel);
    // Anchoring the panel at the canvas's bottom-left corner makes the next position the offset of
    // the panel's own bottom-left corner.
    prt.setAnchorsAndPivot(Vec2(0.0f));
    prt.setAnchoredPosition(Vec2(100.0f, 200.0f));

    GameObject& child = scene.createObject("child", &panel);
    auto& rt = RectTransform::of(child);
    rt.setAnchors(c.anchorMin, c.anchorMax);
    rt.setPivot(c.pivot);
    // The size delta is added to the span between the anchors. For the stretched case, 800 - 100 =
    // 700 units are 350 pixels and 1000 - 200 = 800 units are 400; where the anchors coincide, it
    // is the size itself.
    rt.setSizeDelta(c.sizeDelta);
    rt.setAnchoredPosition(c.anchoredPosition);
    canvas->updateLayout();

    // For the first case the panel's centre is at window (250, 610) and the child is 100x50
    // pixels, so its top left is (250 - 50, 610 - 25) = (200, 585). For the top-left case, the
    // offset (40, -20) is 20 pixels right and 10 down from (50, 360), giving (70, 370).
    Rect r = rt.windowRect();
    EXPECT_NEAR(r.position.x, c.window.position.x, 1e-3f) << c.name;
    EXPECT_NEAR(r.position.y, c.window.position.y, 1e-3f) << c.name;
    EXPECT_NEAR(r.size.x, c.window.size.x, 1e-3f) << c.name;
    EXPECT_NEAR(r.size.y, c.window.size.y, 1e-3f) << c.name;
}

// The panel spans window x 50..450 and y (top) 960 - 600 = 360 .. 860.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorTest,
    ::testing::Values(
        AnchorCase{"centre", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(200.0f, 100.0f),
                   Rect{Vec2(200.0f, 585.0f), Vec2(100.0f, 50.0f)}},
        AnchorCase{"top-left pivot, offset right and down", Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f),
                   Vec2(0.0f, 1.0f), Vec2(40.0f, -20.0f), Vec2(200.0f, 100.0f),
                   Rect{Vec2(70.0f, 370.0f), Vec2(100.0f, 50.0f)}},
        AnchorCase{"bottom-right pivot", Vec2(1.0f, 0.0f), Vec2(1.0f, 0.0f), Vec2(1.0f, 0.0f), Vec2(0.0f),
                   Vec2(200.0f, 100.0f), Rect{Vec2(350.0f, 810.0f), Vec2(100.0f, 50.0f)}},
        AnchorCase{"pivot off centre moves the rectangle, not the anchor", Vec2(0.5f), Vec2(0.5f), Vec2(0.0f),
                   Vec2(0.0f), Vec2(200.0f, 100.0f), Rect{Vec2(250.0f, 560.0f), Vec2(100.0f, 50.0f)}},
        AnchorCase{"full stretch with a negative size delta", Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f),
                   Vec2(-100.0f, -200.0f), Rect{Vec2(75.0f, 410.0f), Vec2(350.0f, 400.0f)}},
        AnchorCase{"horizontal stretch along the top", Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(0.5f, 1.0f),
                   Vec2(0.0f, -10.0f), Vec2(0.0f, 60.0f), Rect{Vec2(50.0f, 365.0f), Vec2(400.0f, 30.0f)}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(UiTest, StretchWithInsetsKeepsTheInsetsWhenTheParentResizes) {
    GameObject& panel = rect(canvas->gameObject(), "panel", Vec2(0.0f), Vec2(400.0f, 400.0f));
    GameObject& inner = scene.createObject("inner", &panel);
    auto& rt = RectTransform::of(inner);
    // An off-centre pivot, because the insets must come out the same wherever the pivot lies.
    rt.setPivot(Vec2(0.25f, 0.75f));
    rt.stretch(Vec2(10.0f, 20.0f), Vec2(30.0f, 40.0f));
    canvas->updateLayout();
    // Panel spans canvas units x 340..740, y 760..1160 from the canvas's bottom left.
    auto corners = rt.worldCorners(); // screen pixels, y up: half the canvas units
    // Corner 0 is the bottom left and corner 2 the top right. The first argument of stretch holds
    // the left and bottom insets, the second the right and top ones.
    EXPECT_NEAR(corners[0].x, (340.0f + 10.0f) * 0.5f, 1e-3f);
    EXPECT_NEAR(corners[0].y, (760.0f + 20.0f) * 0.5f, 1e-3f);
    EXPECT_NEAR(corners[2].x, (740.0f - 30.0f) * 0.5f, 1e-3f);
    EXPECT_NEAR(corners[2].y, (1160.0f - 40.0f) * 0.5f, 1e-3f);

    RectTransform::of(panel).setSizeDelta(Vec2(600.0f, 400.0f));
    canvas->updateLayout();
    // The insets of 10 and 30 stay as they were, so the child takes up the rest of the new width:
    // 560 units.
    EXPECT_NEAR(rt.rect().size.x, 600.0f - 40.0f, 1e-3f);
}

TEST_F(UiTest, RotationAndScaleComeFromTheTransform) {
    GameObject& go = rect(canvas->gameObject(), "r", Vec2(0.0f), Vec2(200.0f, 100.0f));
    go.transform().setLocalEulerAngles(Vec3(0.0f, 0.0f, 90.0f));
    // The scale applies along the object's own x axis before the turn, so the doubled 200 units
    // end up vertical. windowRect is the upright box around the result, and its centre stays put
    // because the object turns about its middle.
    go.transform().setLocalScale(Vec3(2.0f, 1.0f, 1.0f));
    canvas->updateLayout();
    // 400x100 units after scale, turned a quarter: 100 wide and 400 tall, i.e. 50x200 pixels.
    Rect r = RectTransform::of(go).windowRect();
    EXPECT_NEAR(r.size.x, 50.0f, 1e-3f);
    EXPECT_NEAR(r.size.y, 200.0f, 1e-3f);
    EXPECT_NEAR(r.center().x, 270.0f, 1e-3f);
    EXPECT_NEAR(r.center().y, 480.0f, 1e-3f);
}

TEST_F(UiTest, MovingTheTransformIsAdoptedIntoTheAnchoredPosition) {
    GameObject& go = rect(canvas->gameObject(), "r", Vec2(10.0f, 20.0f), Vec2(100.0f, 100.0f));
    auto& rt = RectTransform::of(go);
    // A tween moving the world position to a screen point: world space on an overlay is pixels.
    go.transform().setPosition(Vec3(100.0f, 200.0f, 0.0f));
    // Read before any layout, so the moved transform must already show in the anchored position.
    // The anchor is the canvas centre at pixel (270, 480), and dividing by the scale of 0.5 gives
    // (-340, -560) units.
    EXPECT_NEAR(rt.anchoredPosition().x, (100.0f - 270.0f) * 2.0f, 1e-3f);
    EXPECT_NEAR(rt.anchoredPosition().y, (200.0f - 480.0f) * 2.0f, 1e-3f);
    // The layout must keep the position set from outside instead of putting the object back at its
    // old anchor offset.
    canvas->updateLayout();
    EXPECT_NEAR(go.transform().position().x, 100.0f, 1e-3f);
    EXPECT_NEAR(go.transform().position().y, 200.0f, 1e-3f);

    rt.setAnchoredPosition(Vec2(0.0f));
    // The other direction works without a layout as well: setting the anchored position moves the
    // transform at once.
    EXPECT_NEAR(go.transform().position().x, 270.0f, 1e-3f);
    EXPECT_NEAR(go.transform().position().y, 480.0f, 1e-3f);
}

TEST_F(UiTest, ScreenPointOverScaleFactorIsTheAnchoredPositionFromTheBottomLeft) {
    GameObject& go = rect(canvas->gameObject(), "icon", Vec2(0.0f), Vec2(50.0f, 50.0f));
    auto& rt = RectTransform::of(go);
    rt.setAnchorsAndPivot(Vec2(0.0f, 0.0f));
    Vec2 screenPoint(135.0f, 720.0f); // pixels, y up
    // Pixels divided by the scale factor are canvas units: (135, 720) becomes (270, 1440). This
    // matches the anchored position only because anchors and pivot are both at the bottom left.
    rt.setAnchoredPosition(screenPoint / canvas->scaleFactor());
    canvas->updateLayout();
    EXPECT_NEAR(go.transform().position().x, screenPoint.x, 1e-3f);
    EXPECT_NEAR(go.transform().position().y, screenPoint.y, 1e-3f);
    // Window corners count y from the top, so 720 pixels up is 240 down in a window 960 high.
    EXPECT_EQ(rt.windowCorners()[0], Vec2(135.0f, 960.0f - 720.0f));
}

TEST_F(UiTest, WorldSpaceCanvasMeetsThePointerThroughItsCamera) {
    GameObject& go = scene.createObject("world");
    Canvas& world = go.addComponent<Canvas>();
    world.setRenderMode(Canvas::RenderMode::WorldSpace);
    auto& rt = RectTransform::of(go);
    rt.setSizeDelta(Vec2(4.0f, 2.0f));
    go.transform().setPosition(Vec3(0.0f, 0.0f, 10.0f));
    // A camera at the origin looking along +z whose window pixel (270, 480) is the centre ray
    // and 100 pixels are one unit on the plane at depth 10.
    world.setCamera(Canvas::CameraLink{
        [](Vec2 w) -> std::optional<Ray> {
            // This function and the projection after it must be inverses of each other. Pixel
            // (370, 480) gives a ray towards (1, 0, 10), and that point projects back to 270 + 1 *
            // 1000 / 10 = 370. Both flip y, since window y runs down and world y up.
            return Ray{Vec3(0.0f),
                       glm::normalize(Vec3((w.x - 270.0f) / 100.0f, (480.0f - w.y) / 100.0f, 10.0f))};
        },
        [](const Vec3& p) { return Vec2(270.0f + p.x * 1000.0f / p.z, 480.0f - p.y * 1000.0f / p.z); }});
    UiImage& img = go.addComponent<UiImage>();
    world.updateLayout();

    EXPECT_EQ(world.raycast(Vec2(270.0f, 480.0f)), &img);
    // The canvas is 4x2 world units, which is 200x100 pixels to either side of the centre: an
    // offset of (190, 90) is still inside, one of 210 is not.
    EXPECT_EQ(world.raycast(Vec2(270.0f + 190.0f, 480.0f - 90.0f)), &img);
    EXPECT_EQ(world.raycast(Vec2(270.0f + 210.0f, 480.0f)), nullptr);
    EXPECT_NEAR(rt.windowRect().size.x, 400.0f, 1e-2f);

    go.setLayer(5);
    UiDrawList list;
    world.buildDrawList(list);
    EXPECT_EQ(list.space, UiDrawList::Space::World);
    EXPECT_EQ(list.layer, 5); // cameras pick world-space lists by their culling mask
    // A plain image is one quad with four vertices. This is an ASSERT because the first vertex is
    // read next; its z shows that the vertices are in world space.
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_NEAR(list.vertices[0].position.z, 10.0f, 1e-4f);
}

TEST_F(UiTest, WorldSpaceCanvasHitTestsThroughARenderCamera) {
    GameObject& cam = scene.createObject("camera");
    Camera& camera = cam.addComponent<Camera>();
    GameObject& go = scene.createObject("world");
    Canvas& world = go.addComponent<Canvas>();
    world.setRenderMode(Canvas::RenderMode::WorldSpace);
    RectTransform::of(go).setSizeDelta(Vec2(4.0f, 2.0f));
    // Centred at x = 1 and 4 units wide, the canvas spans x from -1 to 3, so the point at -1.2
    // below just misses its left edge.
    go.transform().setPosition(Vec3(1.0f, 0.0f, 10.0f));
    UiImage& img = go.addComponent<UiImage>();
    world.setCamera(camera);
    world.updateLayout();

    // The camera itself supplies the pixel, so the test does not depend on its field of view; the
    // conversion to Vec2 drops the depth.
    Vec2 centre(camera.worldToScreenPoint(Vec3(1.0f, 0.0f, 10.0f)));
    EXPECT_EQ(world.raycast(centre), &img);
    EXPECT_EQ(world.raycast(Vec2(camera.worldToScreenPoint(Vec3(-1.2f, 0.0f, 10.0f)))), nullptr);
    EXPECT_NEAR(RectTransform::of(go).windowRect().center().x, centre.x, 1e-2f);

    // No frame or layout follows, so the canvas must notice at the next raycast that its camera is
    // gone.
    destroy(cam);
    EXPECT_EQ(world.raycast(centre), nullptr); // a destroyed camera leaves the canvas unreachable
}

} // namespace

// A canvas lays its tree out again only when something below it changed since the last time; each
// kind of change must still reach an element whose place depends on its parent's size.
TEST_F(UiTest, AStillCanvasIsLaidOutAgainAfterAnyChangeBelowIt) {
    // Holds the objects built for one round of the loop; the pointers are not used beyond it.
    struct Tree {
        GameObject* panel;
        GameObject* leaf; // at the panel's top right corner: its local x is half the panel's width
        GameObject* other;
    };
    struct Case {
        const char* change;
        // May run layouts of its own; only the change left pending at its end is up to the final
        // layout.
        std::function<void(Tree&)> apply;
        float moved = 0.0f;                          // how far other code moved the leaf from its anchor
        std::function<void(Tree&)> layout = nullptr; // the frame's layout; the canvas's when null
    };
    // Created once, outside the loop, since a case captures both objects by reference. They give
    // that case a second tree to edit.
    Canvas& second = makeCanvas("second", 1);
    GameObject& elsewhere = rect(second.gameObject(), "elsewhere", Vec2(0.0f), Vec2(10.0f, 10.0f));
    const std::vector<Case> cases = {
        {"parent resized", [](Tree& t) { RectTransform::of(*t.panel).setSizeDelta(Vec2(600.0f, 400.0f)); }},
        {"window resized", [](Tree&) { Screen::setSize(540, 720); }},
        {"parent resized where it holds a canvas of its own",
         [&](Tree& t) {
             // The nested canvas is laid out once before the resize, so the change falls on a
             // panel that is a canvas itself and yet still has to reach the leaf.
             t.panel->addComponent<Canvas>();
             canvas->updateLayout();
             RectTransform::of(*t.panel).setSizeDelta(Vec2(600.0f, 400.0f));
         }},

        {"moved to another parent and back",
         [&](Tree& t) {
             // Passing false keeps the local values. The layout below "other", which is 10 units
             // wide, pulls the leaf to local x 5, and the return must bring it back to half the
             // panel's width.
             t.leaf->transform().setParent(&t.other->transform(), false);
             canvas->updateLayout();
             t.leaf->transform().setParent(&t.panel->transform(), false);
         }},
        {"switched on after its parent resized",
         [&](Tree& t) {
             // The resize is laid out while the leaf is inactive. No later change to the panel
             // follows, so switching the leaf on must itself make the next layout place it.
             t.leaf->setActive(false);
             RectTransform::of(*t.panel).setSizeDelta(Vec2(800.0f, 400.0f));
             canvas->updateLayout();
             t.leaf->setActive(true);
         }},
        {"moved by other code, then its parent resized",
         [&](Tree& t) {
             // Moves the transform directly, as a tween would. The offset of 10 has to survive
             // both layouts: a size delta of 700 makes the panel 1780 wide, so the leaf belongs at
             // 890 + 10 = 900.
             t.leaf->transform().setLocalPosition(t.leaf->transform().localPosition() +
                                                  Vec3(10.0f, 0.0f, 0.0f));
             canvas->updateLayout();
             RectTransform::of(*t.panel).setSizeDelta(Vec2(700.0f, 400.0f));
         },
         10.0f},
        {"parent resized again after a layout",
         [&](Tree& t) {
             // A layout runs between two resizes, so the second one has to be noted afresh after
             // the first was dealt with.
             RectTransform::of(*t.panel).setSizeDelta(Vec2(600.0f, 400.0f));
             canvas->updateLayout();
             RectTransform::of(*t.panel).setSizeDelta(Vec2(500.0f, 400.0f));
         }},
        {"parent resized, then another canvas edited and laid out first",
         [&](Tree& t) {
             // Laying out the second canvas must not use up the change that is still waiting on
             // the first.
             RectTransform::of(*t.panel).setSizeDelta(Vec2(600.0f, 400.0f));
             RectTransform::of(elsewhere).setSizeDelta(Vec2(20.0f, 20.0f));
             second.updateLayout();
         }},
        {"parent switched off, resized, laid out and switched on again",
         [&](Tree& t) {
             // Here the whole panel is inactive during the layout, so its new size has to reach
             // the leaf once it is switched on again.
             t.panel->setActive(false);
             RectTransform::of(*t.panel).setSizeDelta(Vec2(600.0f, 400.0f));
             canvas->updateLayout();
             t.panel->setActive(true);
         }},
        {"parent resized where it holds a canvas of its own, which alone is laid out",
         [&](Tree& t) {
             // Both canvases are up to date before the resize. The final layout is then called on
             // the nested canvas alone, which must place the leaf without help from the outer one.
             t.panel->addComponent<Canvas>().updateLayout();
             canvas->updateLayout();
             RectTransform::of(*t.panel).setSizeDelta(Vec2(600.0f, 400.0f));
         },
         0.0f, [](Tree& t) { t.panel->getComponent<Canvas>()->updateLayout(); }},
    };
    for (const Case& c : cases) {
        // Undoes the case that resizes the window, so each round starts from the same size.
        Screen::setSize(540, 960);
        Tree t;
        t.panel = &scene.createObject("panel", &canvas->gameObject());
        // Stretched across the canvas so that its width follows the window: with insets of 100 on
        // both sides it is 1080 - 200 = 880 units wide.
        RectTransform::of(*t.panel).stretch(Vec2(100.0f, 0.0f), Vec2(100.0f, 0.0f));
        t.other = &rect(canvas->gameObject(), "other", Vec2(0.0f), Vec2(10.0f, 10.0f));
        t.leaf = &rect(*t.panel, "leaf", Vec2(0.0f), Vec2(10.0f, 10.0f));
        RectTransform::of(*t.leaf).setAnchorsAndPivot(Vec2(1.0f));
        // The pivot returns to the middle while the anchors stay at the top right, so the leaf's
        // centre sits on the panel's corner: at a width of 880, local x is 440.
        RectTransform::of(*t.leaf).setPivot(Vec2(0.5f));
        canvas->updateLayout();
        // With nothing changed since the first layout, this leaves the tree settled, so the leaf
        // can only end up right if the change itself triggers new work.
        canvas->updateLayout(); // a still frame
        c.apply(t);
        if (c.layout)
            c.layout(t);
        else
            canvas->updateLayout();
        // The width is read back because the table's size deltas are not widths: on the stretched
        // panel a delta of 600 gives 1080 + 600 = 1680, and the leaf belongs at 840.
        const float half = RectTransform::of(*t.panel).rect().size.x * 0.5f;
        EXPECT_NEAR(t.leaf->transform().localPosition().x, half + c.moved, 1e-3f) << c.change;
        // The layout moves the transform itself and must not mistake that for a move from outside,
        // which would turn up here as an offset.
        EXPECT_NEAR(RectTransform::of(*t.leaf).anchoredPosition().x, c.moved, 1e-3f) << c.change;
        // Clears the round's tree so that the next case starts with new objects.
        scene.destroy(*t.panel);
        scene.destroy(*t.other);
    }
}
