#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// A TrueType font baked into a glyph atlas (printable ASCII) on the CPU.
// The atlas is white with the glyph coverage in alpha.
class Font {
public:
    static constexpr float kBakeHeight = 48.0f; // pixels per line in the atlas
    static constexpr int kAtlasSize = 512;
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Null when the file is missing or not a font.
    static std::shared_ptr<Font> load(const std::filesystem::path& path);
    // DejaVu Sans, loaded once; null when the font package is missing.
    static std::shared_ptr<Font> defaultFont();

    // One glyph's quad in baked pixels: x right, y down from the baseline, and its atlas uvs.
    struct Quad {
        Vec2 min, max;     // position
        Vec2 uvMin, uvMax; // atlas, v down
    };
    // Lays out one character at pen (advanced); false for characters the font lacks.
    bool glyph(char c, Vec2& pen, Quad& quad) const;
    float advance(char c) const;
    float ascent() const { return m_ascent; }
    float lineHeight() const { return kBakeHeight; }
    const std::shared_ptr<Texture>& atlas() const { return m_atlas; }

private:
    struct Glyph {
        Vec2 min{0.0f}, max{0.0f}, uvMin{0.0f}, uvMax{0.0f};
        float advance = 0.0f;
        bool present = false;
    };
    std::array<Glyph, 96> m_glyphs{}; // characters 32..127
    float m_ascent = 0.0f;
    std::shared_ptr<Texture> m_atlas;
};

} // namespace engine
