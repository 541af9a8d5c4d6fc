#pragma once

#include "engine/ui/Bitmap.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Shows a whole texture: a CPU bitmap, or a texture of the render layer (a camera's render
// target, a video frame) known by its id. uvRect picks the part shown.
class RawImage : public Cloneable<RawImage, Graphic> {
public:
    const UiTexture& texture() const { return m_texture; }
    void setTexture(UiTexture texture) { m_texture = std::move(texture); }
    void setTexture(std::shared_ptr<const Bitmap> bitmap) { m_texture = UiTexture{std::move(bitmap), {}}; }
    void setTexture(ExternalTexture external) { m_texture = UiTexture{nullptr, external}; }
    const Rect& uvRect() const { return m_uvRect; }
    void setUvRect(const Rect& uv) { m_uvRect = uv; }

    void populate(UiMeshBuilder& builder) override;

private:
    UiTexture m_texture;
    Rect m_uvRect{Vec2(0.0f), Vec2(1.0f)};
};

} // namespace engine
