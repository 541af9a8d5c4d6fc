#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/Rect.h"

namespace engine {

// A CPU image in RGBA8, rows from the top, straight alpha. Icons, glyph atlases and the plain
// white texture of the UI are bitmaps; the renderer uploads one and re-uploads it whenever
// its version changes (a glyph atlas grows while text is laid out).
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t version = 0;

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), rgba(std::size_t(w) * std::size_t(h) * 4, 0) {}

    std::uint8_t* pixel(int x, int y) { return &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4]; }
    const std::uint8_t* pixel(int x, int y) const {
        return &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    }

    // A shared 1x1 opaque white bitmap: untextured UI quads sample it.
    static const std::shared_ptr<const Bitmap>& white();
};

// A texture owned by the render layer (a camera's render target, a video frame), known to
// the UI only by the id the render layer gave it. 0 is none.
struct ExternalTexture {
    std::uint64_t id = 0;
    int width = 0;
    int height = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const ExternalTexture&) const = default;
};

// What a batch of UI triangles samples: a CPU bitmap or an external texture.
struct UiTexture {
    std::shared_ptr<const Bitmap> bitmap;
    ExternalTexture external;

    bool operator==(const UiTexture& o) const { return bitmap == o.bitmap && external == o.external; }
};

// A region of a bitmap shown by an image: uv (0,0) is the bitmap's top-left corner.
struct Sprite {
    std::shared_ptr<const Bitmap> bitmap;
    Rect uv{Vec2(0.0f), Vec2(1.0f)};

    Sprite() = default;
    explicit Sprite(std::shared_ptr<const Bitmap> b) : bitmap(std::move(b)) {}
    explicit operator bool() const { return bitmap != nullptr; }
};

} // namespace engine
