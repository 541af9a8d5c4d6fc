#pragma once

#include "engine/core/Math.h"

namespace engine {

// A half line: what a camera makes of a screen point, and what the physics queries cast.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Vec3 point(float distance) const { return origin + glm::normalize(direction) * distance; }
};

} // namespace engine
