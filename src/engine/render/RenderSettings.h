#pragma once

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneService.h"

namespace engine {

// Scene-wide look: ambient light and linear fog. One per scene, created on first use.
class RenderSettings : public SceneService {
public:
    static RenderSettings& of(Scene& scene) { return scene.serviceOrAdd<RenderSettings>(); }

    Vec3 ambientColour{0.35f, 0.35f, 0.4f};
    bool fog = false;
    Vec4 fogColour{0.5f, 0.5f, 0.5f, 1.0f};
    // Distances from the camera where fog starts and where it hides everything.
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
};

} // namespace engine
