#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/TextAnchor.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiFont.h"

namespace engine {

// How to lay out a label. Sizes are in layout units; glyphs are rasterised at
// size x pixelsPerUnit pixels so that text stays sharp on a scaled canvas.
struct TextSettings {
    std::shared_ptr<UiFont> regular;
    std::shared_ptr<UiFont> bold; // <b> runs; the regular face when null
    float fontSize = 14.0f;
    Color color{1.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    // Wrapped text takes the narrowest width that keeps its number of lines, so the lines come
    // out about even instead of leaving one word alone on the last.
    bool balanced = false;
    bool richText = true;
    float lineSpacing = 1.0f;
    float pixelsPerUnit = 1.0f;
};

// One placed glyph: its quad in the box's space (origin at the box's bottom left, y up).
struct PlacedGlyph {
    Rect rect;
    Rect uv;
    Color color{1.0f};
    UiFont* font = nullptr; // whose atlas holds it
};

struct TextLine {
    float left = 0.0f;     // x where the line starts in the box
    float width = 0.0f;    // without trailing spaces
    float height = 0.0f;   // line advance
    float baseline = 0.0f; // y of the baseline in the box
};

struct LaidOutText {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    Vec2 size{0.0f};       // widest line, total height
    float fontSize = 0.0f; // the size used (best fit may pick a smaller one)
};

// Measures, wraps and aligns styled text. Words wrap at spaces; a word wider than the box is
// broken between characters; '\n' always starts a new line. Deterministic: the same input
// gives the same glyphs.
class TextLayout {
  public:
    // sizeScale multiplies every size: the label's and those of <size> runs.
    static LaidOutText layout(std::string_view text, const TextSettings& settings, Vec2 box,
                              float sizeScale = 1.0f);
    // The size the text takes without wrapping.
    static Vec2 measure(std::string_view text, const TextSettings& settings);
    // The largest whole size in [minSize, maxSize] at which the text fits the box (the minimum
    // when none does).
    static float bestFitSize(std::string_view text, const TextSettings& settings, Vec2 box, float minSize,
                             float maxSize);
};

} // namespace engine
