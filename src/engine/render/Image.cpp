/*
 * Loads, saves and edits pictures in memory, using stb for the file formats and floats in 0..1 for
 * single pixels.
 */
#include "engine/render/Image.h"

#include <algorithm>

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

namespace {
// Clamps first, since converting an out-of-range float to a byte is undefined; adding 0.5 rounds
// to nearest, so 0.5 becomes 128.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

// x and y must lie inside the picture, as nothing checks them. At width 10, pixel (1, 2) starts at
// byte (2 * 10 + 1) * 4 = 84.
Vec4 Image::pixel(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Image::setPixel(int x, int y, const Vec4& c) {
    std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

bool Image::writePng(const std::filesystem::path& path) const {
    if (empty()) return false;
    return stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

std::optional<Image> Image::load(const std::filesystem::path& path) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (!data) return std::nullopt;
    Image image(w, h);
    std::copy(data, data + static_cast<std::size_t>(w) * h * 4, image.rgba.begin());
    stbi_image_free(data);
    return image;
}

} // namespace engine
