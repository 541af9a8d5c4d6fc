#pragma once

#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

// The one seeded random source of the game. Its sequence is fixed for a seed on every
// platform: std::mt19937's output is standard and the conversions below are our own.
class Random {
public:
    static void seed(std::uint32_t seed);
    static std::uint32_t currentSeed();
    // Uniform in [0, 1].
    static float value();
    // Uniform in [min, max].
    static float range(float min, float max);
    // Uniform integer in [min, max); min when max <= min.
    static int range(int min, int max);
    static Vec3 insideUnitSphere();
    static Vec2 insideUnitCircle();
    static Vec3 onUnitSphere();

private:
    static std::uint32_t next();
};

} // namespace engine
