#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// An RGBA8 picture, rows from the top down.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    // (x, y) from the top left; the colour in 0..1.
    Vec4 pixel(int x, int y) const;
    void setPixel(int x, int y, const Vec4& colour);

    bool writePng(const std::filesystem::path& path) const;
    // Decodes a PNG, JPEG, BMP or TGA file into RGBA; nullopt when it cannot be read.
    static std::optional<Image> load(const std::filesystem::path& path);
};

} // namespace engine
