#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Image.h"
#include "engine/ui/UiTexture.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {

// One rasterised glyph at one pixel size. Metrics in pixels; bearing.y is the distance from
// the baseline up to the bitmap's top row.
struct Glyph {
    Rect uv;              // where it sits in the atlas (uv (0,0) top left)
    Vec2 size{0.0f};      // bitmap size
    Vec2 bearing{0.0f};   // left side, top
    float advance = 0.0f; // pen movement
};

// Vertical metrics at one pixel size, in pixels; descender is negative.
struct FontMetrics {
    float ascender = 0.0f;
    float descender = 0.0f;
    float lineHeight = 0.0f;
};

// A FreeType face with a glyph atlas for UI text, any size and any character the face has.
// Glyphs are rasterised on first use at the pixel size asked for and packed into the atlas row
// by row, so the same text always gives the same atlas. The atlas keeps one byte of coverage per
// pixel and doubles its height when full. The texture (white, the coverage in alpha) is made
// when first asked for, so a run that draws nothing holds only the coverage, and it follows the
// atlas when next asked for after a change.
class UiFont {
  public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDefaultBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // The display face for titles, numbers and buttons (Debian's fonts-league-spartan).
    static constexpr const char* kDisplayPath =
        "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf";

    // Null (with a notice in the log) when the file cannot be read as a font.
    static std::shared_ptr<UiFont> load(const std::filesystem::path& file);
    // DejaVu Sans and DejaVu Sans Bold, loaded once.
    static const std::shared_ptr<UiFont>& defaultRegular();
    static const std::shared_ptr<UiFont>& defaultBold();
    // League Spartan Bold, loaded once; DejaVu Sans Bold where it is not installed.
    static const std::shared_ptr<UiFont>& display();

    ~UiFont();
    UiFont(const UiFont&) = delete;
    UiFont& operator=(const UiFont&) = delete;

    const std::string& familyName() const { return m_family; }
    FontMetrics metrics(int pixelSize);
    const Glyph& glyph(char32_t codepoint, int pixelSize);
    float kerning(char32_t left, char32_t right, int pixelSize);
    // The atlas as the renderer sees it, brought up to date with the glyphs added since.
    const UiTexture& texture();
    int atlasWidth() const { return m_atlasWidth; }
    int atlasHeight() const { return m_atlasHeight; }

  private:
    UiFont() = default;
    void selectSize(int pixelSize);
    Rect place(int width, int height);
    void growAtlas();

    FT_LibraryRec_* m_library = nullptr;
    FT_FaceRec_* m_face = nullptr;
    std::string m_family;
    int m_currentSize = 0;
    std::map<std::pair<char32_t, int>, Glyph> m_glyphs;
    std::map<int, FontMetrics> m_metrics;
    int m_atlasWidth = 0, m_atlasHeight = 0;
    std::vector<std::uint8_t> m_coverage; // row by row, m_atlasWidth bytes each
    UiTexture m_texture;
    bool m_dirty = false;
    int m_penX = 1, m_penY = 1, m_rowHeight = 0; // shelf packing cursor
};

} // namespace engine
