#include "engine/ui/RawImage.h"

namespace engine {

void RawImage::populate(UiMeshBuilder& builder) {
    Rect r = rectTransform().rect();
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
    UiTexture texture = m_texture;
    if (!texture.bitmap && !texture.external) texture.bitmap = Bitmap::white(); // nothing assigned yet
    builder.quad(texture, r, m_uvRect, drawColor());
}

} // namespace engine
