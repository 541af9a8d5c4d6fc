/*
 * Checks the angle, rotation, smoothing and random helpers against the conventions the rest of the
 * engine builds on: the signs of pitch and yaw, the order of the turns, and which functions clamp.
 * Most comparisons allow a small tolerance. The zero-angle short cuts and the repeated random
 * sequence must match exactly.
 */
#include <bit>
#include <cstdint>

#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// Uses deltaAngle because a plain difference would put 359.999 and 0 far apart, although they are
// almost the same direction. The result must also lie in [0, 360).
void expectAngle(float expected, float actual) {
    float d = std::fabs(deltaAngle(expected, actual));
    EXPECT_LT(d, 0.01f) << expected << " vs " << actual;
    EXPECT_GE(actual, 0.0f);
    EXPECT_LT(actual, 360.0f);
}

TEST(MathTest, EulerRoundTripNormalisesEachAngle) {
    struct Case {
        float x, y, z;
    };
    // Each pitch is within 90 degrees of level (275 is the same as -85), since a steeper one could
    // come back as a different but equal set of angles. The case 275, 400, -720 should return 275,
    // 40, 0.
    for (Case c : {Case{10, 20, 30}, Case{-10, -20, -30}, Case{45, 350, 5}, Case{80, 190, 270},
                   Case{275, 400, -720}, Case{0, 0, 0}}) {
        Vec3 e = toEuler(fromEuler(c.x, c.y, c.z));
        expectAngle(normalizeAngle(c.x), e.x);
        expectAngle(normalizeAngle(c.y), e.y);
        expectAngle(normalizeAngle(c.z), e.z);
    }
}

TEST(MathTest, EulerDirectionsFollowTheWorldConvention) {
    Vec3 noseDown = fromEuler(30, 0, 0) * kForward;
    EXPECT_LT(noseDown.y, 0.0f) << "positive pitch lowers the nose";
    Vec3 turnedRight = fromEuler(0, 30, 0) * kForward;
    EXPECT_GT(turnedRight.x, 0.0f) << "positive yaw turns right";
    // Roll first, then pitch, then yaw.
    Quat q = fromEuler(20, 40, 60);
    // A quaternion product applies its rightmost factor first, so the roll stands last.
    Quat composed = angleAxis(40, kUp) * angleAxis(20, kRight) * angleAxis(60, kForward);
    EXPECT_LT(angleBetween(q, composed), 1e-3f);
}

// Props rebuild their rotation from angles every frame; the short cuts for zero angles must give
// the very bits of the full product, signs of zeros included, or drawn frames would change.
TEST(MathTest, EulerRotationsAreBitForBitTheProductOfTheirAxisTurns) {
    const Vec3 cases[] = {{0, 0, 0},   {-0.0f, 0, 0}, {0, -0.0f, 0},  {0, 0, -0.0f}, {0, 90, 0},
                          {0, 0, 725}, {-30, 0, 0},   {45, -0.0f, 10}, {20, 40, 60}};
    for (const Vec3& e : cases) {
        Quat full = angleAxis(e.y, kUp) * angleAxis(e.x, kRight) * angleAxis(e.z, kForward);
        Quat quick = fromEuler(e);
        // Compares the bits because a float comparison treats -0.0f and 0 as equal and would miss
        // a changed sign.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(quick[i]), std::bit_cast<std::uint32_t>(full[i]))
                << e.x << " " << e.y << " " << e.z << " component " << i;
    }
}

TEST(MathTest, NlerpTakesTheShorterArc) {
    Quat a = fromEuler(0, 10, 0);
    Quat b = -fromEuler(0, 50, 0); // same rotation, opposite hemisphere
    Quat mid = nlerp(a, b, 0.5f);
    // Halfway from 10 to 50 degrees is 30. Blending the raw components of opposite hemispheres
    // would go the long way round instead.
    expectAngle(30, toEuler(mid).y);
    EXPECT_LT(angleBetween(nlerp(a, b, 2.0f), b), 1e-3f) << "factor clamped to 1";
}

TEST(MathTest, SmoothDampApproachesWithoutPassing) {
    float v = 0, x = 0;
    float previous = 0;
    for (int i = 0; i < 200; ++i) {
        // v carries the speed from one call to the next. The 200 steps of 0.02 s make 4 s, more
        // than 13 times the smoothing time of 0.3 s, which is ample to settle within 0.001.
        x = smoothDamp(x, 10.0f, v, 0.3f, 0.02f);
        ASSERT_LE(x, 10.0f);
        ASSERT_GE(x, previous);
        previous = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    // One huge step lands exactly on the target instead of overshooting.
    v = 0;
    EXPECT_FLOAT_EQ(smoothDamp(0.0f, 1.0f, v, 0.0f, 1.0f), 1.0f);
}

TEST(MathTest, ScalarHelpers) {
    EXPECT_FLOAT_EQ(lerp(0, 10, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(lerpUnclamped(0, 10, 1.5f), 15.0f);
    EXPECT_FLOAT_EQ(remap(15, 10, 20, 0, 1), 0.5f);
    // 30 lies 20 above the start of a range 10 wide, which gives 20 / 10 = 2.
    EXPECT_FLOAT_EQ(remap(30, 10, 20, 0, 1), 2.0f) << "remap does not clamp";
    EXPECT_FLOAT_EQ(moveTowards(0, 10, 3), 3.0f);
    // Only 1 is left to go, so the step of 3 is cut short at the target.
    EXPECT_FLOAT_EQ(moveTowards(9, 10, 3), 10.0f);
}

TEST(MathTest, LookRotationPointsForwardAlongDirection) {
    Vec3 dir = glm::normalize(Vec3(1, 1, 1));
    Vec3 f = lookRotation(dir) * kForward;
    // Both vectors have length 1, so a dot product of 1 means they point the same way.
    EXPECT_NEAR(glm::dot(f, dir), 1.0f, 1e-5f);
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
    Random::seed(42);
    std::vector<float> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::value());
    Random::seed(42);
    // Exact equality is intended: the same seed must repeat the very same values.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(first[std::size_t(i)], Random::value());
    for (int i = 0; i < 1000; ++i) {
        // The upper bound is excluded, so the results run from 3 to 6.
        int n = Random::range(3, 7);
        ASSERT_GE(n, 3);
        ASSERT_LT(n, 7);
        ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f);
    }
}

} // namespace
