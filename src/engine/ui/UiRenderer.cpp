/*
 * Paints the scene's canvases through the render layer's overlay painter. Each paint fetches fresh
 * draw lists from UiSystem, cuts every non-empty batch down to its own vertices and rebased
 * indices, and draws it. Desaturated batches take a detour through recoloured vertices and a
 * cached grey texture. The scratch vectors are members so their memory is reused from batch to
 * batch.
 */
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/Scene.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UiSystem.h"

namespace engine {

UiRenderer::UiRenderer(Scene& scene) : m_scene(scene) {}

UiRenderer& UiRenderer::of(Scene& scene) {
    if (UiRenderer* r = scene.service<UiRenderer>()) return *r;
    UiRenderer& r = scene.addService<UiRenderer>(scene);
    // Registered only when the service is created, so repeated calls do not add the overlay twice.
    RenderSettings::of(scene).addOverlay(&r);
    return r;
}

namespace {

Vec3 greyOf(Vec3 c, float amount) {
    float luminance = glm::dot(c, Vec3(0.299f, 0.587f, 0.114f));
    return glm::mix(c, Vec3(luminance), amount);
}

} // namespace

// The result is either the texture passed in or a copy owned by m_greyCopies, so the caller must
// not keep it. A copy is rebuilt when the texture's version or the amount differs from what it was
// made with.
const Texture* UiRenderer::greyed(const Texture* texture, float amount) {
    if (!texture || texture->isRenderTexture() || texture->image().empty()) return texture;
    GreyCopy& copy = m_greyCopies[texture->id()];
    if (!copy.texture || copy.version != texture->version() || copy.amount != amount) {
        Image image = texture->image();
        // Steps over RGBA pixels and rewrites three bytes of each, leaving alpha alone so the
        // shape's edges stay the same.
        for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
            Vec3 c = greyOf(Vec3(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]) / 255.0f, amount);
            for (int k = 0; k < 3; ++k)
                image.rgba[i + std::size_t(k)] = std::uint8_t(std::lround(c[k] * 255.0f));
        }
        copy.texture = std::make_shared<Texture>(std::move(image));
        copy.texture->filter = texture->filter;
        copy.texture->wrap = texture->wrap;
        copy.version = texture->version();
        copy.amount = amount;
    }
    return copy.texture.get();
}

void UiRenderer::paintOverlay(OverlayPainter& painter) {
    UiSystem* ui = m_scene.service<UiSystem>();
    if (!ui) return;
    for (const UiDrawList& list : ui->buildDrawLists()) {
        OverlaySpace space =
            list.space == UiDrawList::Space::World ? OverlaySpace::World : OverlaySpace::Screen;
        for (const UiBatch& batch : list.batches) {
            // With no indices, minmax_element would return the end iterator, which must not be
            // dereferenced below.
            if (batch.indexCount == 0) continue;
            std::span<const std::uint32_t> indices(list.indices.data() + batch.firstIndex, batch.indexCount);
            // A batch's vertices are one run of the list; send only that run.
            auto [lo, hi] = std::minmax_element(indices.begin(), indices.end());
            m_indices.assign(indices.begin(), indices.end());
            for (std::uint32_t& i : m_indices)
                i -= *lo;
            // Indices 40, 41, 42 become 0, 1, 2, and the three vertices from 40 to 42 are sent.
            std::span<const UiVertex> vertices(list.vertices.data() + *lo, *hi - *lo + 1);
            if (batch.desaturation <= 0.0f) {
                painter.drawTriangles(space, batch.texture.get(), vertices, m_indices);
                continue;
            }
            // The draw list is const here, so the recolouring works on a copy.
            m_vertices.assign(vertices.begin(), vertices.end());
            for (UiVertex& v : m_vertices)
                v.colour = Vec4(greyOf(Vec3(v.colour), batch.desaturation), v.colour.a);
            painter.drawTriangles(space, greyed(batch.texture.get(), batch.desaturation), m_vertices,
                                  m_indices);
        }
    }
}

} // namespace engine
