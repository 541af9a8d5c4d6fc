#pragma once

#include "engine/core/Math.h"

namespace engine {

// A half line, as the camera produces for a screen point. A plain struct so that the physics
// queries can take it as an origin and a direction.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Vec3 point(float distance) const { return origin + glm::normalize(direction) * distance; }
};

} // namespace engine
