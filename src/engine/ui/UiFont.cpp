/*
 * Loads a face through FreeType and rasterises its glyphs on demand into one growing coverage
 * atlas. glyph renders a character on first request, place finds room for it, doubling the atlas
 * height if needed, and texture converts the coverage to an image when something has changed since
 * the last call. Metrics and glyphs are cached by pixel size, and the face's current size is
 * shared state that has to be selected before each query that depends on it.
 */
#include "engine/ui/UiFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kAtlasWidth = 1024;
constexpr int kInitialAtlasHeight = 128;
constexpr int kPadding = 1; // keeps bilinear sampling from bleeding between neighbours
} // namespace

std::shared_ptr<UiFont> UiFont::load(const std::filesystem::path& file) {
    std::shared_ptr<UiFont> font(new UiFont());
    if (FT_Init_FreeType(&font->m_library) != 0) {
        // The destructor releases whatever is non-null, so a failed step leaves its pointer null
        // before the font is dropped.
        font->m_library = nullptr;
        Log::warning("Font: FreeType could not start");
        return nullptr;
    }
    if (FT_New_Face(font->m_library, file.c_str(), 0, &font->m_face) != 0) {
        font->m_face = nullptr;
        Log::warning("Font: cannot read " + file.string());
        return nullptr;
    }
    font->m_family = font->m_face->family_name ? font->m_face->family_name : "";
    font->m_atlasWidth = kAtlasWidth;
    font->m_atlasHeight = kInitialAtlasHeight;
    font->m_coverage.assign(std::size_t(kAtlasWidth) * std::size_t(kInitialAtlasHeight), 0);
    return font;
}

const std::shared_ptr<UiFont>& UiFont::defaultRegular() {
    // Loaded once, on first use; a failed load leaves a null pointer that later calls return
    // without trying again.
    static const std::shared_ptr<UiFont> font = load(kDefaultPath);
    return font;
}

const std::shared_ptr<UiFont>& UiFont::defaultBold() {
    static const std::shared_ptr<UiFont> font = load(kDefaultBoldPath);
    return font;
}

const std::shared_ptr<UiFont>& UiFont::display() {
    static const std::shared_ptr<UiFont> font = [] {
        std::error_code ec;
        std::shared_ptr<UiFont> face =
            std::filesystem::exists(kDisplayPath, ec) ? load(kDisplayPath) : nullptr;
        // The bold default also stands in when the display file exists but cannot be loaded.
        return face ? face : defaultBold();
    }();
    return font;
}

UiFont::~UiFont() {
    // The face goes first, because closing the library destroys the faces it still owns.
    if (m_face) FT_Done_Face(m_face);
    if (m_library) FT_Done_FreeType(m_library);
}

void UiFont::selectSize(int pixelSize) {
    if (pixelSize == m_currentSize) return;
    FT_Set_Pixel_Sizes(m_face, 0, FT_UInt(pixelSize));
    m_currentSize = pixelSize;
}

FontMetrics UiFont::metrics(int pixelSize) {
    pixelSize = std::max(1, pixelSize);
    auto it = m_metrics.find(pixelSize);
    if (it != m_metrics.end()) return it->second;
    selectSize(pixelSize);
    const FT_Size_Metrics& m = m_face->size->metrics;
    // FreeType gives these in 1/64 pixel, so 1216 is 19 pixels.
    FontMetrics out{float(m.ascender) / 64.0f, float(m.descender) / 64.0f, float(m.height) / 64.0f};
    m_metrics.emplace(pixelSize, out);
    return out;
}

const UiTexture& UiFont::texture() {
    // Rebuilding waits until the texture is asked for, so any number of new glyphs costs one
    // rebuild.
    if (!m_texture || m_dirty) {
        // White everywhere; glyph coverage goes into alpha so text takes the vertex colour.
        Image image(m_atlasWidth, m_atlasHeight);
        std::fill(image.rgba.begin(), image.rgba.end(), std::uint8_t(255));
        for (std::size_t i = 0; i < m_coverage.size(); ++i)
            image.rgba[i * 4 + 3] = m_coverage[i];
        if (m_texture) {
            // The Texture object is kept and given a new image, so those already holding it, such
            // as draw batches, see the added glyphs.
            m_texture->setImage(std::move(image));
        } else {
            m_texture = std::make_shared<Texture>(std::move(image));
            m_texture->wrap = TextureWrap::Clamp;
        }
        m_dirty = false;
    }
    return m_texture;
}

