/*
 * Finds a graphic's rectangle on first use and turns its shapes into draw-list vertices; quad only
 * arranges four corners, while fan applies the matrix and alpha.
 */
#include "engine/ui/Graphic.h"

namespace engine {

RectTransform& Graphic::rectTransform() const {
    if (!m_rect) m_rect = Ref<RectTransform>(&RectTransform::of(gameObject()));
    return *m_rect;
}

// uv needs at least as many entries as local, since one index reads both.
void UiMeshBuilder::fan(const UiTexture& texture, std::span<const Vec2> local, std::span<const Vec2> uv,
                        Color color) {
    color.a *= m_alpha;
    if (color.a <= 0.0f || local.size() < 3) return; // an invisible shape emits nothing
    m_scratch.clear();
    for (std::size_t i = 0; i < local.size(); ++i) {
        Vec4 p = m_matrix * Vec4(local[i], 0.0f, 1.0f);
        m_scratch.push_back(UiVertex{Vec3(p), uv[i], color});
    }
    m_list.addFan(texture, m_scratch, m_desaturation);
}

void UiMeshBuilder::quad(const UiTexture& texture, const Rect& local, const Rect& uv, Color color) {
    // Bottom left, top left, top right, bottom right; uvs must keep the same order.
    const Vec2 corners[4] = {local.min(), Vec2(local.min().x, local.max().y), local.max(),
                             Vec2(local.max().x, local.min().y)};
    // Local y goes up while uv y goes down the texture.
    const Vec2 uvs[4] = {Vec2(uv.min().x, uv.max().y), uv.min(), Vec2(uv.max().x, uv.min().y), uv.max()};
    fan(texture, corners, uvs, color);
}

} // namespace engine
