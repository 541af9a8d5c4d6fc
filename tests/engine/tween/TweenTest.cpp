/*
 * Tests single tweens and the manager that advances them: start values, delays, loops, callback
 * order, control by handle, id or target, update phases, and the helpers for transforms,
 * rotations, punches and colours. Many tests create tweens on the fixture's floats, run
 * quarter-second frames and compare values exactly. Several change the tween list from inside a
 * callback, where creation order matters because tweens are advanced in that order. Callbacks
 * capture locals by reference, so their tweens must not be ticked after those locals are gone.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

class TweenTest : public TweenFixture {};

TEST_F(TweenTest, ValueRunsFromStartReadWhenItBeginsToItsEnd) {
    Tween t = tweenOf(x, 10.0f, 1.0f).onComplete([&] { note("done"); });
    x = 2.0f; // the start is read on the first tick, not at creation
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
        frames(1);
        seen.push_back(x);
    }
    // The distance is 10 - 2 = 8, so a frame adds 2. The fifth value repeats 10 because the tween
    // is killed on completion and no longer writes x.
    EXPECT_EQ(seen, (std::vector<float>{4.0f, 6.0f, 8.0f, 10.0f, 10.0f}));
    EXPECT_EQ(log, (std::vector<std::string>{"done@1.000000"}));
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(TweenManager::count(), 0);
}

TEST_F(TweenTest, DelayWaitsAndRelativeAddsToTheStartValue) {
    x = 1.0f;
    tweenOf(x, 2.0f, 1.0f).setDelay(0.5f).setRelative().onStart([&] { note("start"); });
    frames(1);
    EXPECT_EQ(x, 1.0f);
    x = 3.0f; // moved by someone else during the delay
    // The delay ends exactly at 0.5 s. The tween starts there with zero progress and reads 3, so x
    // is 4 at 1 s and 5 at 1.5 s.
    frames(1);
    EXPECT_EQ(x, 3.0f);
    frames(2);
    EXPECT_EQ(x, 4.0f);
    frames(2);
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start@0.500000"}));
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncremental) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> values; // after each half second
        bool activeAfter;
    };
    // Where another pass follows, Restart already shows that pass's start, so 1 s gives 0 and not
    // 10; the last pass stays at its end. Yoyo ends at 0 after an even number of passes and at 10
    // after an odd one. Incremental adds 10 per pass.
    const Case cases[] = {
        {LoopType::Restart, 2, {5, 0, 5, 10, 10}, false},
        {LoopType::Yoyo, 2, {5, 10, 5, 0, 0}, false},
        {LoopType::Yoyo, 3, {5, 10, 5, 0, 5, 10, 10}, false},
        {LoopType::Incremental, 3, {5, 10, 15, 20, 25, 30, 30}, false},
        {LoopType::Restart, -1, {5, 0, 5, 0, 5, 0, 5}, true},
        {LoopType::Yoyo, -1, {5, 10, 5, 0, 5, 10, 5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type) * 100 + c.loops);
        // Drops the previous case's tween; an endless one would go on writing x and counting into
        // a variable that no longer exists.
        TweenManager::reset();
        x = 0;
        int steps = 0;
        Tween t = tweenOf(x, 10.0f, 1.0f).setLoops(c.loops, c.type).onStepComplete([&] { ++steps; });
        std::vector<float> seen;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            frames(2);
            seen.push_back(x);
        }
        EXPECT_EQ(seen, c.values);
        EXPECT_EQ(t.isActive(), c.activeAfter);
        // Seven half seconds are 3.5 passes, and the integer division drops the unfinished one: an
        // endless loop has reported 3 steps by then.
        int passes = int(c.values.size()) / 2;
        EXPECT_EQ(steps, c.loops < 0 ? passes : c.loops);
    }
}

TEST_F(TweenTest, CallbacksRunInOrder) {
    tweenOf(x, 1.0f, 0.5f)
        .setLoops(2)
        .onStart([&] { note("start"); })
        .onUpdate([&] { note("update"); })
        .onStepComplete([&] { note("step"); })
        .onComplete([&] { note("complete"); });
    frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"start@0.250000", "update@0.250000", "update@0.500000",
                                             "step@0.500000", "update@0.750000", "update@1.000000",
                                             "step@1.000000", "complete@1.000000"}));
}

TEST_F(TweenTest, KillAndCompleteByIdAndByTarget) {
    GameObject& a = scene.createObject("a");
    GameObject& b = scene.createObject("b");
    float w = 0;
    tweenOf(x, 10.0f, 1.0f).setId(1);
    tweenOf(y, 10.0f, 1.0f).setId(1).setTarget(a);
    tweenOf(z, 10.0f, 1.0f).setId(2).onComplete([&] { note("z done"); });
    tweenOf(w, 10.0f, 1.0f).setTarget(b);
    frames(1);
    EXPECT_EQ(TweenManager::count(1), 2);
    EXPECT_TRUE(TweenManager::isTweening(a));

    // Completing jumps to the end value, runs onComplete at once without waiting for a frame, and
    // removes the tween, so id 2 is no longer found.
    EXPECT_EQ(TweenManager::complete(2), 1);
    EXPECT_EQ(z, 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"z done@0.250000"}));
    EXPECT_FALSE(TweenManager::isTweening(2));

    EXPECT_EQ(TweenManager::kill(a), 1); // without completing: y stays where it was
    EXPECT_EQ(y, 2.5f);
    EXPECT_EQ(TweenManager::count(1), 1);
    EXPECT_EQ(TweenManager::kill(b, true), 1);
    EXPECT_EQ(w, 10.0f);
    EXPECT_EQ(TweenManager::kill(1), 1);
    EXPECT_EQ(TweenManager::count(), 0);
    frames(2);
    EXPECT_EQ(x, 2.5f);
    EXPECT_EQ(TweenManager::kill(1), 0);
}

TEST_F(TweenTest, KillAllExceptKeepsExactlyTheExcludedIds) {
    const std::array<int, 3> keep = {-100, -90, 1};
    float values[6] = {};
    const std::optional<int> ids[6] = {-100, -90, 1, -80, std::nullopt, 7};
    std::vector<Tween> tweens;
    for (int i = 0; i < 6; ++i) {
        Tween t = tweenOf(values[i], 1.0f, 1.0f);
        if (ids[i]) t.setId(*ids[i]);
        tweens.push_back(t);
    }
    bool delayedRan = false;
    tween::delayedCall(0.5f, [&] { delayedRan = true; }).setId(1);
    tween::delayedCall(0.5f, [&] { note("unprotected call"); });

    // Four are killed: the tweens with ids -80, 7 and none, and the delayed call without an id.
    // Delayed calls count as tweens here, and having no id gives no protection.
    EXPECT_EQ(TweenManager::killAllExcept(keep), 4);
    std::vector<bool> alive;
    for (const Tween& t : tweens)
        alive.push_back(t.isActive());
    EXPECT_EQ(alive, (std::vector<bool>{true, true, true, false, false, false}));
    frames(2);
    EXPECT_TRUE(delayedRan);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(values[3], 0.0f); // killed tweens are not completed
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenWithoutTouchingIt) {
    GameObject& object = scene.createObject("plane");
    Ref<GameObject> ref(object);
    int sets = 0;
    Tween t = tween::to([] { return 0.0f; }, [&](const float&) { ++sets; }, 1.0f, 1.0f).setTarget(object);
    Tween move = tween::move(object.transform(), Vec3(5, 0, 0), 1.0f);
    Tween completing = tween::scale(object.transform(), 2.0f, 1.0f);
    Tween paused = tween::moveY(object.transform(), 3.0f, 1.0f);
    paused.pause();
    bool called = false;
    Tween call = tween::delayedCall(object, 1.5f, [&] { called = true; });
    frames(1);
    EXPECT_EQ(sets, 1);

    destroy(object);
    completing.kill(true); // its target is gone: nothing may be touched, not even to complete it
    frames(2);             // the object is freed at the end of the first of these frames
    EXPECT_EQ(sets, 1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(t.isActive());
    EXPECT_FALSE(move.isActive());
    EXPECT_FALSE(paused.isActive());
    EXPECT_FALSE(call.isActive());
    EXPECT_FALSE(called) << "a delayed call dies with its owner";
    EXPECT_EQ(TweenManager::count(), 0);
}

TEST_F(TweenTest, UnscaledTweensAndDelayedCallsRunWhileTimeIsStopped) {
    Time::setTimeScale(0.0f);
    tweenOf(x, 1.0f, 1.0f);
    // setUpdate(true) makes the tween follow real time, so it gets 0.25 s per frame although the
    // time scale of 0 holds x still. The last argument of the second delayed call does the same.
    tweenOf(y, 1.0f, 1.0f).setUpdate(true);
    bool scaledCall = false;
    bool realCall = false;
    tween::delayedCall(0.5f, [&] { scaledCall = true; });
    tween::delayedCall(
        0.5f, [&] { realCall = true; }, true);
    frames(2);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.5f);
    EXPECT_FALSE(scaledCall);
    EXPECT_TRUE(realCall);
}

TEST_F(TweenTest, FixedTweensAdvanceOnlyInFixedSteps) {
    tweenOf(x, 1.0f, 0.1f).setUpdate(UpdateType::Fixed);
    scene.frame(0.015);
    ASSERT_EQ(scene.lastFixedSteps(), 0);
    EXPECT_EQ(x, 0.0f);
    scene.frame(0.03); // 0.045 accumulated: two steps
    ASSERT_EQ(scene.lastFixedSteps(), 2);
    // Two steps of 0.02 s are 0.04 s of a 0.1 s tween, so x is 0.4. The remaining 0.005 s must not
    // show in x.
    EXPECT_NEAR(x, 0.4f, 1e-5f);
}

// Records, in its update and lateUpdate, the values two tweens had then.
struct Watcher : Behaviour {
    // Both pointers must be set before the first frame, because update() and lateUpdate() read
    // through them without a check.
    float* normal = nullptr;
    float* late = nullptr;
    std::vector<float> seen;
    void update() override {
        seen.push_back(*normal);
        seen.push_back(*late);
    }
    void lateUpdate() override {
        seen.push_back(*normal);
        seen.push_back(*late);
    }
};

TEST_F(TweenTest, FrameTweensRunBeforeLateUpdateAndLateTweensAfterIt) {
    Watcher& w = scene.createObject("w").addComponent<Watcher>();
    w.normal = &x;
    w.late = &y;
    tweenOf(x, 1.0f, 1.0f);
    tweenOf(y, 1.0f, 1.0f).setUpdate(UpdateType::Late);
    frames(1);
    // The first pair comes from update(), before either tween moved. In lateUpdate() the normal
    // tween has advanced to 0.25 while the late one is still at 0; it reaches 0.25 by the end of
    // the frame.
    EXPECT_EQ(w.seen, (std::vector<float>{0.0f, 0.0f, 0.25f, 0.0f}));
    EXPECT_EQ(y, 0.25f);
}

TEST_F(TweenTest, ASecondServiceDoesNotDoubleTheSpeed) {
    // The fixture has already added one service. With a second one the tweens must still advance
    // once per frame: 0.25, not 0.5.
    scene.addService<TweenService>();
    tweenOf(x, 1.0f, 1.0f);
    tweenOf(y, 1.0f, 1.0f).setUpdate(UpdateType::Fixed);
    tweenOf(z, 1.0f, 1.0f).setUpdate(UpdateType::Late);
    frames(1);
    EXPECT_EQ(x, 0.25f);
    EXPECT_NEAR(y, 0.02f * scene.lastFixedSteps(), 1e-5f);
    EXPECT_EQ(z, 0.25f);
}

TEST_F(TweenTest, GotoPausePlayAndRestart) {
    Tween t = tweenOf(x, 10.0f, 1.0f).setDelay(1.0f).setAutoKill(false).setId(5);
    t.gotoTime(0.5f); // the delay counts as passed; paused there
    EXPECT_EQ(x, 5.0f);
    frames(2);
    EXPECT_EQ(x, 5.0f);
    t.play();
    frames(1);
    EXPECT_EQ(x, 7.5f);
    EXPECT_EQ(TweenManager::pause(5), 1);
    frames(1);
    EXPECT_EQ(x, 7.5f);
    EXPECT_EQ(TweenManager::play(5), 1);
    frames(2);
    EXPECT_EQ(x, 10.0f);
    EXPECT_TRUE(t.isComplete()); // kept because auto-kill is off
    t.restart();
    EXPECT_EQ(x, 0.0f);
    frames(4); // the delay again, then half way
    EXPECT_EQ(x, 0.0f);
    frames(2);
    EXPECT_EQ(x, 5.0f);
}

TEST_F(TweenTest, CompletingAnUnstartedTweenJumpsToItsEnd) {
    x = 3.0f;
    Tween t =
        tweenOf(x, 2.0f, 1.0f).setRelative().setDelay(5.0f).onStart([&] { note("start"); }).onComplete([&] {
            note("complete");
        });
    // No frame has run, so the start value is read now: 3 + 2 = 5. onStart still comes before
    // onComplete, and both carry time 0.
    t.complete();
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start@0.000000", "complete@0.000000"}));
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTest, CompletingAnEndlessLoopEndsThePassInProgress) {
    Tween t = tweenOf(x, 10.0f, 1.0f).setLoops(-1, LoopType::Incremental);
    frames(6); // 1.5 s: half way through the second pass
    EXPECT_EQ(x, 15.0f);
    // There is no last pass to jump to, so the current one is finished: passes add 10, and the
    // second ends at 20.
    t.kill(true);
    EXPECT_EQ(x, 20.0f);
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTest, HandlesToKilledTweensAreHarmless) {
    Tween t = tweenOf(x, 1.0f, 1.0f).setId(3);
    Tween copy = t;
    t.kill();
    frames(1); // dropped from the list
    EXPECT_FALSE(copy.isActive());
    // From here on the handle refers to a tween that is gone. Calls that set, play or complete are
    // ignored, and the queries return no id or false; killing through the default-constructed
    // handle below has no effect either.
    copy.setEase(Ease::OutBack).setLoops(3).onComplete([&] { note("never"); });
    copy.complete();
    copy.gotoTime(0.5f, true);
    copy.play();
    copy.restart();
    copy.kill(true);
    EXPECT_EQ(copy.id(), std::nullopt);
    EXPECT_EQ(x, 0.0f);
    EXPECT_TRUE(log.empty());
    Tween empty;
    empty.kill();
    EXPECT_FALSE(empty.isActive());
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweensDuringATick) {
    // Declared before the first tween so that its callback can capture it by reference; the handle
    // is filled in afterwards, before the first frame.
    Tween later;
    Tween earlier = tweenOf(x, 1.0f, 1.0f).onUpdate([&] {
        later.kill(); // created after this one: it must not advance in this tick
        note("earlier");
    });
    later = tweenOf(y, 1.0f, 1.0f).onUpdate([&] { note("later"); });
    Tween spawned;
    tweenOf(z, 1.0f, 0.25f).onComplete([&] {
        note("z done");
        earlier.kill(); // already ran this tick
        spawned = tweenOf(x, 10.0f, 0.5f).onStart([&] { note("spawned"); });
    });
    frames(1);
    // The first frame runs in creation order: earlier moves x to 0.25 and kills later, whose turn
    // never comes, then z finishes, kills earlier and spawns a new tween, which waits for the next
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"earlier@0.250000", "z done@0.250000"}));
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(x, 0.25f);
    EXPECT_TRUE(spawned.isActive());
    frames(1); // the spawned tween starts from where the killed one left x
    EXPECT_EQ(x, 0.25f + (10.0f - 0.25f) * 0.5f);
    EXPECT_EQ(log.back(), "spawned@0.500000");
    EXPECT_EQ(TweenManager::count(), 1);
}

TEST_F(TweenTest, ATweenMayKillEverythingFromItsOwnCallback) {
    // x is written before its callback runs, so it keeps 0.25, while y comes later in the list and
    // is killed before its turn.
    tweenOf(x, 1.0f, 1.0f).onUpdate([&] { TweenManager::killAll(); });
    tweenOf(y, 1.0f, 1.0f);
    frames(2);
    EXPECT_EQ(x, 0.25f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(TweenManager::count(), 0);
}

TEST_F(TweenTest, ATweenMayCompleteItselfFromItsOwnCallbacks) {
    int updates = 0;
    int completions = 0;
    // Auto-kill is off so that isComplete() can still be asked afterwards. The jump to the end
    // calls onUpdate again, and that nested complete() must have no effect, or onComplete would
    // run twice.
    Tween t = tweenOf(x, 10.0f, 1.0f).setAutoKill(false);
    t.onUpdate([&] {
         ++updates;
         t.complete();
     }).onComplete([&] { ++completions; });
    frames(3);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(updates, 2); // the frame's step, then the jump to the end
    EXPECT_TRUE(t.isComplete());
}

// Callbacks run in place: one replaced or cleared by its own call must stay alive until it returns.
// The captured strings are too long for the small buffer, so a freed callback reads freed memory.
TEST_F(TweenTest, ACallbackMayReplaceOrClearItselfWhileItRuns) {
    const std::string first(40, 'a');
    const std::string second(40, 'b');
    Tween t = tweenOf(x, 1.0f, 1.0f);
    // The first frame replaces this callback with the inner one and then reads its own captured
    // string; the second frame clears the inner one and reads likewise. The third frame logs
    // nothing, but x still moves to 0.75.
    t.onUpdate([this, &t, first, second] {
        t.onUpdate([this, &t, second] {
            t.onUpdate(nullptr);
            note(second.substr(0, 1));
        });
        note(first.substr(0, 1));
    });
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a@0.250000", "b@0.500000"}));
    EXPECT_EQ(x, 0.75f);
}

TEST_F(TweenTest, ResetFromACallbackEndsTheTick) {
    tweenOf(x, 1.0f, 1.0f).onUpdate([] { TweenManager::reset(); });
    tweenOf(y, 1.0f, 1.0f);
    frames(2);
    EXPECT_EQ(x, 0.25f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(TweenManager::count(), 0);
    tweenOf(z, 1.0f, 1.0f);
    frames(1);
    EXPECT_EQ(z, 0.25f);
}

TEST_F(TweenTest, TransformHelpers) {
    GameObject& parent = scene.createObject("parent");
    parent.transform().setPosition(Vec3(0, 10, 0));
    GameObject& object = scene.createObject("o", &parent);
    Transform& t = object.transform();
    // The target is in world space: with the parent at height 10, a world y of 10 means a local y
    // of 0, so the height does not change.
    tween::move(t, Vec3(4, 10, 0), 1.0f).setEase(Ease::Linear);
    tween::moveLocalZ(t, 8.0f, 1.0f).setEase(Ease::Linear); // y and x are left to the other tween
    tween::rotate(t, Vec3(0, 90, 0), 1.0f).setEase(Ease::Linear);
    tween::scale(t, 3.0f, 1.0f).setEase(Ease::Linear);
    frames(2);
    EXPECT_NEAR(t.position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(t.localPosition().z, 4.0f, 1e-5f);
    EXPECT_NEAR(t.position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(t.eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(t.localScale().x, 2.0f, 1e-5f);
    frames(2);
    EXPECT_NEAR(t.position().x, 4.0f, 1e-5f);
    EXPECT_NEAR(t.localPosition().z, 8.0f, 1e-5f);
    EXPECT_NEAR(t.eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(t.localScale(), Vec3(3.0f));
}

TEST_F(TweenTest, RotationModes) {
    struct Case {
        RotateMode mode;
        Vec3 end;
        LoopType loopType;
        float expectedYawAfter1_5s;
    };
    const Case cases[] = {
        {RotateMode::Fast, Vec3(0, 270, 0), LoopType::Restart, 315.0f},          // the short way: -90
        {RotateMode::FastBeyond360, Vec3(0, 360, 0), LoopType::Restart, 180.0f}, // a full turn
        {RotateMode::LocalAxisAdd, Vec3(0, 100, 0), LoopType::Incremental, 150.0f},
        {RotateMode::FastBeyond360, Vec3(0, 100, 0), LoopType::Incremental, 150.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        TweenManager::reset();
        GameObject& o = scene.createObject("r");
        tween::rotateLocal(o.transform(), c.end, 1.0f, c.mode).setEase(Ease::Linear).setLoops(-1, c.loopType);
        // At 1.5 s the second pass is half done. Fast turns by -90 degrees, so half is -45, which
        // reads as 315; the incremental cases have 100 from the first pass plus 50.
        frames(6);
        EXPECT_NEAR(o.transform().localEulerAngles().y, c.expectedYawAfter1_5s, 1e-2f);
    }
}

// Each axis' turn is kept while its angle holds still; the ones that move must still be new
// every frame, and the still one right.
TEST_F(TweenTest, EulerRotationTweensTurnEveryMovingAxis) {
    GameObject& o = scene.createObject("prop");
    o.transform().setLocalEulerAngles(Vec3(30, 0, 0));
    // x holds at 30 while y turns 360 and z turns 90 degrees per pass. After 0.25 s that gives 90
    // and 22.5; after 1.5 s, half of the restarted pass, 180 and 45.
    tween::rotateLocal(o.transform(), Vec3(30, 360, 90), 1.0f, RotateMode::FastBeyond360)
        .setEase(Ease::Linear)
        .setLoops(-1, LoopType::Restart);
    frames(1); // 0.25 s
    EXPECT_LT(angleBetween(o.transform().localRotation(), fromEuler(30, 90, 22.5f)), 0.05f);
    frames(5); // 1.5 s: half of the second pass
    EXPECT_LT(angleBetween(o.transform().localRotation(), fromEuler(30, 180, 45)), 0.05f);
}

TEST_F(TweenTest, PunchScaleSwingsAndSettlesWhereItStarted) {
    GameObject& o = scene.createObject("button");
    o.transform().setLocalScale(Vec3(2.0f));
    int vibrato = 4;
    tween::punchScale(o.transform(), Vec3(1.0f), 1.0f, vibrato, 0.5f);
    frames(1); // a quarter through: sin(pi) = 0, at rest for an instant
    EXPECT_NEAR(o.transform().localScale().x, 2.0f, 1e-5f);
    // sin(1.5 pi) is -1 here, so the scale swings below 2.
    scene.frame(0.125); // 0.375: the second half-wave, on the elastic side
    EXPECT_NEAR(o.transform().localScale().x, 2.0f + PunchTweener::wave(0.375f, vibrato, 0.5f), 1e-5f);
    EXPECT_LT(o.transform().localScale().x, 2.0f);
    // sin(pi / 2) is 1, faded by the elapsed eighth: 1 - 0.125 = 0.875.
    EXPECT_NEAR(PunchTweener::wave(0.125f, vibrato, 0.5f), 0.875f, 1e-5f); // first swing, full strength
    frames(3);
    EXPECT_EQ(o.transform().localScale(), Vec3(2.0f));
}

TEST_F(TweenTest, GradientAndColourTweens) {
    // The keys are given out of order and must be sorted by time. Before the first and after the
    // last key the end colours hold; 0.25 lies half way between red and the transparent green. A
    // gradient without keys is white.
    Gradient g({{1.0f, Vec4(0, 0, 1, 1)}, {0.0f, Vec4(1, 0, 0, 1)}, {0.5f, Vec4(0, 1, 0, 0)}});
    EXPECT_EQ(g.evaluate(-1.0f), Vec4(1, 0, 0, 1));
    EXPECT_EQ(g.evaluate(0.25f), Vec4(0.5f, 0.5f, 0, 0.5f));
    EXPECT_EQ(g.evaluate(2.0f), Vec4(0, 0, 1, 1));
    EXPECT_EQ(Gradient().evaluate(0.3f), Vec4(1.0f));

    Vec4 colour(1.0f);
    Vec4 faded(1, 0.5f, 0, 1);
    tween::gradient(
        g, [&](const Vec4& c) { colour = c; }, 1.0f)
        .setEase(Ease::Linear);
    tween::toAlpha([&] { return faded; }, [&](const Vec4& c) { faded = c; }, 0.0f, 1.0f)
        .setEase(Ease::Linear);
    frames(3);
    EXPECT_EQ(colour, Vec4(0, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(faded, Vec4(1, 0.5f, 0, 0.25f));
}

} // namespace
