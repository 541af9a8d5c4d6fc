#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

// A directional light shining along its transform's forward axis. The renderer uses the first
// live one it finds (the scene has one sun).
class Light : public Cloneable<Light, Behaviour> {
public:
    Vec3 colour{1.0f};
    float intensity = 1.0f;

    Vec3 direction() const;
};

} // namespace engine
