#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/UiTexture.h"

namespace engine {

// Shows a whole texture, such as a camera's render target or a video frame; uvRect picks the
// part shown.
class RawImage : public Cloneable<RawImage, Graphic> {
  public:
    const UiTexture& texture() const { return m_texture; }
    void setTexture(UiTexture texture) { m_texture = std::move(texture); }
    const Rect& uvRect() const { return m_uvRect; }
    void setUvRect(const Rect& uv) { m_uvRect = uv; }

    void populate(UiMeshBuilder& builder) override;

  private:
    UiTexture m_texture;
    Rect m_uvRect{Vec2(0.0f), Vec2(1.0f)};
};

} // namespace engine
