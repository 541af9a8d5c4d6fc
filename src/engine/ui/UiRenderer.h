#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/SceneService.h"
#include "engine/render/Overlay.h"

namespace engine {

class Scene;

// Hands the scene's UI to the render layer. The renderer asks it to paint once per frame, after
// every camera; it builds the canvases' draw lists (UiSystem) and passes them on batch by batch:
// screen overlays in window pixels, world-space canvases in world space for the main camera.
// Registered with the scene's RenderSettings for the scene's life. Headless runs never paint.
// A desaturated batch is painted with a grey copy of its texture (made once per texture
// version) and grey vertex colours; render targets keep their colours.
class UiRenderer : public SceneService, public OverlaySource {
  public:
    explicit UiRenderer(Scene& scene);

    // The scene's UI renderer, added and registered on first use.
    static UiRenderer& of(Scene& scene);

    void paintOverlay(OverlayPainter& painter) override;

  private:
    // The texture blended towards its luminance; the texture itself when it has no CPU pixels.
    const Texture* greyed(const Texture* texture, float amount);

    struct GreyCopy {
        std::uint64_t version = 0;
        float amount = 0.0f;
        std::shared_ptr<Texture> texture;
    };

    Scene& m_scene;
    std::vector<std::uint32_t> m_indices;           // one batch's indices, rebased onto its own vertices
    std::vector<DynamicVertex> m_vertices;          // a desaturated batch's recoloured vertices
    std::map<std::uint64_t, GreyCopy> m_greyCopies; // by texture id
};

} // namespace engine
