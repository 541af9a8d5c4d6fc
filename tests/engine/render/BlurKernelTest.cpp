#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/BlurKernel.h"

using namespace engine;

namespace {

// A row of texels read as a linearly filtered texture with clamped edges.
double sample(const std::vector<double>& row, double x) {
    double below = std::floor(x);
    double t = x - below;
    auto at = [&](double i) {
        return row[static_cast<std::size_t>(std::clamp(i, 0.0, double(row.size() - 1)))];
    };
    return at(below) * (1.0 - t) + at(below + 1.0) * t;
}

// The blur as first drawn: each round's nine taps, blurSize * (1 + i / 2) texels apart.
std::vector<double> roundByRound(std::vector<double> row, float blurSize, int iterations) {
    for (int i = 0; i < iterations; ++i) {
        float spread = blurSize * (1.0f + 0.5f * float(i));
        std::vector<double> out(row.size());
        for (std::size_t p = 0; p < row.size(); ++p)
            for (int k = -4; k <= 4; ++k)
                out[p] +=
                    BlurKernel::kWeights[std::abs(k)] * sample(row, double(p) + double(spread * float(k)));
        row = out;
    }
    return row;
}

std::vector<double> byPasses(std::vector<double> row, const std::vector<BlurKernel::Pass>& passes) {
    for (const BlurKernel::Pass& pass : passes) {
        std::vector<double> out(row.size());
        for (std::size_t p = 0; p < row.size(); ++p)
            for (const BlurFetch& f : pass)
                out[p] += f.weight * sample(row, double(p) + f.offset);
        row = out;
    }
    return row;
}

struct BlurCase {
    float blurSize;
    int iterations;
    std::size_t passes;
};

void PrintTo(const BlurCase& c, std::ostream* os) {
    *os << "size " << c.blurSize << ", " << c.iterations << " iterations";
}

class BlurKernelTest : public ::testing::TestWithParam<BlurCase> {};

// Merged or not, the passes blur a row exactly as the rounds one by one do, away from the edges
// (where each round clamps on its own), in no more fetches.
TEST_P(BlurKernelTest, PassesBlurAsTheRoundsDo) {
    const BlurCase& c = GetParam();
    std::vector<double> row(400);
    unsigned state = 12345;
    for (double& v : row) {
        state = state * 1103515245u + 12345u;
        v = double((state >> 16) % 256) / 255.0;
    }
    row[200] = 8.0; // one bright texel, to show the kernel's whole reach
    std::vector<BlurKernel::Pass> passes = BlurKernel::passes(c.blurSize, c.iterations);
    ASSERT_EQ(passes.size(), c.passes);
    std::size_t fetches = 0;
    for (const BlurKernel::Pass& pass : passes) {
        ASSERT_LE(pass.size(), std::size_t(BlurKernel::kMaxFetches));
        fetches += pass.size();
        double sum = 0.0;
        for (const BlurFetch& f : pass)
            sum += f.weight;
        EXPECT_NEAR(sum, 1.0, 1e-5) << "a pass keeps the brightness";
    }
    EXPECT_LE(fetches, std::size_t(9 * std::clamp(c.iterations, 1, 8)));

    std::vector<double> expected =
        roundByRound(row, std::max(0.0f, c.blurSize), std::clamp(c.iterations, 1, 8));
    std::vector<double> actual = byPasses(row, passes);
    for (std::size_t p = 120; p < 280; ++p)
        ASSERT_NEAR(actual[p], expected[p], 1e-5) << "texel " << p;
}

INSTANTIATE_TEST_SUITE_P(Settings, BlurKernelTest,
                         ::testing::Values(BlurCase{1.0f, 2, 1}, // the game's glow: one pass
                                           BlurCase{1.0f, 1, 1}, BlurCase{0.5f, 3, 1}, BlurCase{0.0f, 2, 1},
                                           BlurCase{-1.0f, 0, 1},
                                           BlurCase{2.3f, 3, 3}, // wide spreads stay round by round
                                           BlurCase{3.0f, 4, 4}, BlurCase{1.6f, 12, 8}));

TEST(BlurKernel, TheGameGlowNeedsElevenFetchesInsteadOfEighteen) {
    std::vector<BlurKernel::Pass> passes = BlurKernel::passes(1.0f, 2);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0].size(), 11u);
}

} // namespace
