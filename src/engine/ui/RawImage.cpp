/*
 * Emits one quad over the element's rectangle, and nothing when either side is zero or negative.
 */
#include "engine/ui/RawImage.h"

namespace engine {

void RawImage::populate(UiMeshBuilder& builder) {
    Rect r = rectTransform().rect();
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
    builder.quad(m_texture ? m_texture : whiteUiTexture(), r, m_uvRect, drawColor()); // white until assigned
}

} // namespace engine
