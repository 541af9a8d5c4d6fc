/*
 * Takes the light's direction from its transform, so rotation aims it.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"

namespace engine {

Vec3 Light::direction() const {
    return transform().forward();
}

} // namespace engine
