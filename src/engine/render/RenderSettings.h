#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneService.h"
#include "engine/render/Overlay.h"

namespace engine {

// Scene-wide look: ambient light, fog and the sky. One per scene, created on first use.
class RenderSettings : public SceneService {
  public:
    static RenderSettings& of(Scene& scene) { return scene.serviceOrAdd<RenderSettings>(); }

    // Light that reaches every surface. With hemisphereAmbient, surfaces facing up take
    // ambientColour and those facing down groundAmbientColour (light thrown back by the ground),
    // blended by the normal's height.
    Vec3 ambientColour{0.35f, 0.35f, 0.4f};
    bool hemisphereAmbient = false;
    Vec3 groundAmbientColour{0.35f, 0.35f, 0.4f};
    bool fog = false;
    Vec4 fogColour{0.5f, 0.5f, 0.5f, 1.0f};
    // Distances from the camera where fog starts and where it hides everything.
    // Fog eases in after fogStart and eases out before fogEnd (a smooth step), so its edge shows
    // as no line on the ground.
    float fogStart = 0.0f;
    float fogEnd = 300.0f;

    // A sky behind everything for cameras that clear their picture: the camera's background colour
    // overhead fading to the horizon colour (the fog's while fog is on, else skyHorizonColour).
    // skyHorizonHeight is the height above the horizon, as the sine of the angle, where the fade
    // is done. Below the horizon the sky keeps the horizon colour.
    bool skyGradient = false;
    Vec4 skyHorizonColour{0.8f, 0.86f, 0.92f, 1.0f};
    float skyHorizonHeight = 0.45f;

    // The horizon colour the sky is drawn with, and the sky colour seen along a world direction
    // (the camera's background colour as the zenith colour); the renderer's shader computes the same.
    Vec4 horizonColour() const { return fog ? fogColour : skyHorizonColour; }
    Vec4 skyColour(const Vec4& zenith, const Vec3& direction) const;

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
