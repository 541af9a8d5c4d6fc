/*
 * Collects convex UI polygons as indexed triangles and merges neighbours that share a texture
 * state into one batch. Each batch records the texture height its uvs were taken at, and
 * rescaleGrownTextures uses that to correct them once the list has been filled.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <climits>

namespace engine {

void UiDrawList::clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
}

void UiDrawList::beginTriangles(const UiTexture& texture, float desaturation) {
    int height = texture ? texture->height() : 0;
    // Height is compared too, so an atlas that grows between two polygons starts a new batch and
    // each batch needs just one scale.
    if (batches.empty() || batches.back().texture != texture || batches.back().textureHeight != height ||
        batches.back().desaturation != desaturation)
        batches.push_back(UiBatch{texture, desaturation, std::uint32_t(indices.size()), 0, height});
}

void UiDrawList::addFan(const UiTexture& texture, std::span<const UiVertex> corners, float desaturation) {
    if (corners.size() < 3) return;
    beginTriangles(texture, desaturation);
    auto base = std::uint32_t(vertices.size());
    vertices.insert(vertices.end(), corners.begin(), corners.end());
    // Four corners give the triangles 0, 1, 2 and 0, 2, 3, offset by base.
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
    }
    batches.back().indexCount = std::uint32_t(indices.size()) - batches.back().firstIndex;
}

void UiDrawList::rescaleGrownTextures() {
    for (UiBatch& b : batches) {
        if (!b.texture || b.texture->height() == b.textureHeight || b.textureHeight == 0) continue;
        // Growth from 128 to 256 gives 0.5, so a v of 0.5 becomes 0.25.
        float scale = float(b.textureHeight) / float(b.texture->height());
        // A batch's vertices are the ones its indices name; they are never shared between batches.
        std::uint32_t lo = UINT32_MAX, hi = 0;
        for (std::uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i) {
            lo = std::min(lo, indices[i]);
            hi = std::max(hi, indices[i]);
        }
        for (std::uint32_t v = lo; v <= hi && b.indexCount > 0; ++v)
            vertices[v].uv.y *= scale;
        // Recording the new height keeps a second call from scaling the same uvs again.
        b.textureHeight = b.texture->height();
    }
}

} // namespace engine
