/*
 * Turns blur settings into lists of texture fetches. passes() builds each round's texel weights
 * with roundWeights(), folds them together with convolve(), and lets fetches() pack both forms, so
 * it can compare their cost. Weight arrays have odd length with the centre texel in the middle.
 */
#include "engine/render/BlurKernel.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<double> BlurKernel::roundWeights(float spread) {
    // A tap at spread * i lies between two texels, which the linear filter mixes by its fraction.
    int radius = static_cast<int>(std::floor(4.0f * spread)) + 1;
    // The extra texel in radius leaves room for at + 1 at the outermost tap. With spread 1.5 the
    // radius is 7, and tap 1 at x = 1.5 gives half its weight to texel 1 and half to texel 2.
    std::vector<double> w(static_cast<std::size_t>(2 * radius + 1), 0.0);
    for (int i = -4; i <= 4; ++i) {
        float x = spread * static_cast<float>(i);
        float below = std::floor(x);
        double t = double(x) - double(below);
        int at = static_cast<int>(below) + radius;
        double g = kWeights[std::abs(i)];
        w[static_cast<std::size_t>(at)] += g * (1.0 - t);
        if (t > 0.0) w[static_cast<std::size_t>(at + 1)] += g * t;
    }
    return w;
}

std::vector<double> BlurKernel::convolve(const std::vector<double>& a, const std::vector<double>& b) {
    // Radii add up, so the result again has odd length and a middle centre.
    std::vector<double> out(a.size() + b.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != 0.0)
            for (std::size_t j = 0; j < b.size(); ++j)
                out[i + j] += a[i] * b[j];
    return out;
}

BlurKernel::Pass BlurKernel::fetches(const std::vector<double>& w) {
    int radius = static_cast<int>(w.size() / 2);
    auto weight = [&](int texel) {
        return texel < -radius || texel > radius ? 0.0 : w[static_cast<std::size_t>(texel + radius)];
    };
    Pass pass;
    if (weight(0) != 0.0) pass.push_back({0.0f, float(weight(0))});
    // Outwards on each side, pairing a texel with the next one out when both count.
    for (int side : {1, -1})
        for (int d = 1; d <= radius; ++d) {
            double near = weight(side * d);
            if (near == 0.0) continue;
            double far = weight(side * (d + 1));
            if (far == 0.0) {
                pass.push_back({float(side * d), float(near)});
                continue;
            }
            double sum = near + far;
            // Weights 0.2 at texel 1 and 0.1 at texel 2 become one fetch at 1 + 0.1 / 0.3 = 1.33
            // with weight 0.3. The extra ++d then skips the texel already taken.
            pass.push_back({float(side * (d + far / sum)), float(sum)});
            ++d;
        }
    return pass;
}

std::vector<BlurKernel::Pass> BlurKernel::passes(float blurSize, int iterations) {
    iterations = std::clamp(iterations, 1, 8);
    float size = std::max(0.0f, blurSize);
    std::vector<Pass> rounds;
    // A single 1 leaves the first round unchanged when convolved.
    std::vector<double> merged{1.0};
    std::size_t separateFetches = 0;
    for (int i = 0; i < iterations; ++i) {
        std::vector<double> w = roundWeights(size * (1.0f + 0.5f * static_cast<float>(i)));
        rounds.push_back(fetches(w));
        separateFetches += rounds.back().size();
        merged = convolve(merged, w);
    }
    Pass one = fetches(merged);
    if (one.size() <= separateFetches && one.size() <= static_cast<std::size_t>(kMaxFetches)) return {one};
    return rounds;
}

} // namespace engine
