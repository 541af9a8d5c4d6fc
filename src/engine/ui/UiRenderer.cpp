#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <span>

#include "engine/core/Scene.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UiSystem.h"

namespace engine {

UiRenderer::UiRenderer(Scene& scene) : m_scene(scene) {}

UiRenderer& UiRenderer::of(Scene& scene) {
    if (UiRenderer* r = scene.service<UiRenderer>()) return *r;
    UiRenderer& r = scene.addService<UiRenderer>(scene);
    RenderSettings::of(scene).addOverlay(&r);
    return r;
}

void UiRenderer::paintOverlay(OverlayPainter& painter) {
    UiSystem* ui = m_scene.service<UiSystem>();
    if (!ui) return;
    for (const UiDrawList& list : ui->buildDrawLists()) {
        OverlaySpace space =
            list.space == UiDrawList::Space::World ? OverlaySpace::World : OverlaySpace::Screen;
        for (const UiBatch& batch : list.batches) {
            if (batch.indexCount == 0) continue;
            std::span<const std::uint32_t> indices(list.indices.data() + batch.firstIndex, batch.indexCount);
            // A batch's vertices are one run of the list; send only that run.
            auto [lo, hi] = std::minmax_element(indices.begin(), indices.end());
            m_indices.assign(indices.begin(), indices.end());
            for (std::uint32_t& i : m_indices)
                i -= *lo;
            painter.drawTriangles(space, batch.texture.get(),
                                  std::span<const UiVertex>(list.vertices.data() + *lo, *hi - *lo + 1),
                                  m_indices);
        }
    }
}

} // namespace engine
