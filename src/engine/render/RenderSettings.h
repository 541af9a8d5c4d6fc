#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneService.h"
#include "engine/render/Overlay.h"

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

    // Drawn over the cameras' picture each frame. A source lives with the scene (a service) or
    // removes itself before it goes.
    void addOverlay(OverlaySource* source) {
        if (std::find(m_overlays.begin(), m_overlays.end(), source) == m_overlays.end())
            m_overlays.push_back(source);
    }
    void removeOverlay(OverlaySource* source) { std::erase(m_overlays, source); }
    const std::vector<OverlaySource*>& overlays() const { return m_overlays; }

private:
    std::vector<OverlaySource*> m_overlays;
};

} // namespace engine
