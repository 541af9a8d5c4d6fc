/*
 * Builds textures from ready pixels, a file, a single colour, a checker pattern or a deferred
 * painter. Every texture takes a fresh id on construction, and setImage raises the version so that
 * a change of pixels can be noticed. A painted texture knows only its size until its first read
 * runs the painter.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::uint64_t nextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
} // namespace

Texture::Texture(Image image)
    : m_width(image.width), m_height(image.height), m_image(std::move(image)), m_id(nextTextureId()) {}

Texture::Texture(int width, int height) : m_width(width), m_height(height), m_id(nextTextureId()) {}

// A painter still waiting is dropped first, or the next read would paint over the new pixels.
void Texture::setImage(Image image) {
    m_paint = nullptr;
    m_width = image.width;
    m_height = image.height;
    m_image = std::move(image);
    ++m_version;
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, const std::uint8_t* rgba) {
    Image image(width, height);
    std::copy(rgba, rgba + image.rgba.size(), image.rgba.begin());
    return std::make_shared<Texture>(std::move(image));
}

std::shared_ptr<Texture> Texture::painted(int width, int height, std::function<Image()> paint) {
    // The sizing constructor is protected, so make_shared cannot reach it.
    auto texture = std::shared_ptr<Texture>(new Texture(width, height));
    texture->m_paint = std::move(paint);
    return texture;
}

void Texture::paintNow() const {
    // Moved out first: painting runs once even if it reads this texture back.
    std::function<Image()> paint = std::move(m_paint);
    // A moved-from std::function has no specified state, so it is emptied explicitly.
    m_paint = nullptr;
    m_image = paint();
}

std::shared_ptr<Texture> Texture::fromFile(const std::filesystem::path& path) {
    auto image = Image::load(path);
    if (!image) return nullptr;
    return std::make_shared<Texture>(std::move(*image));
}

std::shared_ptr<Texture> Texture::solid(const Vec4& colour) {
    Image image(1, 1);
    image.setPixel(0, 0, colour);
    return std::make_shared<Texture>(std::move(image));
}

std::shared_ptr<Texture> Texture::checker(int size, int cells, const Vec4& a, const Vec4& b) {
    Image image(size, size);
    // Whole pixels per square, at least 1: size 10 with 4 cells gives 2, so five squares fit
    // across.
    int cell = std::max(1, size / std::max(1, cells));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, ((x / cell + y / cell) % 2 == 0) ? a : b);
    auto texture = std::make_shared<Texture>(std::move(image));
    texture->filter = TextureFilter::Nearest;
    return texture;
}

} // namespace engine
