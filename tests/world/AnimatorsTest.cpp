/*
 * Tests the shared behaviour of the animators that move, turn and scale objects: starting,
 * restarting, disabling, identifiers and the game reset. A test sets an animator's fields, starts
 * it by StartAnimation or by enabling its object, runs frames and compares the transform with the
 * expected value. Which identifier the tween carries decides whether a game reset ends it, so the
 * identifier and reset tests belong together. Table tests launch and shut down a world for each
 * row, so that no tween passes from one to the next.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PickupsWorld.h"
#include "engine/tween/TweenManager.h"
#include "world/Mover.h"
#include "world/Rotator.h"
#include "world/Scaler.h"

namespace glidepath::testing {
namespace {

using engine::Vec3;
using QuarrixSDKSlim::TweenIDsBase;

class AnimatorsTest : public PickupsWorld {
  public:
    // A mover from the origin to (10, 0, 0) over i_Duration seconds, on its own object outside
    // the level (which the level controller hides and shows on a reset).
    Mover& mover(float i_Duration = 1.0f) {
        Mover& m = scene().createObject("Mover").addComponent<Mover>();
        m.FinalPosition = {10.0f, 0.0f, 0.0f};
        m.Duration = i_Duration;
        return m;
    }
    static float x(const Mover& i_Mover) { return i_Mover.transform().position().x; }
};

// The identifier fields of an animator and whether its tween should outlive a game reset.
struct ResetCase {
    const char* name;
    bool useTweenID;
    int tweenID;
    int id;
    bool keepsRunning;
};

TEST_F(AnimatorsTest, OnlyAProtectedIdKeepsAnAnimatorRunningThroughAGameReset) {
    // UseTweenID decides which field counts: TweenID when true, Id when false. In the last row
    // TweenID is the protected value but is not used, so 7 counts and the animation ends.
    const ResetCase cases[] = {
        {"no id", false, TweenIDsBase::Default, AnimatorBase::k_NoId, false},
        {"an id of its own", false, TweenIDsBase::Default, 7, false},
        {"the default tween id", true, TweenIDsBase::Default, AnimatorBase::k_NoId, false},
        {"no kill on reset", true, TweenIDsBase::NoKillOnReset, AnimatorBase::k_NoId, true},
        {"the rate-us rays", true, TweenIDsBase::RateUsRays, 7, true},
        {"a protected id of its own", false, TweenIDsBase::Default, TweenIDsBase::NoKillOnReset, true},
        {"an id chosen but not used", false, TweenIDsBase::NoKillOnReset, 7, false},
    };
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(c.name);
        launchWorld();
        Mover& m = mover();
        m.UseTweenID = c.useTweenID;
        m.TweenID = c.tweenID;
        m.Id = c.id;
        m.LoopCount = -1;
        m.LoopType = engine::LoopType::Yoyo;
        m.StartAnimation();
        frame(10);
        const float before = x(m);
        // The mover must have left the origin, or staying in place and being put back would look
        // the same.
        ASSERT_GT(before, 0.0f);

        loop().ResetGame();
        EXPECT_EQ(m.IsPlaying(), c.keepsRunning);
        EXPECT_EQ(m.Tween.isActive(), c.keepsRunning);
        if (c.keepsRunning)
            EXPECT_FLOAT_EQ(x(m), before);
        else
            EXPECT_FLOAT_EQ(x(m), 0.0f);
        // Further frames show that a kept tween really moves on and a stopped one stays at the
        // start, beyond what the flags say.
        frame(5);
        if (c.keepsRunning)
            EXPECT_NE(x(m), before);
        else
            EXPECT_FLOAT_EQ(x(m), 0.0f);
        shutdownWorld();
    }
}

TEST_F(AnimatorsTest, AMoverStartedTwiceRunsOneTweenFromItsStart) {
    launchWorld();
    Mover& m = mover();
    m.StartAnimation();
    frame(20);
    ASSERT_GT(x(m), 1.0f);
    m.StartAnimation();
    EXPECT_FLOAT_EQ(x(m), 0.0f);
    EXPECT_EQ(engine::TweenManager::count(m.gameObject()), 1);
    EXPECT_TRUE(m.IsPlaying());
    // Half of the one-second pass, so 5 of the 10 units. If the 20 frames before the restart still
    // counted, the mover would be at 9.
    frame(25);
    EXPECT_NEAR(x(m), 5.0f, 0.01f);
}

TEST_F(AnimatorsTest, ARotatorTurnsOnFromWhereItStandsAndResetsToItsRecordedRotation) {
    launchWorld();
    engine::GameObject& dish = scene().createObject("Dish");
    dish.transform().setLocalEulerAngles({0.0f, 30.0f, 0.0f});
    Rotator& r = dish.addComponent<Rotator>();
    r.FinalLocalRotation = {0.0f, 90.0f, 0.0f};
    r.Duration = 0.5f;
    // The 90 degrees are added to the rotation found at each start: 30 + 90 = 120, then 210, then
    // 300. The 30 frames outlast the half-second turn, so each one is finished before the next
    // begins.
    for (float yaw : {120.0f, 210.0f, 300.0f}) {
        r.StartAnimation();
        frame(30);
        // Compares the angle between the rotations, since different Euler angles can describe the
        // same one.
        EXPECT_NEAR(
            engine::angleBetween(dish.transform().localRotation(), engine::fromEuler(0.0f, yaw, 0.0f)), 0.0f,
            0.01f);
    }
    r.ResetValues();
    EXPECT_NEAR(engine::angleBetween(dish.transform().localRotation(), engine::fromEuler(0.0f, 30.0f, 0.0f)),
                0.0f, 0.01f);
}

// The start time as a fraction of the pass, and the seconds that should already have elapsed.
struct StartCase {
    float startTime;
    float seconds;
};

TEST_F(AnimatorsTest, StartTimeStartsTheTweenPartWayThroughOnlyStrictlyInsideThePass) {
    // With a pass of 2 seconds, 0.5 starts at 1 s and 0.25 at 0.5 s. The limits 0 and 1 both start
    // from the beginning, so 1 does not mean an already finished tween.
    for (const StartCase& c :
         {StartCase{0.5f, 1.0f}, StartCase{0.25f, 0.5f}, StartCase{0.0f, 0.0f}, StartCase{1.0f, 0.0f}}) {
        SCOPED_TRACE(c.startTime);
        launchWorld();
        // 10 units in 2 seconds: 5 units per second.
        Mover& m = mover(2.0f);
        m.StartTime = c.startTime;
        m.StartAnimation();
        EXPECT_NEAR(m.Tween.elapsed(), c.seconds, 1e-4f);
        frame();
        EXPECT_NEAR(x(m), 5.0f * (c.seconds + static_cast<float>(k_Dt)), 0.01f);
        shutdownWorld();
    }
}

// The fields that choose an identifier and the one the tween should carry, empty for none.
struct IdCase {
    bool useTweenID;
    int tweenID;
    int id;
    std::optional<int> given;
};

TEST_F(AnimatorsTest, TheTweenCarriesTheChosenIdentifierAndNoneForTheNoIdValue) {
    // The no-id value gives an empty identifier whichever field it comes from. In the last row the
    // chosen TweenID is that value, and the Id of 12 is not used in its place.
    for (const IdCase& c : {IdCase{false, TweenIDsBase::Default, AnimatorBase::k_NoId, std::nullopt},
                            IdCase{false, TweenIDsBase::Default, 12, 12},
                            IdCase{true, TweenIDsBase::NoKillOnReset, 12, TweenIDsBase::NoKillOnReset},
                            IdCase{true, AnimatorBase::k_NoId, 12, std::nullopt}}) {
        launchWorld();
        Mover& m = mover();
        m.UseTweenID = c.useTweenID;
        m.TweenID = c.tweenID;
        m.Id = c.id;
        m.StartAnimation();
        EXPECT_EQ(m.Tween.id(), c.given);
        shutdownWorld();
    }
}

TEST_F(AnimatorsTest, DisablingCompletesTheTweenAndEnablingStartsAgainFromTheStart) {
    launchWorld();
    engine::GameObject& counter = scene().createObject("Counter");
    // The object is inactive while the scaler is added and set up, so the first enable already
    // sees PlayOnEnable and the final values.
    counter.setActive(false);
    Scaler& s = counter.addComponent<Scaler>();
    s.FinalScale = Vec3(2.0f);
    s.Duration = 1.0f;
    s.PlayOnEnable = true;
    counter.setActive(true);
    frame(10);
    ASSERT_TRUE(s.IsPlaying());
    ASSERT_GT(s.transform().localScale().x, 1.0f);
    // Disabling half way jumps to the final scale of 2 instead of leaving the object at a scale in
    // between.
    s.gameObject().setActive(false);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(s.transform().localScale(), Vec3(2.0f));
    EXPECT_FALSE(s.Tween.isActive());
    // The new run begins at the original scale of 1, not at the 2 the object was left with.
    s.gameObject().setActive(true);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(s.transform().localScale(), Vec3(1.0f));
}

} // namespace
} // namespace glidepath::testing
