/*
 * Checks easing curves, which turn a fraction of elapsed time into a fraction of progress, and the
 * conversion between a curve and its name. Two tests loop from 0 to kEaseCount, so they rely on
 * the enum values being numbered without gaps; a new curve is covered there at once, but needs its
 * own row for exact values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < kEaseCount; ++i) {
        Ease e = Ease(i);
        SCOPED_TRACE(std::string(easeName(e)));
        EXPECT_NEAR(evaluateEase(e, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(evaluateEase(e, 1.0f), 1.0f, 1e-6f);
        // Outside [0, 1] the fraction is clamped.
        EXPECT_NEAR(evaluateEase(e, -0.5f), 0.0f, 1e-6f);
        EXPECT_NEAR(evaluateEase(e, 1.5f), 1.0f, 1e-6f);
        // The middle is checked only for NaN and infinity, as the curves differ there.
        float mid = evaluateEase(e, 0.5f);
        EXPECT_TRUE(std::isfinite(mid));
    }
}

TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The values follow from each formula: InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and OutCirc
    // at 0.4 mirrors it to 0.8. InBounce mirrors OutBounce, so its zero lies at 1 minus the first
    // landing.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InOutQuint, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
        {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f}, // first landing
        {Ease::InBounce, 1.0f - 1.0f / 2.75f, 0.0f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(easeName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EaseTest, BackAndElasticOvershoot) {
    EXPECT_LT(evaluateEase(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(evaluateEase(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_GT(evaluateEase(Ease::OutElastic, 0.1f), 1.0f);
    // A larger overshoot swings further.
    EaseParams strong;
    strong.overshoot = 4.0f;
    EXPECT_GT(evaluateEase(Ease::OutBack, 0.7f, strong), evaluateEase(Ease::OutBack, 0.7f));
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRejected) {
    for (int i = 0; i < kEaseCount; ++i)
        EXPECT_EQ(parseEase(easeName(Ease(i))), Ease(i));
    // The round trip would still pass if a name changed in both directions, so a few spellings are
    // fixed here.
    EXPECT_EQ(parseEase("InOutQuad"), Ease::InOutQuad);
    EXPECT_EQ(parseEase("OutBack"), Ease::OutBack);
    EXPECT_EQ(parseEase("Linear"), Ease::Linear);
    // Matching is exact: letter case counts, and neither a prefix nor an extra letter will do.
    for (const char* bad : {"", "inoutquad", "InOut", "OutBackk", "Flash"})
        EXPECT_FALSE(parseEase(bad).has_value()) << bad;
}

} // namespace
