/*
 * Tests how a sequence plays tweens, intervals and callbacks along one timeline: where steps are
 * placed, what long frames, loops, early ends and dead targets do to them, and who controls the
 * children. The tests build a sequence, advance the scene, mostly by quarter seconds, and compare
 * the animated floats and the log. Log entries carry the frame's clock time, so they check order
 * and timing together. A sequence has to be filled before its first frame, because later additions
 * are ignored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace engine;

namespace {

class SequenceTest : public TweenFixture {};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksRunOnTheTimeline) {
    float w = 0;
    Sequence s = tween::sequence();
    s.append(tweenOf(x, 1.0f, 1.0f).onComplete([&] { note("x done"); }))                // 0 .. 1
        .join(tweenOf(y, 1.0f, 0.5f).onComplete([&] { note("y done"); }))               // 0 .. 0.5
        .appendInterval(0.5f)                                                           // 1 .. 1.5
        .appendCallback([&] { note("after interval"); })                                // 1.5
        .append(tweenOf(z, 1.0f, 0.5f).setRelative().onStart([&] { note("z start"); })) // 1.5 .. 2
        .insertCallback(0.5f, [&] { note("half"); })
        .insert(0.25f, tweenOf(w, 1.0f, 0.25f).onStart([&] { note("w start"); }));
    s.onComplete([&] { note("sequence done"); });
    EXPECT_FLOAT_EQ(s.duration(), 2.0f);

    frames(1);
    EXPECT_EQ(x, 0.25f);
    EXPECT_EQ(y, 0.5f);
    // Five frames in, the clock is at 1.25 s, inside the interval, so z can still be moved before
    // its step begins at 1.5 s.
    frames(4);
    z = 5.0f; // the relative step reads its start only when the timeline reaches it
    frames(1);
    // The step starts on this frame with no time elapsed, so z shows its start value; two more
    // frames take it to 5 + 1 = 6.
    EXPECT_EQ(z, 5.0f);
    frames(2);
    EXPECT_EQ(z, 6.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"w start@0.250000", "y done@0.500000", "half@0.500000",
                                             "x done@1.000000", "after interval@1.500000", "z start@1.500000",
                                             "sequence done@2.000000"}));
    EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTest, ALongFrameRunsEveryStepInTimelineOrder) {
    Sequence s = tween::sequence();
    s.append(tweenOf(x, 4.0f, 0.5f))
        .appendCallback([&] { note("x=" + std::to_string(int(x))); })
        .append(tweenOf(x, 2.0f, 0.5f).setRelative()) // chains from where the first ended
        .appendCallback([&] { note("x=" + std::to_string(int(x))); });
    scene.frame(0.3);
    scene.frame(0.3); // crosses the first tween's end, the callback and the second's start
    scene.frame(0.3);
    scene.frame(0.3);
    EXPECT_EQ(x, 6.0f);
    ASSERT_EQ(log.size(), 2u);
    // The callbacks run in the frames ending at 0.6 s and 1.2 s, and the log is stamped with those
    // clock times, not the timeline's 0.5 and 1.0, so the comparison stops before the time.
    EXPECT_EQ(log[0].substr(0, 3), "x=4");
    EXPECT_EQ(log[1].substr(0, 3), "x=6");
}

TEST_F(SequenceTest, RestartLoopsReplayChildrenAndCallbacks) {
    int calls = 0;
    Sequence s = tween::sequence();
    s.append(tweenOf(x, 10.0f, 0.5f)).appendCallback([&] { ++calls; }).append(tweenOf(y, 10.0f, 0.5f));
    s.setLoops(2);
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        frames(1);
        // Packs both values into one number: 10.05 means x = 10 and y = 5.
        seen.push_back(x + y / 100.0f);
    }
    // At exactly 1 s the first pass has ended and the second begins from the start values.
    EXPECT_EQ(seen, (std::vector<float>{5.0f, 10.0f, 10.05f, 0.0f, 5.0f, 10.0f, 10.05f, 10.1f}));
    EXPECT_EQ(calls, 2);
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
    Sequence s = tween::sequence();
    s.append(tweenOf(x, 10.0f, 0.5f)).append(tweenOf(y, 10.0f, 0.5f));
    s.setLoops(2, LoopType::Yoyo);
    std::vector<float> xs;
    std::vector<float> ys;
    for (int i = 0; i < 8; ++i) {
        frames(1);
        xs.push_back(x);
        ys.push_back(y);
    }
    // The second pass undoes the steps in reverse: y falls from 10 to 0 between 1 and 1.5 s while
    // x holds, then x falls until 2 s.
    EXPECT_EQ(xs, (std::vector<float>{5, 10, 10, 10, 10, 10, 5, 0}));
    EXPECT_EQ(ys, (std::vector<float>{0, 0, 5, 10, 5, 0, 0, 0}));
}

TEST_F(SequenceTest, KillingTheSequenceFromItsCallbackStopsTheRest) {
    Sequence s = tween::sequence();
    s.append(tweenOf(x, 1.0f, 0.25f)).appendCallback([&] { s.kill(); }).append(tweenOf(y, 1.0f, 0.25f));
    frames(4);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_FALSE(s.isActive());
}

// complete() is called while the sequence is still updating x. The remaining steps run within that
// same frame, so both notes carry 0.25 even though the timeline is 1 s long.
TEST_F(SequenceTest, CompletingFromAChildCallbackFinishesTheTimelineOnce) {
    Sequence s = tween::sequence();
    s.append(tweenOf(x, 1.0f, 0.5f).onUpdate([&] { s.complete(); }))
        .appendCallback([&] { note("end"); })
        .append(tweenOf(y, 1.0f, 0.5f));
    s.onComplete([&] { note("done"); });
    frames(1);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"end@0.250000", "done@0.250000"}));
    EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTest, ATimelineCannotBeChangedOnceItPlays) {
    Sequence s = tween::sequence();
    s.append(tweenOf(x, 1.0f, 0.5f)).appendCallback([&] { s.appendCallback([&] { note("late"); }); });
    frames(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(x, 1.0f);
}

TEST_F(SequenceTest, AChildWhoseTargetDiesIsSkippedAndTheTimelineGoesOn) {
    GameObject& icon = scene.createObject("icon");
    int touched = 0;
    Sequence s = tween::sequence();
    s.append(tween::to([] { return 0.0f; }, [&](const float&) { ++touched; }, 1.0f, 0.5f).setTarget(icon))
        .appendCallback([&] { note("landed"); });
    frames(1);
    EXPECT_EQ(touched, 1);
    // The dead child still takes up its half second, so the callback lands at 0.5 s rather than
    // right after the destruction.
    destroy(icon);
    frames(2);
    EXPECT_EQ(touched, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"landed@0.500000"}));
}

TEST_F(SequenceTest, ChildrenAreDrivenByTheSequenceOnly) {
    Tween child = tweenOf(x, 1.0f, 1.0f).setId(9);
    Sequence s = tween::sequence();
    s.append(child).setId(4);
    EXPECT_EQ(TweenManager::count(), 1); // only the sequence is a root
    EXPECT_EQ(TweenManager::kill(9), 0);
    child.kill(); // ignored: the sequence owns it
    child.pause();
    frames(2);
    EXPECT_EQ(x, 0.5f);
    // A tween already playing on its own cannot be moved into a sequence.
    Tween running = tweenOf(y, 1.0f, 1.0f);
    frames(1);
    Sequence other = tween::sequence();
    // Refused, so the new sequence stays empty and y goes on playing by itself.
    other.append(running);
    EXPECT_FLOAT_EQ(other.duration(), 0.0f);
    EXPECT_TRUE(running.isPlaying());
    EXPECT_EQ(TweenManager::kill(4, true), 1);
    EXPECT_EQ(x, 1.0f);
}

TEST_F(SequenceTest, ACallbackStepStartsATweenThatRunsAlongside) {
    Sequence s = tween::sequence();
    s.appendCallback([&] { tweenOf(y, 1.0f, 1.0f); }).append(tweenOf(x, 1.0f, 1.0f));
    frames(4);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 0.75f); // created during the first tick, it starts on the next one
    frames(1);
    EXPECT_EQ(y, 1.0f);
}

} // namespace
