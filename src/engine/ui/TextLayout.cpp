/*
 * Turns a string into positioned glyph quads in three stages: styleText gives each character a
 * font, size and colour, breakLines groups the characters into lines with pen positions, and
 * arrange aligns the lines in the box and fetches the glyphs. layoutScaled runs the stages in that
 * order, and the public functions are thin callers of it. Font queries are made in whole pixels
 * and divided by pixelsPerUnit, so positions and widths stay in layout units throughout.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct StyledChar {
    char32_t c;
    UiFont* font;
    float size; // layout units
    Color color;
};

struct Item {
    StyledChar ch;
    float x = 0.0f; // pen position within the line
    float advance = 0.0f;
};

struct Line {
    std::vector<Item> items;
    float width = 0.0f;
};

int pixelSizeOf(float size, float ppu) {
    // Rounds to the nearest whole pixel and never below one: size 14 at 1.25 pixels per unit is
    // 17.5, so 18.
    return std::max(1, int(std::lround(size * ppu)));
}

std::vector<StyledChar> styleText(std::string_view text, const TextSettings& s, float sizeScale) {
    UiFont* regular = s.regular ? s.regular.get() : UiFont::defaultRegular().get();
    // Without a bold face, bold runs use the label's own regular face if it has one; the default
    // bold serves only labels that set neither, and regular steps in again if that default did not
    // load.
    UiFont* bold = s.bold ? s.bold.get() : (s.regular ? regular : UiFont::defaultBold().get());
    if (!bold) bold = regular;
    std::vector<StyledChar> out;
    for (const TextRun& run : RichText::parse(text, s.richText)) {
        UiFont* f = run.bold ? bold : regular;
        float size = (run.size ? *run.size : s.fontSize) * sizeScale;
        // A run's colour replaces the label's, but its alpha is multiplied by the label's, so
        // fading the label fades coloured runs too.
        Color color = run.color ? Color(Vec3(*run.color), run.color->a * s.color.a) : s.color;
        for (char32_t c : run.text)
            out.push_back(StyledChar{c, f, size, color});
    }
    return out;
}

float advanceOf(const StyledChar& c, const StyledChar* previous, float ppu) {
    int px = pixelSizeOf(c.size, ppu);
    float a = c.font->glyph(c.c, px).advance;
    // Kerning applies only between neighbours of the same face and size, since a pair value from
    // one face means nothing for another.
    if (previous && previous->font == c.font && previous->size == c.size && previous->c != U' ')
        a += c.font->kerning(previous->c, c.c, px);
    return a / ppu;
}

// Splits styled characters into lines no wider than maxWidth (when wrapping).
std::vector<Line> breakLines(const std::vector<StyledChar>& chars, float maxWidth, bool wrap, float ppu) {
    // There is at least one line even for empty text, so an empty label still has a height.
    std::vector<Line> lines(1);
    // Appends a character where the previous one ended; the first on a line starts at 0 and has
    // nothing to kern against.
    auto place = [&](Line& line, const StyledChar& c) {
        const StyledChar* prev = line.items.empty() ? nullptr : &line.items.back().ch;
        Item item{c, 0.0f, advanceOf(c, prev, ppu)};
        item.x = line.items.empty() ? 0.0f : line.items.back().x + line.items.back().advance;
        line.items.push_back(item);
    };
    std::size_t i = 0;
    while (i < chars.size()) {
        const StyledChar& c = chars[i];
        // The newline itself is not stored, so two in a row, or one at the end of the text, leave
        // a line without items.
        if (c.c == U'\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        if (c.c == U' ') {
            place(lines.back(), c); // spaces may hang past the edge
            ++i;
            continue;
        }
        // A word: the characters up to the next space or newline.
        std::size_t end = i;
        while (end < chars.size() && chars[end].c != U' ' && chars[end].c != U'\n')
            ++end;
        // The word is tried on a copy of the line, so a word that doesn't fit leaves the real line
        // untouched.
        Line trial = lines.back();
        for (std::size_t k = i; k < end; ++k)
            place(trial, chars[k]);
        float trialWidth = trial.items.back().x + trial.items.back().advance;
        bool lineHasWord = std::any_of(lines.back().items.begin(), lines.back().items.end(),
                                       [](const Item& it) { return it.ch.c != U' '; });
        if (!wrap || trialWidth <= maxWidth || (!lineHasWord && lines.back().items.empty())) {
            if (wrap && trialWidth > maxWidth) {
                // Alone on its line and still too wide: break it between characters.
                for (std::size_t k = i; k < end; ++k) {
                    Line& line = lines.back();
                    Line with = line;
                    place(with, chars[k]);
                    float w = with.items.back().x + with.items.back().advance;
                    // The emptiness test lets a single character wider than maxWidth take a line
                    // of its own instead of leaving an empty line before it.
                    if (w > maxWidth && !line.items.empty()) {
                        lines.emplace_back();
                        place(lines.back(), chars[k]);
                    } else {
                        line = std::move(with);
                    }
                }
            } else {
                lines.back() = std::move(trial);
            }
            i = end;
            continue;
        }
        if (!lineHasWord) {
            // Only leading spaces on this line: drop them and break the word here.
            lines.back().items.clear();
            continue;
        }
        // i is not advanced: the next pass meets the same word on an empty line, where it is
        // accepted or broken up.
        lines.emplace_back(); // the word starts the next line; the spaces before it stay behind
    }
    for (Line& line : lines) {
        float w = 0.0f;
        // The width ends at the last character that isn't a space, so hanging spaces don't shift
        // centred or right-aligned lines; a line of spaces alone has width 0.
        for (const Item& it : line.items)
            if (it.ch.c != U' ') w = it.x + it.advance;
        line.width = w;
    }
    return lines;
}

LaidOutText arrange(const std::vector<Line>& lines, const TextSettings& s, Vec2 box, float sizeScale) {
    LaidOutText out;
    out.fontSize = s.fontSize * sizeScale;
    UiFont* regular = s.regular ? s.regular.get() : UiFont::defaultRegular().get();
    float ppu = s.pixelsPerUnit;
    struct V {
        float ascent, height;
    };
    std::vector<V> v;
    float total = 0.0f;
    for (const Line& line : lines) {
        float ascent = 0.0f, height = 0.0f;
        if (line.items.empty()) {
            // A line without items has no glyph to measure, so it takes its height from the
            // regular face at the label's size.
            FontMetrics m = regular->metrics(pixelSizeOf(out.fontSize, ppu));
            ascent = m.ascender / ppu;
            height = m.lineHeight / ppu;
        }
        for (const Item& it : line.items) {
            FontMetrics m = it.ch.font->metrics(pixelSizeOf(it.ch.size, ppu));
            ascent = std::max(ascent, m.ascender / ppu);
            height = std::max(height, m.lineHeight / ppu);
        }
        // Spacing scales the distance to the next line but not the ascent, so the first baseline
        // of top-aligned text stays put.
        height *= s.lineSpacing;
        v.push_back(V{ascent, height});
        total += height;
        out.size.x = std::max(out.size.x, line.width);
    }
    out.size.y = total;
    // The alignment value counts row by row through a three by three grid: 5 gives row 1, column
    // 2, which is vertically centred and right-aligned.
    int row = int(s.alignment) / 3, column = int(s.alignment) % 3;
    // y points up, so this is the block's upper edge: centring a total of 40 in a box of 100 gives
    // 70, leaving 30 above and 30 below.
    float top = row == 0 ? box.y : row == 1 ? (box.y + total) * 0.5f : total;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float left = column == 0 ? 0.0f : column == 1 ? (box.x - line.width) * 0.5f : box.x - line.width;
        float baseline = top - v[l].ascent;
        out.lines.push_back(TextLine{left, line.width, v[l].height, baseline});
        for (const Item& it : line.items) {
            const Glyph& g = it.ch.font->glyph(it.ch.c, pixelSizeOf(it.ch.size, ppu));
            // Glyphs without a bitmap, such as spaces, need no quad; their advance is already in
            // the x of the items after them.
            if (g.size.x <= 0.0f || g.size.y <= 0.0f) continue;
            Vec2 size = g.size / ppu;
            // bearing.y runs from the baseline up to the bitmap's top, so the height is subtracted
            // to reach the lower edge: baseline 50, bearing 10 and height 12 give 48.
            Vec2 min(left + it.x + g.bearing.x / ppu, baseline + g.bearing.y / ppu - size.y);
            out.glyphs.push_back(PlacedGlyph{Rect{min, size}, g.uv, it.ch.color, it.ch.font});
        }
        top -= v[l].height;
    }
    return out;
}

LaidOutText layoutScaled(std::string_view text, const TextSettings& s, Vec2 box, float sizeScale) {
    if (!s.regular && !UiFont::defaultRegular()) return {}; // no font installed: labels stay empty
    std::vector<StyledChar> chars = styleText(text, s, sizeScale);
    std::vector<Line> lines = breakLines(chars, box.x, s.wrap, s.pixelsPerUnit);
    if (s.wrap && s.balanced && lines.size() > 1) {
        // Bisect the width: the narrowest that still breaks into as many lines.
        float low = 0.0f, high = box.x;
        // high always holds a width known to keep the line count, so stopping early is harmless.
        // From a box 400 wide the gap falls below 0.5 after ten halvings.
        for (int step = 0; step < 14 && high - low > 0.5f; ++step) {
            float mid = (low + high) * 0.5f;
            if (breakLines(chars, mid, true, s.pixelsPerUnit).size() == lines.size())
                high = mid;
            else
                low = mid;
        }
        if (high < box.x) lines = breakLines(chars, high, true, s.pixelsPerUnit);
    }
    return arrange(lines, s, box, sizeScale);
}

} // namespace

LaidOutText TextLayout::layout(std::string_view text, const TextSettings& settings, Vec2 box,
                               float sizeScale) {
    return layoutScaled(text, settings, box, sizeScale);
}

Vec2 TextLayout::measure(std::string_view text, const TextSettings& settings) {
    TextSettings s = settings;
    // With wrapping off the width is never compared, so the zero box passed below cannot break
    // lines.
    s.wrap = false;
    return layoutScaled(text, s, Vec2(0.0f), 1.0f).size;
}

float TextLayout::bestFitSize(std::string_view text, const TextSettings& settings, Vec2 box, float minSize,
                              float maxSize) {
    if (settings.fontSize <= 0.0f) return minSize;
    // Tries whole sizes downwards and returns minSize untested when none fits: a maximum of 14.5
    // and minimum of 10 try 14, 13, 12 and 11.
    for (float size = std::floor(maxSize); size > minSize; size -= 1.0f) {
        LaidOutText t = layoutScaled(text, settings, box, size / settings.fontSize);
        bool fits = t.size.y <= box.y + 1e-3f && (settings.wrap ? true : t.size.x <= box.x + 1e-3f);
        // Wrapping doesn't guarantee the width, as a single character can be wider than the box,
        // so each line is checked; the small tolerance absorbs float rounding.
        if (settings.wrap)
            for (const TextLine& line : t.lines)
                fits = fits && line.width <= box.x + 1e-3f;
        if (fits) return size;
    }
    return minSize;
}

} // namespace engine
