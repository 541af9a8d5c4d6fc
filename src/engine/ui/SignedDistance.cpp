/*
 * Measures a point against simple shapes and turns the resulting distance into pixel coverage. The
 * functions keep no state, so distances can be combined with the header's min and max helpers
 * before coverage() is applied.
 */
#include "engine/ui/SignedDistance.h"

#include <algorithm>
#include <cmath>

namespace engine::sdf {

float circle(Vec2 p, Vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

float roundedBox(Vec2 p, Vec2 centre, Vec2 halfSize, float radius) {
    // With half size (10, 5) and radius 2, the centre gives q = (-8, -3) and a result of -3 - 2 =
    // -5, the distance to the nearer side.
    Vec2 q = glm::abs(p - centre) - halfSize + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float segment(Vec2 p, Vec2 a, Vec2 b, float radius) {
    Vec2 pa = p - a, ba = b - a;
    // The floor on the divisor lets a zero-length segment act as a circle around a.
    float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-12f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
}

float polygon(Vec2 p, std::span<const Vec2> v) {
    // Nearest edge distance, with the sign from a crossing-number inside test.
    float d = glm::dot(p - v[0], p - v[0]);
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        Vec2 b = w - e * std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool crosses = (v[i].y > p.y) != (v[j].y > p.y);
        // The crosses test ensures the two y values differ, so this never divides by zero.
        if (crosses && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

float arc(Vec2 p, Vec2 centre, float radius, float thickness, float direction, float halfAngle) {
    Vec2 q = p - centre;
    float angle = std::atan2(q.y, q.x) * kRad2Deg;
    // Wraps the difference: angle 170 against direction -170 gives 340, then -20, so off is 20.
    float off = std::abs(std::remainder(angle - direction, 360.0f));
    if (off <= halfAngle) return std::abs(glm::length(q) - radius) - thickness * 0.5f;
    // Past the ends: distance to the nearer end cap, rounded.
    float a1 = (direction + halfAngle) * kDeg2Rad, a2 = (direction - halfAngle) * kDeg2Rad;
    Vec2 e1 = centre + radius * Vec2(std::cos(a1), std::sin(a1));
    Vec2 e2 = centre + radius * Vec2(std::cos(a2), std::sin(a2));
    return std::min(glm::length(p - e1), glm::length(p - e2)) - thickness * 0.5f;
}

float coverage(float distance, float pixel) {
    // An edge through the pixel's centre gives 0.5; half a pixel inside gives 1, half outside 0.
    return std::clamp(0.5f - distance / pixel, 0.0f, 1.0f);
}

} // namespace engine::sdf
