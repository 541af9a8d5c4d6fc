/*
 * Blends from horizon to zenith colour by the direction's normalised height, eased at both ends; a
 * zero-length direction gives the horizon colour.
 */
#include "engine/render/RenderSettings.h"

#include <glm/geometric.hpp>

namespace engine {

Vec4 RenderSettings::skyColour(const Vec4& zenith, const Vec3& direction) const {
    float length = glm::length(direction);
    float up = length > 0.0f ? direction.y / length : 0.0f;
    float h = std::clamp(up / std::max(skyHorizonHeight, 1e-4f), 0.0f, 1.0f);
    float t = h * h * (3.0f - 2.0f * h);
    return glm::mix(horizonColour(), zenith, t);
}

} // namespace engine
