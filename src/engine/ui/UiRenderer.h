#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/SceneService.h"
#include "engine/render/Overlay.h"

namespace engine {

class Scene;

// Hands the scene's UI to the render layer. The renderer asks it to paint once per frame, after
// every camera; it builds the canvases' draw lists (UiSystem) and passes them on batch by batch:
// screen overlays in window pixels, world-space canvases in world space for the main camera.
// Registered with the scene's RenderSettings for the scene's life. Headless runs never paint.
class UiRenderer : public SceneService, public OverlaySource {
  public:
    explicit UiRenderer(Scene& scene);

    // The scene's UI renderer, added and registered on first use.
    static UiRenderer& of(Scene& scene);

    void paintOverlay(OverlayPainter& painter) override;

  private:
    Scene& m_scene;
    std::vector<std::uint32_t> m_indices; // one batch's indices, rebased onto its own vertices
};

} // namespace engine
