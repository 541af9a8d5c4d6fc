/*
 * Makes sine clips and reduces sample buffers to a level, a peak or a crossing count, so that
 * sound can be checked with plain numbers.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"

// Measurements on rendered or synthesised samples.
namespace wave {

inline double rms(const std::vector<float>& s) {
    // An empty buffer counts as silence; without this the mean would divide by zero.
    if (s.empty()) return 0;
    double sum = 0;
    for (float v : s)
        sum += double(v) * v;
    return std::sqrt(sum / double(s.size()));
}

inline float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s)
        p = std::max(p, std::abs(v));
    return p;
}

// Upward zero crossings: one per period of a tone.
inline int upwardCrossings(const std::vector<float>& s) {
    // Needs a negative sample followed by one at or above zero, so a tone that begins at zero has
    // no crossing at its start.
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++n;
    return n;
}

inline engine::AudioClipPtr tone(double hz, double seconds, float amplitude = 0.5f, int rate = 44100) {
    std::vector<float> samples(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * float(std::sin(2 * std::numbers::pi * hz * double(i) / rate));
    return engine::AudioClip::fromSamples("tone", std::move(samples), rate);
}

} // namespace wave
