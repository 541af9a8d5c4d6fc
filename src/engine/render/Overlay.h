#pragma once

#include <cstdint>
#include <span>

#include "engine/render/RenderQueue.h"

namespace engine {

class Texture;

enum class OverlaySpace {
    Screen, // positions in window pixels, origin top left, z ignored; drawn over everything
    World   // world positions seen by the main camera, hidden behind nearer scene geometry
};

// Draws overlay triangles into the frame. Texture uv (0, 0) is the texture's top-left corner
// (render textures included); colours are straight alpha and blend over the picture.
class OverlayPainter {
public:
    virtual ~OverlayPainter() = default;
    // texture null: plain colours.
    virtual void drawTriangles(OverlaySpace space, const Texture* texture,
                               std::span<const DynamicVertex> vertices,
                               std::span<const std::uint32_t> indices) = 0;
};

// Something drawn after every camera each frame, such as the UI. Register it with the scene's
// RenderSettings (addOverlay); sources paint in the order they were added.
class OverlaySource {
public:
    virtual ~OverlaySource() = default;
    virtual void paintOverlay(OverlayPainter& painter) = 0;
};

} // namespace engine
