/*
 * Bakes a font file into one atlas texture and lays out text from it a character at a time. load()
 * does the stb_truetype work once; afterwards glyph() and advance() just look up the stored
 * metrics by character code minus 32.
 */
#include "engine/render/Font.h"

#include <fstream>
#include <iterator>
#include <vector>

#include <stb_truetype.h>

namespace engine {

std::shared_ptr<Font> Font::load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // stb_truetype keeps a pointer into data instead of a copy, so data must outlive info.
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
        return nullptr;

    std::vector<unsigned char> coverage(static_cast<std::size_t>(kAtlasSize) * kAtlasSize);
    std::vector<stbtt_bakedchar> baked(96);
    if (stbtt_BakeFontBitmap(data.data(), 0, kBakeHeight, coverage.data(), kAtlasSize, kAtlasSize, 32, 96,
                             baked.data()) == 0)
        return nullptr;

    auto font = std::make_shared<Font>();
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Font units become baked pixels, the same unit as the glyph quads.
    font->m_ascent = ascent * stbtt_ScaleForPixelHeight(&info, kBakeHeight);
    for (int i = 0; i < 96; ++i) {
        const stbtt_bakedchar& b = baked[i];
        Glyph& g = font->m_glyphs[i];
        g.min = Vec2(b.xoff, b.yoff);
        // Offsets are from the pen and the size comes from the atlas box: xoff 2 with x0 10 and x1
        // 30 spans 2 to 22.
        g.max = Vec2(b.xoff + (b.x1 - b.x0), b.yoff + (b.y1 - b.y0));
        g.uvMin = Vec2(b.x0, b.y0) / float(kAtlasSize);
        g.uvMax = Vec2(b.x1, b.y1) / float(kAtlasSize);
        g.advance = b.xadvance;
        g.present = true;
    }
    Image image(kAtlasSize, kAtlasSize);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        // Constant white means filtering between texels changes only the alpha.
        image.rgba[i * 4 + 0] = image.rgba[i * 4 + 1] = image.rgba[i * 4 + 2] = 255;
        image.rgba[i * 4 + 3] = coverage[i];
    }
    font->m_atlas = std::make_shared<Texture>(std::move(image));
    font->m_atlas->wrap = TextureWrap::Clamp;
    return font;
}

std::shared_ptr<Font> Font::defaultFont() {
    // A failed first load is remembered too, so null is returned from then on without another try.
    static std::shared_ptr<Font> font = load(kDefaultPath);
    return font;
}

// On false, pen and quad stay untouched. 'A' is 65 and uses slot 33; bytes from 128 up are
// refused.
bool Font::glyph(char c, Vec2& pen, Quad& quad) const {
    int i = static_cast<unsigned char>(c) - 32;
    if (i < 0 || i >= 96 || !m_glyphs[i].present) return false;
    const Glyph& g = m_glyphs[i];
    quad = {pen + g.min, pen + g.max, g.uvMin, g.uvMax};
    pen.x += g.advance;
    return true;
}

float Font::advance(char c) const {
    int i = static_cast<unsigned char>(c) - 32;
    return (i < 0 || i >= 96) ? 0.0f : m_glyphs[i].advance;
}

} // namespace engine
