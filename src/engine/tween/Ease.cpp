/*
 * Maps a linear fraction to an eased one and converts curves to and from their names.
 * evaluateEase() clamps the input first, and the helpers rely on that range. In-out curves are
 * built from two halves that meet at 0.5. The name table is indexed by the enum's value, so both
 * must keep the same order.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr float kPiF = 3.14159265358979323846f;
constexpr float kHalfPi = kPiF / 2.0f;
constexpr float kTwoPi = kPiF * 2.0f;

// Order must match Ease exactly: easeName() and parseEase() treat the index as the enum value, so
// a swapped pair would still compile but select the wrong curve.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

// In, out and in-out forms of t^n.
float powerIn(float t, int n) {
    return std::pow(t, float(n));
}
float powerOut(float t, int n) {
    return 1.0f - std::pow(1.0f - t, float(n));
}
// The factor 2^(n-1) makes the first half reach 0.5 at t = 0.5, where the second half starts. For
// n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
float powerInOut(float t, int n) {
    if (t < 0.5f) return std::pow(2.0f, float(n - 1)) * std::pow(t, float(n));
    return 1.0f - std::pow(-2.0f * t + 2.0f, float(n)) / 2.0f;
}

// Four parabolas joined at height 1. Because n equals d * d, the first reaches 1 at t = 1/d; the
// next is centred on 1.5/d with its low point at 0.75, and at t = 2/d it is back at 0.25 + 0.75 =
// 1. Changing one constant alone breaks the joins.
float bounceOut(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Amplitude and phase shift of an elastic wave (Penner's form).
struct ElasticShape {
    float amplitude;
    float period;
    float shift;
};
// The shift makes amplitude * sin(shift * 2pi / period) equal 1, so the wave meets the curve's end
// whatever the amplitude. asin needs 1 / amplitude to be at most 1, hence the separate branch
// below 1; at exactly 1 both give a quarter period.
ElasticShape elasticShape(const EaseParams& p, float defaultPeriod) {
    float period = p.period > 0.0f ? p.period : defaultPeriod;
    if (p.amplitude < 1.0f) return {1.0f, period, period / 4.0f};
    return {p.amplitude, period, period / kTwoPi * std::asin(1.0f / p.amplitude)};
}

float elasticIn(float t, const EaseParams& p) {
    // The decaying wave is still about 2^-10 in size at its far end, so both ends are returned
    // exactly.
    if (t <= 0.0f || t >= 1.0f) return t;
    ElasticShape e = elasticShape(p, 0.3f);
    float u = t - 1.0f;
    return -(e.amplitude * std::pow(2.0f, 10.0f * u) * std::sin((u - e.shift) * kTwoPi / e.period));
}

float elasticOut(float t, const EaseParams& p) {
    if (t <= 0.0f || t >= 1.0f) return t;
    ElasticShape e = elasticShape(p, 0.3f);
    return e.amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - e.shift) * kTwoPi / e.period) + 1.0f;
}

float elasticInOut(float t, const EaseParams& p) {
    if (t <= 0.0f || t >= 1.0f) return t;
    ElasticShape e = elasticShape(p, 0.45f);
    // u runs from -1 to 1, growing the wave up to the middle and damping it after. At u = 0 both
    // branches give 0.5.
    float u = 2.0f * t - 1.0f;
    float wave = std::sin((u - e.shift) * kTwoPi / e.period);
    if (u < 0.0f) return -0.5f * e.amplitude * std::pow(2.0f, 10.0f * u) * wave;
    return 0.5f * e.amplitude * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
}

} // namespace

float evaluateEase(Ease ease, float t, const EaseParams& params) {
    // Keeps the square roots of the circular curves real and stops the others from running past
    // their ends.
    t = std::clamp(t, 0.0f, 1.0f);
    const float s = params.overshoot;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
        return std::sin(t * kHalfPi);
    case Ease::InOutSine:
        return -(std::cos(kPiF * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
        return powerIn(t, 2);
    case Ease::OutQuad:
        return powerOut(t, 2);
    case Ease::InOutQuad:
        return powerInOut(t, 2);
    case Ease::InCubic:
        return powerIn(t, 3);
    case Ease::OutCubic:
        return powerOut(t, 3);
    case Ease::InOutCubic:
        return powerInOut(t, 3);
    case Ease::InQuart:
        return powerIn(t, 4);
    case Ease::OutQuart:
        return powerOut(t, 4);
    case Ease::InOutQuart:
        return powerInOut(t, 4);
    case Ease::InQuint:
        return powerIn(t, 5);
    case Ease::OutQuint:
        return powerOut(t, 5);
    case Ease::InOutQuint:
        return powerInOut(t, 5);
    // The exponential curves never reach their ends exactly, so the ends are pinned.
    case Ease::InExpo:
        return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f || t >= 1.0f) return t;
        // At t = 0.5 both exponents are 0, so the halves meet at 0.5.
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                        : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
    case Ease::InBack:
        // The negative square term wins while t is small, which pulls the value below 0: with the
        // default overshoot, t = 0.5 gives about -0.088.
        return (s + 1.0f) * t * t * t - s * t * t;
    case Ease::OutBack: {
        float u = t - 1.0f;
        return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
        float c = s * 1.525f;
        if (t < 0.5f) return (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) / 2.0f;
        float u = 2.0f * t - 2.0f;
        return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
        return elasticIn(t, params);
    case Ease::OutElastic:
        return elasticOut(t, params);
    case Ease::InOutElastic:
        return elasticInOut(t, params);
    case Ease::InBounce:
        // The in form is the out form mirrored in both time and value.
        return 1.0f - bounceOut(1.0f - t);
    case Ease::OutBounce:
        return bounceOut(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - bounceOut(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + bounceOut(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enum, which then behaves as linear.
    return t;
}

std::string_view easeName(Ease ease) {
    int index = int(ease);
    return index >= 0 && index < kEaseCount ? kNames[std::size_t(index)] : std::string_view{};
}

std::optional<Ease> parseEase(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i)
        if (kNames[std::size_t(i)] == name) return Ease(i);
    return std::nullopt;
}

} // namespace engine