void UiFont::growAtlas() {
    int oldHeight = m_atlasHeight;
    m_atlasHeight *= 2;
    // The width is fixed and rows are stored one after another, so adding rows at the end leaves
    // existing pixels where they were.
    m_coverage.resize(std::size_t(m_atlasWidth) * std::size_t(m_atlasHeight), 0);
    // uv rectangles are fractions of the height: rescale the glyphs already placed.
    for (auto& [key, g] : m_glyphs) {
        // Going from 128 to 256 turns a v of 0.5 into 0.25. This reaches only the glyphs kept
        // here: uvs already copied into layouts or draw lists still refer to the old height.
        g.uv.position.y *= float(oldHeight) / float(m_atlasHeight);
        g.uv.size.y *= float(oldHeight) / float(m_atlasHeight);
    }
    m_dirty = true;
}

Rect UiFont::place(int width, int height) {
    // Glyphs fill rows from left to right. With the pen at 1000, a glyph 30 wide would need 1031
    // of 1024 columns, so it opens a new row below the tallest glyph of the current one.
    if (m_penX + width + kPadding > m_atlasWidth) {
        m_penX = kPadding;
        m_penY += m_rowHeight + kPadding;
        m_rowHeight = 0;
    }
    // A loop, since one doubling may not be enough for a very tall glyph.
    while (m_penY + height + kPadding > m_atlasHeight)
        growAtlas();
    Rect pixels{Vec2(float(m_penX), float(m_penY)), Vec2(float(width), float(height))};
    m_penX += width + kPadding;
    m_rowHeight = std::max(m_rowHeight, height);
    return pixels;
}

const Glyph& UiFont::glyph(char32_t codepoint, int pixelSize) {
    pixelSize = std::max(1, pixelSize);
    auto key = std::make_pair(codepoint, pixelSize);
    auto it = m_glyphs.find(key);
    if (it != m_glyphs.end()) return it->second;

    Glyph g;
    selectSize(pixelSize);
    if (FT_Load_Char(m_face, FT_ULong(codepoint), FT_LOAD_RENDER) == 0) {
        FT_GlyphSlot slot = m_face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.advance = float(slot->advance.x) / 64.0f;
        g.bearing = Vec2(float(slot->bitmap_left), float(slot->bitmap_top));
        g.size = Vec2(float(bm.width), float(bm.rows));
        // Characters without a grey bitmap, such as spaces, take no atlas room but keep their
        // advance.
        if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            Rect px = place(int(bm.width), int(bm.rows));
            // Copied row by row because FreeType's rows lie pitch bytes apart, which can differ
            // from the width.
            for (unsigned y = 0; y < bm.rows; ++y)
                std::memcpy(&m_coverage[std::size_t(px.position.y + float(y)) * std::size_t(m_atlasWidth) +
                                        std::size_t(px.position.x)],
                            bm.buffer + std::ptrdiff_t(y) * bm.pitch, bm.width);
            m_dirty = true;
            // The atlas size must be read after place, which may have grown it; the pixel position
            // stays valid, but the fractions depend on the new height.
            const Vec2 atlas{float(m_atlasWidth), float(m_atlasHeight)};
            g.uv = Rect{px.position / atlas, px.size / atlas};
        } else {
            g.size = Vec2(0.0f);
        }
    }
    // A character that failed to load is cached as well, so it isn't tried again at this size.
    return m_glyphs.emplace(key, g).first->second;
}

float UiFont::kerning(char32_t left, char32_t right, int pixelSize) {
    if (!FT_HAS_KERNING(m_face)) return 0.0f;
    selectSize(std::max(1, pixelSize));
    // Starts at zero, so a failed lookup yields no kerning.
    FT_Vector v{};
    FT_Get_Kerning(m_face, FT_Get_Char_Index(m_face, FT_ULong(left)),
                   FT_Get_Char_Index(m_face, FT_ULong(right)), FT_KERNING_DEFAULT, &v);
    return float(v.x) / 64.0f;
}

} // namespace engine
