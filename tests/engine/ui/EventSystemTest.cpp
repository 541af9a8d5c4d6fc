/*
 * Drives pointer input through the UI event system and checks which object reacts and in what
 * order. A test builds images, buttons or a slider on the fixture's canvas, feeds presses, moves
 * and releases to Input, then compares the reactions gathered in the shared journal with an
 * expected list. Reading the journal with take() also empties it, so successive phases of one test
 * are judged separately. Other tests call raycast directly to see which graphic lies on top, or
 * look at component state such as a tint or a slider value.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/input/InputTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"

using namespace engine;
using uitest::Journal;
using uitest::UiTest;

namespace {

class EventSystemTest : public UiTest {
  protected:
    // A button of 300x200 units at the canvas centre, counting clicks.
    Button& button(GameObject& parent, const std::string& name, Vec2 position = Vec2(0.0f)) {
        // The image must come before the Button: it gives the pointer something to hit and the
        // button a graphic to tint. The name is copied into the subscription, because the handler
        // runs long after this call has returned.
        UiImage& img = image(parent, name, position, Vec2(300.0f, 200.0f));
        Button& b = img.gameObject().addComponent<Button>();
        b.onClick.subscribe([this, name] { journal.push_back(name + ".onClick"); });
        return b;
    }
};

TEST_F(EventSystemTest, TapOnAButtonClicksItAndATapBesideItDoesNot) {
    button(canvas->gameObject(), "play");
    tap(at(Vec2(0.0f)));
    EXPECT_EQ(take(), (Journal{"play.onClick"}));
    // Half of the 300 unit width is 150, so 160 lies 10 units outside.
    tap(at(Vec2(160.0f, 0.0f))); // just past its right edge
    EXPECT_TRUE(take().empty());
}

TEST_F(EventSystemTest, ReleaseDecidesTheClickButThePressedObjectHearsTheRelease) {
    GameObject& a = image(canvas->gameObject(), "a", Vec2(-300.0f, 0.0f), Vec2(200.0f)).gameObject();
    GameObject& b = image(canvas->gameObject(), "b", Vec2(300.0f, 0.0f), Vec2(200.0f)).gameObject();
    record(a, "a");
    record(b, "b");
    // The moves below span 600 canvas units, which is 300 pixels at the canvas scale of 0.5. A
    // drag starting there would add its own entries to the journal.
    events->setDragThreshold(1e6f); // no drags in this test

    // Pressed on a, released on b: a hears its release, nobody clicks.
    Input::pointerDown(at(Vec2(-300.0f, 0.0f)));
    // b records its events too, so its absence from the expected list shows that neither the move
    // nor the release was delivered to it.
    Input::pointerMove(at(Vec2(300.0f, 0.0f)));
    Input::pointerUp(at(Vec2(300.0f, 0.0f)));
    EXPECT_EQ(take(), (Journal{"a.down", "a.up"}));

    // Pressed on a, wandered off and came back: a click.
    Input::pointerDown(at(Vec2(-300.0f, 0.0f)));
    Input::pointerMove(at(Vec2(300.0f, 0.0f)));
    Input::pointerMove(at(Vec2(-290.0f, 10.0f)));
    Input::pointerUp(at(Vec2(-290.0f, 10.0f)));
    EXPECT_EQ(take(), (Journal{"a.down", "a.up", "a.click"}));

    // Pressed on empty canvas, released on a: nothing.
    Input::pointerDown(at(Vec2(0.0f, 600.0f)));
    // A release can click only the object that took the press. Here the press met no image, so a
    // stays silent although the pointer ends on it.
    Input::pointerUp(at(Vec2(-300.0f, 0.0f)));
    EXPECT_TRUE(take().empty());
}

TEST_F(EventSystemTest, DragEventsGoToThePressedObjectAfterTheThreshold) {
    GameObject& lever = image(canvas->gameObject(), "lever", Vec2(0.0f), Vec2(200.0f)).gameObject();
    record(lever, "lever");
    events->setDragThreshold(5.0f);
    // The offsets are added after at(), so they are window pixels and compare directly with the
    // threshold of 5: a move of 3 starts nothing, while the move to 300 yields both beginDrag and
    // the first drag. The lever reaches only 50 pixels from its centre, so the later events arrive
    // by virtue of the press, not of what is under the pointer. Released off the lever, it gets up
    // and endDrag but no click.
    Input::pointerDown(at(Vec2(0.0f)));
    Input::pointerMove(at(Vec2(0.0f)) + Vec2(3.0f, 0.0f));   // under the threshold
    Input::pointerMove(at(Vec2(0.0f)) + Vec2(0.0f, 300.0f)); // far off the lever
    Input::pointerMove(at(Vec2(0.0f)) + Vec2(0.0f, 310.0f));
    Input::pointerUp(at(Vec2(0.0f)) + Vec2(0.0f, 310.0f));
    EXPECT_EQ(take(), (Journal{"lever.down", "lever.beginDrag", "lever.drag", "lever.drag", "lever.up",
                               "lever.endDrag"}));
}

TEST_F(EventSystemTest, EventsClimbToTheNearestHandlerAmongTheParents) {
    // The panel has handlers but no graphic, so the ray cannot meet it directly. The label is what
    // gets hit, and the event must travel from there to its parent.
    GameObject& panel = rect(canvas->gameObject(), "panel", Vec2(0.0f), Vec2(400.0f));
    record(panel, "panel");
    image(panel, "label", Vec2(0.0f), Vec2(100.0f)); // a graphic without handlers
    tap(at(Vec2(0.0f)));
    EXPECT_EQ(take(), (Journal{"panel.down", "panel.up", "panel.click"}));
}

// One combination of the two group flags, with the journal that two taps must leave: the first
// over "below", the second over "ok".
struct BlockingCase {
    const char* name;
    bool groupInteractable;
    bool groupBlocksRaycasts;
    Journal expected;
};

class OpacityGroupTest : public EventSystemTest, public ::testing::WithParamInterface<BlockingCase> {};

TEST_P(OpacityGroupTest, AGroupOverAButtonDecidesWhatTheTapReaches) {
    const BlockingCase& c = GetParam();
    // Created before the popup, this button is the earlier sibling and is therefore drawn, and
    // hit, underneath it.
    button(canvas->gameObject(), "below");
    // A full-screen popup drawn over the button, with its own button elsewhere.
    GameObject& popup = rect(canvas->gameObject(), "popup", Vec2(0.0f), Vec2(0.0f));
    RectTransform::of(popup).stretch();
    // The half-transparent colour does not matter to the hit test: the shade takes taps as an
    // opaque image would.
    popup.addComponent<UiImage>().setColor(Color(0.0f, 0.0f, 0.0f, 0.5f));
    auto& group = popup.addComponent<CanvasGroup>();
    group.setInteractable(c.groupInteractable);
    group.setBlocksRaycasts(c.groupBlocksRaycasts);
    // As a child of the popup this button falls under the group's flags. At 600 units below the
    // centre it is clear of "below", which reaches only 100 units down, so the second tap cannot
    // click the wrong button.
    button(popup, "ok", Vec2(0.0f, -600.0f));

    // With both flags on, the first tap ends at the shade and the second clicks "ok". Without
    // blocking, the first tap reaches "below", and the second finds nothing because the group
    // takes "ok" out of the hit test as well.
    tap(at(Vec2(0.0f)));          // over "below", under the popup
    tap(at(Vec2(0.0f, -600.0f))); // over "ok"
    EXPECT_EQ(take(), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Groups, OpacityGroupTest,
    ::testing::Values(BlockingCase{"an open popup blocks what is below it", true, true,
                                   Journal{"ok.onClick"}},
                      BlockingCase{"a non-interactable popup still blocks, and its button is inert", false,
                                   true, Journal{}},
                      BlockingCase{"a popup that does not block lets taps through to below", true, false,
                                   Journal{"below.onClick"}},
                      BlockingCase{"interactable off and not blocking: only below reacts", false, false,
                                   Journal{"below.onClick"}}));

TEST_F(EventSystemTest, AGroupSwitchedBetweenTapsDecidesTheNextTap) {
    button(canvas->gameObject(), "below");
    GameObject& popup = rect(canvas->gameObject(), "popup", Vec2(0.0f), Vec2(0.0f));
    RectTransform::of(popup).stretch();
    UiImage& shade = popup.addComponent<UiImage>();
    auto& group = popup.addComponent<CanvasGroup>();
    // No frame or layout runs between the switches below, so a changed flag has to count at the
    // very next raycast.
    group.setBlocksRaycasts(false);
    Vec2 p = at(Vec2(0.0f));

    EXPECT_EQ(events->raycast(p)->gameObject().name(), "below") << "a group that does not block";
    group.setBlocksRaycasts(true);
    EXPECT_EQ(events->raycast(p), &shade) << "the same group blocking";
    group.setBlocksRaycasts(false);
    // Blocking is still off when the group is disabled. Hitting the shade again therefore proves
    // that the flag is ignored, not that it was reset.
    group.setEnabled(false);
    EXPECT_EQ(events->raycast(p), &shade) << "a disabled group has no effect";
    group.setEnabled(true);
    EXPECT_EQ(events->raycast(p)->gameObject().name(), "below") << "enabled again";
    // The group can only let graphics in its subtree be hit or not; it is no target itself. With
    // the shade off, the ray goes on to the button underneath.
    shade.setEnabled(false);
    group.setBlocksRaycasts(true);
    EXPECT_EQ(events->raycast(p)->gameObject().name(), "below") << "a blocking group without a graphic";
}

TEST_F(EventSystemTest, TopmostTargetFollowsSortingOrderSiblingOrderAndRaycastFlags) {
    UiImage& first = image(canvas->gameObject(), "first", Vec2(0.0f), Vec2(200.0f));
    UiImage& second = image(canvas->gameObject(), "second", Vec2(0.0f), Vec2(200.0f));
    Vec2 p = at(Vec2(0.0f));
    EXPECT_EQ(events->raycast(p), &second); // later sibling on top

    // Index 0 puts second before first among the siblings, which leaves first on top.
    second.gameObject().transform().setSiblingIndex(0);
    EXPECT_EQ(events->raycast(p), &first);

    first.setRaycastTarget(false);
    EXPECT_EQ(events->raycast(p), &second);
    scene.createObject("elsewhere"); // the canvas looks for what the pointer can meet again
    EXPECT_EQ(events->raycast(p), &second);
    first.setRaycastTarget(true);
    EXPECT_EQ(events->raycast(p), &first);

    // The expectations need the fixture's canvas to sort between these two: "over" on order 5
    // beats it, while "under" on order -1 shows up only once its images are gone.
    Canvas& below = makeCanvas("below", -1);
    Canvas& above = makeCanvas("above", 5);
    image(below.gameObject(), "under", Vec2(0.0f), Vec2(200.0f));
    UiImage& over = image(above.gameObject(), "over", Vec2(0.0f), Vec2(200.0f));
    EXPECT_EQ(events->raycast(p), &over);

    above.setSortingOrder(-2);
    EXPECT_EQ(events->raycast(p), &first);

    // A disabled canvas drops out before sorting counts, so even order 10 does not bring "over"
    // back.
    above.setEnabled(false);
    above.setSortingOrder(10);
    EXPECT_EQ(events->raycast(p), &first);

    // Two ways to take an image out, deactivating its object and disabling the component. With
    // both images gone and "above" still disabled, only the lowest canvas is left.
    first.gameObject().setActive(false);
    second.setEnabled(false);
    EXPECT_EQ(events->raycast(p)->gameObject().name(), "under");
}

TEST_F(EventSystemTest, ScriptedAndLivePointersTakeTheSamePath) {
    GameObject& a = image(canvas->gameObject(), "a", Vec2(0.0f), Vec2(300.0f)).gameObject();
    record(a, "a");
    Button& b = button(canvas->gameObject(), "b", Vec2(0.0f, 500.0f));
    // Recorded next to the onClick entry from button(), this shows the raw press event arriving
    // ahead of the click derived from the release.
    b.downEvent.subscribe([this](const PointerEventData&) { journal.push_back("b.downEvent"); });

    // The moves of 40 and 80 units stay inside a, which reaches 150 units from its centre, so the
    // release still clicks although a drag took place. The first move is 20 pixels, so the default
    // drag threshold has to be smaller than that.
    std::vector<TimedInput> script = {
        {0.00, TimedInput::Type::Down, at(Vec2(0.0f)), ""},
        {0.10, TimedInput::Type::Move, at(Vec2(0.0f, 40.0f)), ""},
        {0.20, TimedInput::Type::Move, at(Vec2(0.0f, 80.0f)), ""},
        {0.30, TimedInput::Type::Up, at(Vec2(0.0f, 80.0f)), ""},
        {0.40, TimedInput::Type::Down, at(Vec2(0.0f, 500.0f)), ""},
        {0.50, TimedInput::Type::Up, at(Vec2(0.0f, 500.0f)), ""},
    };

    // Live: each event handed to Input as the frame dispatches it.
    for (const TimedInput& e : script) {
        // This pass ignores the times; only the order of the events counts.
        if (e.type == TimedInput::Type::Down) Input::pointerDown(e.position);
        if (e.type == TimedInput::Type::Move) Input::pointerMove(e.position);
        if (e.type == TimedInput::Type::Up) Input::pointerUp(e.position);
    }
    Journal live = take();

    // Scripted: the same events from a timeline, delivered as time passes.
    InputTimeline timeline;
    for (const TimedInput& e : script)
        timeline.add(e);
    InputPlayer player(timeline);
    // Events are 0.1 apart and the step is 0.05, so a step delivers at most one. Running on past
    // the last event at 0.50 ensures that rounding in the summed t cannot leave it undelivered.
    for (double t = 0.0; t <= 0.6; t += 0.05) {
        player.deliverUntil(t);
        Input::dispatchQueued(); // as the frame does once its time begins
    }
    Journal scripted = take();

    EXPECT_EQ(live, (Journal{"a.down", "a.beginDrag", "a.drag", "a.drag", "a.up", "a.click", "a.endDrag",
                             "b.downEvent", "b.onClick"}));
    // The live journal was compared with a literal list first, so equality here cannot come from
    // two runs that are wrong in the same way.
    EXPECT_EQ(scripted, live);
}

TEST_F(EventSystemTest, ButtonStateTintsItsGraphicAndInteractableGatesTheClick) {
    Button& b = button(canvas->gameObject(), "b");
    Graphic& g = *b.targetGraphic();
    EXPECT_EQ(g.tint(), b.colors().normal);
    Input::pointerDown(at(Vec2(0.0f)));
    EXPECT_EQ(b.state(), Button::State::Pressed);
    EXPECT_EQ(g.tint(), b.colors().pressed);
    Input::pointerUp(at(Vec2(0.0f)));
    EXPECT_EQ(b.state(), Button::State::Highlighted); // the pointer still hovers it
    EXPECT_EQ(take(), (Journal{"b.onClick"}));

    // The tint has to change within this call, as no frame or pointer event follows before the
    // check.
    b.setInteractable(false);
    EXPECT_EQ(g.tint(), b.colors().disabled);
    int clicks = 0;
    b.clickEvent.subscribe([&](const PointerEventData&) { ++clicks; });
    tap(at(Vec2(0.0f)));
    EXPECT_EQ(clicks, 1);        // code still hears the raw click ...
    EXPECT_TRUE(take().empty()); // ... but onClick stays silent
}

TEST_F(EventSystemTest, AClickThatDestroysItsButtonLeavesNothingDangling) {
    Button& b = button(canvas->gameObject(), "b");
    GameObject& go = b.gameObject();
    // Subscribed after the journal entry made in button(), so the click is recorded and the object
    // is then destroyed in the middle of its own event dispatch.
    b.onClick.subscribe([&go] { destroy(go); });
    tap(at(Vec2(0.0f)));
    // Lets a frame pass after the destruction. The move and tap that follow land where the button
    // was, so a press or hover target kept from before would show up as a second entry.
    scene.frame(0.02);
    Input::pointerMove(at(Vec2(10.0f)));
    tap(at(Vec2(0.0f)));
    EXPECT_EQ(take(), (Journal{"b.onClick"}));
}

TEST_F(EventSystemTest, SliderFollowsPressAndDragAlongItsTrack) {
    // A 1000-unit track centred on the canvas: window x 20..520.
    GameObject& track = rect(canvas->gameObject(), "slider", Vec2(0.0f), Vec2(1000.0f, 100.0f));
    // Gives the track a graphic, without which a press would have nothing to hit.
    track.addComponent<UiImage>();
    Slider& s = track.addComponent<Slider>();
    GameObject& fillArea = rect(track, "fill area", Vec2(0.0f), Vec2(0.0f));
    RectTransform::of(fillArea).stretch();
    GameObject& fill = rect(fillArea, "fill", Vec2(0.0f), Vec2(0.0f));
    // The fill lies over the track; as no raycast target it leaves the press to the track's own
    // image.
    fill.addComponent<UiImage>().setRaycastTarget(false);
    s.setFillRect(&RectTransform::of(fill));
    // With no size delta the fill is exactly as wide as the part of the fill area its anchors
    // span, which lets its width be compared with the value below.
    RectTransform::of(fill).setSizeDelta(Vec2(0.0f));
    s.setRange(0.0f, 10.0f);
    // Values snap to the nearest whole number: 31 % of 10 is 3.1 and gives 3, 76 % is 7.6 and
    // gives 8. Window x 600 lies past the track's end at 520 and is held at 10.
    s.setWholeNumbers(true);
    std::vector<float> values;
    s.onValueChanged.subscribe([&](float v) { values.push_back(v); });

    Input::pointerDown(Vec2(20.0f + 500.0f * 0.31f, 480.0f)); // 31 % along
    EXPECT_EQ(s.value(), 3.0f);
    Input::pointerMove(Vec2(20.0f + 500.0f * 0.76f, 480.0f));
    Input::pointerMove(Vec2(600.0f, 100.0f)); // past the end, off the slider
    Input::pointerUp(Vec2(600.0f, 100.0f));
    // Three entries for four input events: the release at an unchanged position reports nothing.
    EXPECT_EQ(values, (std::vector<float>{3.0f, 8.0f, 10.0f}));
    canvas->updateLayout();
    // At value 10 of 10 the fill takes the whole 500 pixel track; at 5 it takes half, 250. The
    // layout has to run first for windowRect to show the new size.
    EXPECT_NEAR(RectTransform::of(fill).windowRect().size.x, 500.0f, 1e-3f);

    s.setValue(5.0f);
    canvas->updateLayout();
    EXPECT_NEAR(RectTransform::of(fill).windowRect().size.x, 250.0f, 1e-3f);
}

} // namespace
