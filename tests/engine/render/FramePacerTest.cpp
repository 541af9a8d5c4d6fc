#include <vector>

#include <gtest/gtest.h>

#include "engine/render/FramePacer.h"

using namespace engine;

namespace {

constexpr double kPeriod = 1.0 / 60.0;

// When each frame begins, for frames that take these times to make and show, paced at 60 a second.
std::vector<double> frameStarts(const std::vector<double>& work) {
    FramePacer pacer;
    std::vector<double> starts;
    double now = 100.0;
    for (double w : work) {
        starts.push_back(now);
        now += w;
        now += pacer.wait(now, kPeriod);
    }
    starts.push_back(now);
    return starts;
}

TEST(FramePacer, QuickFramesBeginAPeriodApart) {
    std::vector<double> starts = frameStarts({0.004, 0.010, 0.002, 0.016, 0.009});
    for (std::size_t i = 2; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - starts[i - 1], kPeriod, 1e-9) << "frame " << i;
}

// A frame that runs over is made up by the ones after it, so the rate holds on average; one that
// runs over by a whole period or more starts the count again rather than rushing the next frames.
TEST(FramePacer, LateFramesAreMadeUpButStallsAreNot) {
    std::vector<double> starts = frameStarts({0.005, 0.024, 0.004, 0.004, 0.004});
    EXPECT_NEAR(starts[2] - starts[1], 0.024, 1e-9) << "a late frame is not held back further";
    EXPECT_NEAR(starts[3] - starts[2], 2 * kPeriod - 0.024, 1e-9) << "the next one waits less";
    EXPECT_NEAR(starts.back() - starts[1], 4 * kPeriod, 1e-9);

    std::vector<double> stalled = frameStarts({0.005, 0.200, 0.010, 0.010});
    EXPECT_NEAR(stalled[3] - stalled[2], kPeriod, 1e-9) << "after a stall, frames are a period apart";
    EXPECT_NEAR(stalled[4] - stalled[3], kPeriod, 1e-9);
}

TEST(FramePacer, ResetForgetsTheSchedule) {
    FramePacer pacer;
    EXPECT_EQ(pacer.wait(1.0, kPeriod), 0.0) << "the first frame waits for nothing";
    EXPECT_NEAR(pacer.wait(1.005, kPeriod), kPeriod - 0.005, 1e-9);
    pacer.reset();
    EXPECT_EQ(pacer.wait(1.0 + kPeriod + 0.001, kPeriod), 0.0);
}

} // namespace
