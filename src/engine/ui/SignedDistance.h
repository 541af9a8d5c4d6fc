#pragma once

#include <span>

#include "engine/core/Math.h"

namespace engine::sdf {

// Signed distances in 2D: negative inside, positive outside, zero on the edge.
float circle(Vec2 p, Vec2 centre, float radius);
// A box with rounded corners; halfSize includes the rounding.
float roundedBox(Vec2 p, Vec2 centre, Vec2 halfSize, float radius);
// A capsule: the segment a-b thickened by radius.
float segment(Vec2 p, Vec2 a, Vec2 b, float radius);
// A closed polygon, corners in order (either winding).
float polygon(Vec2 p, std::span<const Vec2> corners);
// A ring of the given thickness around a circle, only where the direction from the centre is
// within halfAngle degrees of `direction` degrees (counter-clockwise from +x).
float arc(Vec2 p, Vec2 centre, float radius, float thickness, float direction, float halfAngle);

inline float unite(float a, float b) {
    return std::min(a, b);
}
inline float subtract(float a, float b) {
    return std::max(a, -b);
}
inline float intersect(float a, float b) {
    return std::max(a, b);
}

// Edge coverage of a pixel from the distance at its centre; pixel is one pixel in distance units.
float coverage(float distance, float pixel);

} // namespace engine::sdf
