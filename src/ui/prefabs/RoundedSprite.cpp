/*
 * Paints white rounded rectangles into textures and shares them by pixel size and corner radius.
 * get() looks up or creates the entry and leaves the painting to a callback, which runs
 * rasterise() when the texture is first needed; clearCache() empties the shared map.
 */
#include "ui/prefabs/RoundedSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

#include "engine/render/Texture.h"
#include "engine/ui/SignedDistance.h"

namespace glidepath {

namespace {

using Key = std::tuple<int, int, int>;

std::map<Key, engine::UiTexture>& cache() {
    static std::map<Key, engine::UiTexture> textures;
    return textures;
}

engine::Image rasterise(int i_Width, int i_Height, float i_Radius) {
    engine::Image image(i_Width, i_Height);
    const engine::Vec2 half(float(i_Width) * 0.5f, float(i_Height) * 0.5f);
    for (int y = 0; y < i_Height; ++y) {
        for (int x = 0; x < i_Width; ++x) {
            // Sampling at pixel centres keeps the shape symmetrical.
            engine::Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            float d = engine::sdf::roundedBox(p, half, half, i_Radius);
            float a = engine::sdf::coverage(d, 1.0f);
            std::uint8_t* px = &image.rgba[(std::size_t(y) * std::size_t(i_Width) + std::size_t(x)) * 4];
            // White everywhere, with the shape only in alpha, so edge pixels blend without a dark
            // fringe.
            px[0] = px[1] = px[2] = 255;
            px[3] = std::uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
        }
    }
    return image;
}

} // namespace

engine::Sprite RoundedSprite::get(engine::Vec2 i_Size, float i_Radius) {
    int width = std::max(2, int(std::lround(i_Size.x * k_PixelsPerUnit)));
    int height = std::max(2, int(std::lround(i_Size.y * k_PixelsPerUnit)));
    // A radius cannot exceed half the shorter side: 660 by 150 units gives 330 by 75 pixels and at
    // most 37.5.
    float radius = std::min({i_Radius * k_PixelsPerUnit, float(width) * 0.5f, float(height) * 0.5f});
    // Radii are told apart in quarter pixels, so 37.5 becomes 150.
    Key key{width, height, int(std::lround(radius * 4.0f))};
    engine::UiTexture& texture = cache()[key];
    if (!texture) {
        // Drawn when first shown: a headless run never rasterises its panels.
        texture = engine::Texture::painted(
            width, height, [width, height, radius] { return rasterise(width, height, radius); });
        texture->wrap = engine::TextureWrap::Clamp;
    }
    return engine::Sprite(texture);
}

void RoundedSprite::clearCache() {
    cache().clear();
}

} // namespace glidepath
