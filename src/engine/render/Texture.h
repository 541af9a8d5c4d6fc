#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Repeat, Clamp };

// Pixels for materials. The picture lives on the CPU; the renderer uploads it when first drawn
// and again after every change, so textures can be made without a GL context (headless runs).
class Texture {
public:
    explicit Texture(Image image);
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> fromPixels(int width, int height, const std::uint8_t* rgba);
    // Pixels that `paint` makes (width x height) when they are first read: drawn, or asked for
    // with image(). A run that draws nothing never makes them.
    static std::shared_ptr<Texture> painted(int width, int height, std::function<Image()> paint);
    // Null when the file cannot be decoded.
    static std::shared_ptr<Texture> fromFile(const std::filesystem::path& path);
    static std::shared_ptr<Texture> solid(const Vec4& colour);
    // Squares of cells x cells pixels alternating between a and b.
    static std::shared_ptr<Texture> checker(int size, int cells, const Vec4& a, const Vec4& b);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const Image& image() const {
        if (m_paint) paintNow();
        return m_image;
    }
    // Replaces the pixels; the renderer re-uploads them on the next draw.
    void setImage(Image image);
    // Lets a writer fill the pixels in place, size unchanged (a video frame), then marks them
    // changed so the renderer re-uploads them; nothing is allocated.
    template <class Write> void editPixels(Write&& write) {
        if (m_paint) paintNow();
        write(m_image.rgba);
        ++m_version;
    }

    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;

    // Unique for the process; the renderer's caches are keyed on it.
    std::uint64_t id() const { return m_id; }
    std::uint64_t version() const { return m_version; }
    virtual bool isRenderTexture() const { return false; }

protected:
    Texture(int width, int height);
    int m_width = 0;
    int m_height = 0;

private:
    void paintNow() const;

    mutable Image m_image;
    mutable std::function<Image()> m_paint;
    std::uint64_t m_id;
    std::uint64_t m_version = 1;
};

// A texture a camera draws into instead of the screen; materials and UI images can show it.
// Its pixels exist only on the GPU.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height) : Texture(width, height) { wrap = TextureWrap::Clamp; }
    static std::shared_ptr<RenderTexture> create(int width, int height) {
        return std::make_shared<RenderTexture>(width, height);
    }
    bool isRenderTexture() const override { return true; }
};

} // namespace engine
