/*
 * Draws repeatable pseudo-random numbers and points from one generator that all the functions
 * share, so each draw changes what the next one returns.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
struct RandomState {
    std::mt19937 engine{0};
    std::uint32_t seed = 0;
};
RandomState& state() {
    static RandomState s;
    return s;
}
} // namespace

void Random::seed(std::uint32_t s) {
    state().seed = s;
    state().engine.seed(s);
}

std::uint32_t Random::currentSeed() { return state().seed; }

std::uint32_t Random::next() { return static_cast<std::uint32_t>(state().engine()); }

float Random::value() { return float(next() >> 8) / float((1u << 24) - 1); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::range(int min, int max) {
    if (max <= min) return min;
    std::uint64_t span = std::uint64_t(std::int64_t(max) - std::int64_t(min));
    // Scaling the 32-bit draw by the span and keeping the high half never yields max: with min 0,
    // max 10 and a draw of 2^31 the result is 5.
    return int(std::int64_t(min) + std::int64_t((std::uint64_t(next()) * span) >> 32));
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        Vec3 p = insideUnitSphere();
        float len = glm::length(p);
        // A vector this close to zero has no dependable direction, so another is drawn.
        if (len > 1e-4f) return p / len;
    }
}

} // namespace engine
