#include <gtest/gtest.h>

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
    InputTimeline again = InputTimeline::parse(timeline.toJson(), "again.json");
    ASSERT_EQ(again.events().size(), 4u);
    EXPECT_DOUBLE_EQ(again.events()[2].t, 2.0);
    EXPECT_EQ(again.events()[3].key, "F1");
}

TEST(InputTimelineTest, MalformedEventsAreRejectedNamingTheEvent) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"events": [{"t": 1, "type": "down", "x": 1}]})", "F.json: /events/0/y: missing required key"},
        {R"({"events": [{"t": 1, "type": "tap", "x": 1, "y": 2}]})", "/events/0/type: unknown event type"},
        {R"({"events": [{"t": "soon", "type": "key", "key": "F1"}]})", "/events/0/t: expected number"},
        {R"({"events": [{"t": 2, "type": "key", "key": "F1"}, {"t": 1, "type": "key", "key": "F2"}]})",
         "/events/1/t: events must be in time order"},
        {R"({"events": [{"t": 1, "type": "key", "key": "F1", "x": 3}]})", "/events/0/x: unknown key"},
        {R"({"evnts": []})", "/evnts: unknown key"},
        {R"({"events": [)", "F.json: parse error"},
    };
    for (const Case& c : cases) {
        try {
            InputTimeline::parse(c.text, "F.json");
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << "message: " << e.what() << "\nexpected: " << c.expected;
        }
    }
}

TEST(InputPlayerTest, DeliversDueEventsAndReleasesKeysNextFrame) {
    Input::reset();
    InputTimeline timeline = InputTimeline::parse(
        R"({"events": [{"t": 0.5, "type": "down", "x": 10, "y": 20}, {"t": 1.0, "type": "key", "key": "F1"},
                       {"t": 1.0, "type": "up", "x": 30, "y": 40}]})",
        "F.json");
    InputPlayer player(timeline);
    player.deliverUntil(0.4);
    EXPECT_FALSE(Input::getMouseButton());
    player.deliverUntil(0.5);
    EXPECT_TRUE(Input::getMouseButtonDown());
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 20));
    Input::endFrame();
    EXPECT_TRUE(Input::getMouseButton());
    EXPECT_FALSE(Input::getMouseButtonDown());
    player.deliverUntil(1.0);
    EXPECT_TRUE(Input::getKeyDown("F1"));
    EXPECT_TRUE(Input::getMouseButtonUp());
    Input::endFrame();
    player.deliverUntil(1.1);
    EXPECT_FALSE(Input::getKey("F1"));
    EXPECT_TRUE(Input::getKeyUp("F1"));
    EXPECT_TRUE(player.finished());
}

TEST(InputRecorderTest, RecordsWhatTheInputLayerReceives) {
    Input::reset();
    InputRecorder recorder;
    Input::pointerDown({1, 2});
    Input::pointerMove({3, 4});
    Input::keyDown("Space");
    Input::keyDown("Space"); // held key repeat is not a second press
    Input::pointerUp({3, 4});
    const auto& events = recorder.timeline().events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2].key, "Space");
    EXPECT_EQ(events[3].type, TimedInput::Type::Up);
}

} // namespace
