#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"

namespace engine {

// What UI triangles sample: a texture of the render layer (icon pictures, glyph atlases, the
// plain white texture, a camera's render target).
using UiTexture = std::shared_ptr<Texture>;

// A shared 1x1 opaque white texture: untextured UI quads sample it.
const UiTexture& whiteUiTexture();

// A region of a texture shown by an image: uv (0,0) is the texture's top-left corner.
struct Sprite {
    UiTexture texture;
    Rect uv{Vec2(0.0f), Vec2(1.0f)};

    Sprite() = default;
    explicit Sprite(UiTexture t) : texture(std::move(t)) {}
    explicit operator bool() const { return texture != nullptr; }
};

} // namespace engine
