#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/RenderQueue.h"
#include "engine/ui/UiTexture.h"

namespace engine {

// One corner of a UI triangle: the render layer's dynamic vertex, so lists go to the GPU as
// they are. On a screen canvas the position is in window pixels (origin top left, z 0); on a
// world-space canvas it is a world position for the camera to project.
using UiVertex = DynamicVertex;

// A run of indexed triangles sharing one texture and one desaturation.
struct UiBatch {
    UiTexture texture;
    float desaturation = 0.0f; // 0 full colour, 1 grey: blend the shaded colour towards its luminance
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    int textureHeight = 0; // the texture's height when its uvs were taken
};

// What one canvas draws this frame: triangles in drawing order, grouped into batches wherever
// consecutive triangles use the same texture and desaturation. Colours carry the opacity groups'
// alpha. To draw a list: alpha blending (straight alpha), no depth writes, each batch's texture
// sampled at uv and multiplied by the vertex colour, then greyed by the batch's desaturation.
class UiDrawList {
  public:
    enum class Space { Window, World };

    Space space = Space::Window;
    int sortingOrder = 0;
    int layer = 0; // the canvas object's layer: a world-space list is drawn by cameras that cull it in
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiBatch> batches;

    void clear();
    // A polygon given in order, triangulated as a fan from its first corner (convex shapes, or
    // shapes star-shaped around that corner).
    void addFan(const UiTexture& texture, std::span<const UiVertex> corners, float desaturation = 0.0f);
    std::size_t triangleCount() const { return indices.size() / 3; }
    // A glyph atlas may have grown taller since earlier triangles took their uvs from it;
    // rescale those uvs to its present height.
    void rescaleGrownTextures();

  private:
    void beginTriangles(const UiTexture& texture, float desaturation);
};

} // namespace engine
