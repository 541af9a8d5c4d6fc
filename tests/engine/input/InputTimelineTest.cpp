/*
 * Follows input events from JSON text through InputTimeline and InputPlayer into Input, and back
 * through InputRecorder. The player only queues events; Input acts on them at dispatchQueued, and
 * endFrame clears the down and up states that last one frame. A frame therefore has to deliver,
 * dispatch, be read and then end, in that order. Input and Time are global state shared by the
 * tests, so each test that uses them resets them first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputTimeline.h"
#include "engine/json/Json.h"

using namespace engine;

namespace {

TEST(InputTimelineTest, ParsesTheDocumentedFormatAndWritesItBack) {
    const std::string text = R"({"events": [{"t": 1.5, "type": "down", "x": 270, "y": 800},
        {"t": 1.6, "type": "move", "x": 270, "y": 700}, {"t": 2.0, "type": "up", "x": 270, "y": 700},
        {"t": 3.0, "type": "key", "key": "F1"}]})";
    InputTimeline timeline = InputTimeline::parse(text, "F.json");
    ASSERT_EQ(timeline.events().size(), 4u);
    EXPECT_EQ(timeline.events()[0].type, TimedInput::Type::Down);
    EXPECT_EQ(timeline.events()[1].position, Vec2(270, 700));
    EXPECT_EQ(timeline.events()[3].key, "F1");
    // Parsing the written text again, instead of comparing it with the first text, leaves key
    // order and number format free while still showing that the events survive.
    InputTimeline again = InputTimeline::parse(timeline.toJson(), "again.json");
    ASSERT_EQ(again.events().size(), 4u);
    EXPECT_DOUBLE_EQ(again.events()[2].t, 2.0);
    EXPECT_EQ(again.events()[3].key, "F1");
}

TEST(InputTimelineTest, MalformedEventsAreRejectedNamingTheEvent) {
    struct Case {
        const char* text;
        // Searched for anywhere in the message, so a case may leave out the file name and give
        // only the path and the reason.
        const char* expected;
    };
    // Each text breaks one rule, and the path must lead to the offending value or event. Frames
    // count from 1, so with a single frame length an event in frame 2 is already too late. Times
    // have an upper limit that holds for releases as well as presses.
    const Case cases[] = {
        {R"({"events": [{"t": 1, "type": "down", "x": 1}]})", "F.json: /events/0/y: missing required key"},
        {R"({"events": [{"t": 1, "type": "tap", "x": 1, "y": 2}]})", "/events/0/type: unknown event type"},
        {R"({"events": [{"t": "soon", "type": "key", "key": "F1"}]})", "/events/0/t: expected number"},
        {R"({"events": [{"t": 2, "type": "key", "key": "F1"}, {"t": 1, "type": "key", "key": "F2"}]})",
         "/events/1/t: events must be in time order"},
        {R"({"events": [{"t": 1, "type": "key", "key": "F1", "x": 3}]})", "/events/0/x: unknown key"},
        {R"({"evnts": []})", "/evnts: unknown key"},
        {R"({"events": [{"t": 1, "type": "key", "key": "F1", "release": 0.5}]})",
         "/events/0/release: a key is released after it is pressed"},
        {R"({"events": [{"t": 86400.5, "type": "up", "x": 1, "y": 2}]})",
         "/events/0/t: time must be at most 86400 s"},
        {R"({"events": [{"t": 1, "type": "key", "key": "F1", "release": 1e300}]})",
         "/events/0/release: time must be at most 86400 s"},
        {R"({"frameLengths": [0.02, 0.02], "events": [{"t": 0, "type": "key", "key": "F1"}]})",
         "/events/0: a recording with frameLengths gives every event its frame"},
        {R"({"frameLengths": [0.02], "events": [{"t": 0, "frame": 2, "type": "up", "x": 1, "y": 2}]})",
         "/events/0/frame: after the last recorded frame"},
        {R"({"frameLengths": [0.02, -1], "events": []})",
         "/frameLengths/1: a frame length must not be negative"},
        {R"({"seed": -3, "events": []})", "/seed: expected a whole number"},
        {R"({"events": [)", "F.json: /events/0: parse error"},
    };
    for (const Case& c : cases) {
        try {
            InputTimeline::parse(c.text, "F.json");
            // ADD_FAILURE records the failure and goes on, so one accepted text does not hide the
            // results of the later cases.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << "message: " << e.what() << "\nexpected: " << c.expected;
        }
    }
}

TEST(InputTest, QueuedEventsWaitForDispatchAndArriveInOrder) {
    Input::reset();
    std::vector<PointerEvent::Type> seen;
    // The handler writes to a local vector by reference, so it has to be unsubscribed before the
    // test returns; Input outlives the vector.
    auto token = Input::onPointer().subscribe([&](const PointerEvent& e) { seen.push_back(e.type); });
    Input::queuePointerDown({5, 6});
    Input::queueKeyDown("Space");
    Input::queuePointerMove({7, 8});
    Input::queuePointerUp({7, 8});
    EXPECT_TRUE(Input::hasQueued());
    EXPECT_FALSE(Input::getMouseButtonDown()) << "nothing is handled while events are queued";
    EXPECT_FALSE(Input::getKey("Space"));
    EXPECT_TRUE(seen.empty());

    Input::dispatchQueued();
    EXPECT_FALSE(Input::hasQueued());
    using T = PointerEvent::Type;
    // The key event queued between the pointer events does not reach the pointer handler, and the
    // other three keep their order.
    EXPECT_EQ(seen, (std::vector<T>{T::Down, T::Move, T::Up}));
    // Press and release were dispatched in the same frame, so both one-frame states are true at
    // once. The position is that of the last event handled.
    EXPECT_TRUE(Input::getMouseButtonDown());
    EXPECT_TRUE(Input::getMouseButtonUp());
    EXPECT_EQ(Input::mousePosition(), Vec2(7, 8));
    EXPECT_TRUE(Input::getKeyDown("Space"));
    Input::onPointer().unsubscribe(token);
    Input::reset();
}

TEST(InputPlayerTest, QueuesDueEventsAndReleasesKeysNextFrame) {
    Input::reset();
    InputTimeline timeline = InputTimeline::parse(
        R"({"events": [{"t": 0.5, "type": "down", "x": 10, "y": 20}, {"t": 1.0, "type": "key", "key": "F1"},
                       {"t": 1.0, "type": "up", "x": 30, "y": 40}]})",
        "F.json");
    InputPlayer player(timeline);
    // Ending the previous frame comes first: it clears the old down and up states before the new
    // events arrive, which leaves the new ones readable after the call.
    auto frame = [&](double now) {
        Input::endFrame();
        player.deliverUntil(now);
        Input::dispatchQueued();
    };
    frame(0.4);
    EXPECT_FALSE(Input::getMouseButton());
    // An event is due once the time reaches its own, so 0.5 delivers the one at 0.5. The frame is
    // built by hand here to look at Input between queueing and dispatch.
    player.deliverUntil(0.5);
    EXPECT_FALSE(Input::getMouseButton()) << "queued for the frame, not delivered";
    Input::dispatchQueued();
    EXPECT_TRUE(Input::getMouseButtonDown());
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 20));
    // The press was one frame ago: the button still reads as held, but no longer as newly down.
    frame(0.6);
    EXPECT_TRUE(Input::getMouseButton());
    EXPECT_FALSE(Input::getMouseButtonDown());
    frame(1.0);
    EXPECT_TRUE(Input::getKeyDown("F1"));
    EXPECT_TRUE(Input::getMouseButtonUp());
    // F1 was given no release, so the player lets it go in the frame after the press. Only after
    // that release is it expected to be finished.
    frame(1.1);
    EXPECT_FALSE(Input::getKey("F1"));
    EXPECT_TRUE(Input::getKeyUp("F1"));
    EXPECT_TRUE(player.finished());
}

// A recording replays by its frame numbers, whatever the times say, and a key stays held for
// the frames it was held; one pressed and released within a frame reads as both in that frame.
TEST(InputPlayerTest, ReplaysARecordingFrameForFrameWithKeysHeldAsRecorded) {
    Input::reset();
    // The five frames add up to 0.5 s while every event claims t = 9, so a player going by time
    // would deliver none of them. G is released in frame 6, one past the last frame, which the
    // parser accepts as held to the end.
    InputTimeline timeline = InputTimeline::parse(
        R"({"frameLengths": [0.1, 0.1, 0.1, 0.1, 0.1],
            "events": [{"t": 9, "frame": 2, "type": "key", "key": "M", "releaseFrame": 4},
                       {"t": 9, "frame": 3, "type": "key", "key": "F1", "releaseFrame": 3},
                       {"t": 9, "frame": 3, "type": "down", "x": 1, "y": 2},
                       {"t": 9, "frame": 5, "type": "key", "key": "G", "releaseFrame": 6}]})",
        "R.json");
    ASSERT_TRUE(timeline.hasFrames());
    InputPlayer player(timeline);
    struct Seen {
        bool m, mUp, f1Down, f1Up, f1, pointer, g;
    };
    // One row for each frame, in the order of the fields above. The pointer goes down in frame 3
    // and has no up event, so it stays true from there on.
    const Seen expected[] = {
        {false, false, false, false, false, false, false}, // frame 1
        {true, false, false, false, false, false, false},  // 2: M goes down
        {true, false, true, true, false, true, false},     // 3: F1 down and up, the pointer down
        {false, true, false, false, false, true, false},   // 4: M released
        {false, false, false, false, false, true, true},   // 5: G held to the end
    };
    for (std::uint64_t frame = 1; frame <= 5; ++frame) {
        SCOPED_TRACE(frame);
        player.deliverFrame(frame);
        Input::dispatchQueued();
        const Seen& e = expected[frame - 1];
        EXPECT_EQ(Input::getKey("M"), e.m);
        EXPECT_EQ(Input::getKeyUp("M"), e.mUp);
        EXPECT_EQ(Input::getKeyDown("F1"), e.f1Down);
        EXPECT_EQ(Input::getKeyUp("F1"), e.f1Up);
        EXPECT_EQ(Input::getKey("F1"), e.f1);
        EXPECT_EQ(Input::getMouseButton(), e.pointer);
        EXPECT_EQ(Input::getKey("G"), e.g);
        // Called after the checks, because it would wipe the down and up states they read.
        Input::endFrame();
    }
    Input::reset();
}

TEST(InputRecorderTest, RecordsEachEventsFrameKeyHoldsAndFrameLengths) {
    Input::reset();
    Time::reset();
    // Created before any input arrives, so that it takes part from the first event on; the seed is
    // simply carried into the timeline.
    InputRecorder recorder(42);
    Time::beginFrame(0.016);
    Input::pointerDown({1, 2});
    Input::pointerMove({3, 4});
    Input::keyDown("Space");
    Input::keyDown("Space"); // held key repeat is not a second press
    Input::keyDown("M");
    Input::pointerUp({3, 4});
    // Closes frame 1 and stores its length, so whatever comes next belongs to frame 2.
    recorder.frameEnded(0.016);
    Time::beginFrame(0.021);
    Input::keyUp("Space");
    recorder.frameEnded(0.021);
    // Gives keys still down a release one past the last frame: two frames were recorded, so M gets
    // 3.
    recorder.finish(); // M is still held

    const InputTimeline& timeline = recorder.timeline();
    const auto& events = timeline.events();
    // Down, move, Space, M and up. A release is stored in the event of its press, so letting go of
    // Space adds no event.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[2].key, "Space");
    EXPECT_EQ(events[4].type, TimedInput::Type::Up);
    EXPECT_EQ(events[4].frame, 1u);
    EXPECT_DOUBLE_EQ(events[4].t, 0.0) << "stamped with the start of the frame taking it";
    EXPECT_EQ(events[2].releaseFrame, 2u);
    // Space went up during the second frame, which began when the first 0.016 s had passed.
    EXPECT_DOUBLE_EQ(*events[2].release, 0.016);
    EXPECT_EQ(events[3].releaseFrame, 3u) << "held to the end: released after the last frame";
    EXPECT_EQ(timeline.frameLengths(), (std::vector<double>{0.016, 0.021}));
    EXPECT_EQ(timeline.seed(), 42u);

    // Written and read back, nothing is lost: the times and lengths keep every digit.
    InputTimeline again = InputTimeline::parse(timeline.toJson(), "again.json");
    // Comparing the written texts covers every field at once, including the release times and
    // frames.
    EXPECT_EQ(again.toJson(), timeline.toJson());
    EXPECT_EQ(again.frameLengths(), timeline.frameLengths());
    EXPECT_EQ(again.seed(), 42u);
    Input::reset();
}

} // namespace
