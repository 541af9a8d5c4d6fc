/*
 * Checks how frame time drives fixed steps, delayed calls and coroutines. The tests feed the scene
 * frames of known length and compare counters or logs kept by small behaviours, so the expected
 * results follow from adding up the frame times. They also cover what happens to pending work when
 * its owner is disabled, deactivated or destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

struct StepCounter : Behaviour {
    int fixedSteps = 0;
    void fixedUpdate() override { ++fixedSteps; }
};

class SchedulingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        // One test sets the scale to 0, which must not slow down the next.
        Time::setTimeScale(1.0f);
    }
    Scene scene;
};

TEST_F(SchedulingTest, FixedStepsFollowAccumulatedFrameTime) {
    StepCounter& counter = scene.createObject("c").addComponent<StepCounter>();
    std::vector<int> pattern;
    for (int i = 0; i < 6; ++i) {
        scene.frame(0.05);
        pattern.push_back(scene.lastFixedSteps());
    }
    // Time left over is carried on: 0.05 s holds two steps of 0.02 s and leaves 0.01 s, so the
    // next frame has 0.06 s and holds three. Six frames make 0.3 s, or 15 steps.
    EXPECT_EQ(pattern, (std::vector<int>{2, 3, 2, 3, 2, 3}));
    EXPECT_EQ(counter.fixedSteps, 15);
}

TEST_F(SchedulingTest, LongFrameCountsAsAThirdOfASecond) {
    scene.createObject("c").addComponent<StepCounter>();
    scene.frame(1.0);
    EXPECT_EQ(scene.lastFixedSteps(), 16); // 1/3 s holds 16 whole steps of 0.02 s
    // The limit applies to scaled time only; the unscaled delta still reports the full second.
    EXPECT_NEAR(Time::deltaTime(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0, 1e-6);
}

TEST_F(SchedulingTest, TimeScaleZeroStopsFixedStepsAndScaledTime) {
    scene.createObject("c").addComponent<StepCounter>();
    Time::setTimeScale(0.0f);
    scene.frame(0.1);
    EXPECT_EQ(scene.lastFixedSteps(), 0);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    EXPECT_NEAR(Time::unscaledTime(), 0.1, 1e-6);
}

struct Invoker : Behaviour {
    std::vector<std::string> calls;
};

TEST_F(SchedulingTest, DelayedCallsRunOnTimeAndCancelByName) {
    Invoker& inv = scene.createObject("i").addComponent<Invoker>();
    scene.start();
    inv.invoke("a", 0.1, [&] { inv.calls.push_back("a"); });
    inv.invoke("b", 0.1, [&] { inv.calls.push_back("b"); });
    inv.invoke("c", 0.3, [&] { inv.calls.push_back("c"); });
    EXPECT_TRUE(inv.isInvoking("b"));
    // a is due at the same moment as b, so this also shows that cancelling by name leaves the
    // others alone.
    inv.cancelInvoke("b");
    EXPECT_FALSE(inv.isInvoking("b"));
    EXPECT_TRUE(inv.isInvoking());

    scene.frame(0.05);
    EXPECT_TRUE(inv.calls.empty());
    // The second 0.05 s reaches the delay of 0.1 s.
    scene.frame(0.05);
    EXPECT_EQ(inv.calls, (std::vector<std::string>{"a"}));
    inv.setEnabled(false); // delayed calls survive a disabled behaviour
    // Four more frames bring the total to 0.3 s, when c falls due. After that nothing is pending,
    // since a call that has run is dropped.
    for (int i = 0; i < 4; ++i) scene.frame(0.05);
    EXPECT_EQ(inv.calls, (std::vector<std::string>{"a", "c"}));
    EXPECT_FALSE(inv.isInvoking());
}

TEST_F(SchedulingTest, DelayedCallDiesWithItsObject) {
    GameObject& o = scene.createObject("i");
    Invoker& inv = o.addComponent<Invoker>();
    scene.start();
    bool ran = false;
    inv.invoke("boom", 0.05, [&] { ran = true; });
    destroy(o);
    // Runs for 0.25 s, five times the delay, so a call that outlived its object would show.
    for (int i = 0; i < 5; ++i) scene.frame(0.05);
    EXPECT_FALSE(ran);
}

struct Sequencer : Behaviour {
    std::vector<std::string> log;
    // Each line in the log marks one resumption, so the tests can tell how far the coroutine got
    // after each frame.
    Coroutine run() {
        log.push_back("begin");
        co_await nextFrame();
        log.push_back("frame");
        co_await waitSeconds(0.5);
        log.push_back("half");
        co_await waitForFixedUpdate();
        log.push_back("fixed");
    }
    Coroutine forever() {
        for (;;) {
            log.push_back("tick");
            co_await nextFrame();
        }
    }
};

TEST_F(SchedulingTest, CoroutineRunsFirstStepAtOnceThenAcrossFrames) {
    Sequencer& s = scene.createObject("s").addComponent<Sequencer>();
    scene.start();
    s.startCoroutine(s.run());
    EXPECT_EQ(s.log, (std::vector<std::string>{"begin"}));
    scene.frame(0.1);
    EXPECT_EQ(s.log.back(), "frame");
    for (int i = 0; i < 4; ++i) scene.frame(0.1);
    EXPECT_EQ(s.log.back(), "frame") << "0.4 s of the 0.5 s wait";
    // The wait began in the first frame, at 0.1 s, so it ends at 0.6 s, in the sixth frame.
    scene.frame(0.1);
    EXPECT_EQ(s.log.back(), "half");
    // The previous frame ended with half as its last entry, so its fixed steps did not satisfy the
    // new wait; those of this frame do.
    scene.frame(0.1);
    EXPECT_EQ(s.log.back(), "fixed");
}

TEST_F(SchedulingTest, CoroutineStopsOnDeactivationAndByName) {
    GameObject& o = scene.createObject("s");
    Sequencer& s = o.addComponent<Sequencer>();
    scene.start();
    s.startCoroutine(s.forever());
    scene.frame(0.02);
    // One tick came from startCoroutine itself and one from the frame.
    EXPECT_EQ(s.log.size(), 2u);
    o.setActive(false);
    o.setActive(true);
    scene.frame(0.02);
    scene.frame(0.02);
    EXPECT_EQ(s.log.size(), 2u) << "deactivation ends the coroutine for good";

    CoroutineId id = s.startCoroutine(s.forever());
    scene.frame(0.02);
    // The new coroutine adds two ticks in the same way, taking the log from 2 to 4.
    EXPECT_EQ(s.log.size(), 4u);
    s.stopCoroutine(id);
    scene.frame(0.02);
    EXPECT_EQ(s.log.size(), 4u);
}

TEST_F(SchedulingTest, CoroutineOnDestroyedObjectIsFreedWithoutRunning) {
    GameObject& o = scene.createObject("s");
    Sequencer& s = o.addComponent<Sequencer>();
    scene.start();
    s.startCoroutine(s.forever());
    // The coroutine is suspended in nextFrame() here and would never end by itself, so its frame
    // has to be freed along with the object.
    destroy(o);
    scene.frame(0.02); // ASan would catch a resumed or leaked frame
    SUCCEED();
}

struct Counter : Behaviour {
    std::vector<std::string> log;
    // Takes the name by value so that the coroutine keeps its own copy; a reference to the
    // caller's temporary would dangle after the first co_await.
    Coroutine count(std::string name, int steps) {
        for (int i = 1; i <= steps; ++i) {
            log.push_back(name + std::to_string(i));
            co_await nextFrame();
        }
    }
};

TEST_F(SchedulingTest, CoroutinesStartedAfterOthersEndedKeepTheirOwnState) {
    Counter& c = scene.createObject("c").addComponent<Counter>();
    scene.start();
    // Frames of finished coroutines are used again: the later ones must not share one.
    for (int round = 0; round < 3; ++round) {
        c.log.clear();
        c.startCoroutine(c.count("a", 2));
        c.startCoroutine(c.count("b", 3));
        c.startCoroutine(c.count("c", 1));
        // The first steps a1, b1 and c1 are logged on starting. The first frame adds a2 and b2 and
        // ends c, the second adds b3 and ends a, and the third ends b, so no coroutine is left
        // when the next round starts.
        for (int i = 0; i < 3; ++i)
            scene.frame(0.02);
        EXPECT_EQ(c.log, (std::vector<std::string>{"a1", "b1", "c1", "a2", "b2", "b3"})) << "round " << round;
    }
}

} // namespace
