#pragma once

#include <vector>

namespace engine {

// The glow's blur: blurIterations rounds of a 9-tap Gaussian, round i with its taps
// blurSize * (1 + i / 2) texels apart, each round along x and then along y. Blurs along one axis
// add up, so rounds can be merged into one wider kernel; neighbouring texels of a kernel are read
// by one linearly filtered fetch between them, weighted by their sum.
struct BlurFetch {
    float offset; // in texels from the pixel's own
    float weight;
};
static_assert(sizeof(BlurFetch) == 2 * sizeof(float), "a pass goes to the shader as an array of vec2");

struct BlurKernel {
    // The fetches of one pass along an axis; a blur is one such pass along x, then one along y,
    // for each pass in order.
    using Pass = std::vector<BlurFetch>;

    static constexpr int kMaxFetches = 64; // past this many fetches the rounds stay apart

    // The Gaussian's weights from the centre out.
    static constexpr float kWeights[5] = {0.227027f, 0.1945946f, 0.1216216f, 0.054054f, 0.016216f};

    // The passes for these settings: every round merged into one pass when that needs no more
    // fetches than the rounds one by one, else a pass per round. iterations is taken as 1 to 8,
    // a negative blurSize as 0.
    static std::vector<Pass> passes(float blurSize, int iterations);

    // The weight of each texel from -radius to radius for one round with taps spread apart.
    static std::vector<double> roundWeights(float spread);
    static std::vector<double> convolve(const std::vector<double>& a, const std::vector<double>& b);
    // The fewest fetches reading exactly these texel weights (radius = size / 2).
    static Pass fetches(const std::vector<double>& weights);
};

} // namespace engine
