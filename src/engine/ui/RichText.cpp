/*
 * Turns label text into runs of one style each. parse() decodes the UTF-8 to code points, then
 * scans them, gathering literal characters in current and cutting a run when a recognised tag is
 * met. An opening tag pushes the style in force before it and its closing tag restores that style,
 * which is how nesting works. Tags that aren't recognised fall through and are kept as characters.
 */
#include "engine/ui/RichText.h"

#include <charconv>

namespace engine {

std::u32string RichText::decodeUtf8(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        std::size_t extra = 0;
        char32_t c = 0;
        // The lead byte's high bits give the number of continuation bytes: 110 means one, 1110
        // two, 11110 three. Other bytes leave extra at 0 and are rejected below.
        if ((b >> 5) == 0x6) {
            extra = 1;
            c = b & 0x1F;
        } else if ((b >> 4) == 0xE) {
            extra = 2;
            c = b & 0x0F;
        } else if ((b >> 3) == 0x1E) {
            extra = 3;
            c = b & 0x07;
        }
        bool ok = extra > 0 && i + extra < s.size();
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            auto cont = static_cast<unsigned char>(s[i + k]);
            if ((cont & 0xC0) != 0x80) ok = false;
            // Each continuation byte adds six bits: C3 A9 starts as 3, then 3 * 64 + 41 = 233,
            // which is U+00E9.
            c = (c << 6) | (cont & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only one byte is skipped, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

std::optional<Color> RichText::parseHexColor(std::string_view t) {
    if (t.empty() || t[0] != '#' || (t.size() != 7 && t.size() != 9)) return std::nullopt;
    Color c(1.0f);
    for (std::size_t k = 0; k * 2 + 1 < t.size(); ++k) {
        unsigned value = 0;
        const char* first = t.data() + 1 + k * 2;
        auto [ptr, ec] = std::from_chars(first, first + 2, value, 16);
        // Both digits must be consumed, which rejects a pair such as 1G.
        if (ec != std::errc() || ptr != first + 2) return std::nullopt;
        c[int(k)] = float(value) / 255.0f;
    }
    return c;
}

namespace {

struct Style {
    std::optional<Color> color;
    bool bold = false;
    std::optional<float> size;
};

enum class TagKind { Color, Bold, Size };

} // namespace

std::vector<TextRun> RichText::parse(std::string_view utf8, bool markup) {
    std::u32string text = decodeUtf8(utf8);
    std::vector<TextRun> runs;
    if (!markup) {
        if (!text.empty()) runs.push_back(TextRun{text, std::nullopt, false, std::nullopt});
        return runs;
    }
    std::vector<std::pair<TagKind, Style>> stack; // the style before each open tag
    Style style;
    std::u32string current;
    auto flush = [&] {
        if (current.empty()) return;
        runs.push_back(TextRun{current, style.color, style.bold, style.size});
        current.clear();
    };
    auto closes = [&](TagKind kind) {
        // Searches from the innermost tag outwards. Closing an outer tag also drops those opened
        // inside it: after b, color and /b the colour ends too, and a later /color finds no match
        // and stays as text.
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            if (it->first != kind) continue;
            flush();
            style = it->second;
            // next(it).base() is the forward iterator to the element that it refers to, so the
            // matched tag is erased too.
            stack.erase(std::next(it).base(), stack.end());
            return true;
        }
        return false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'<') {
            std::size_t end = text.find(U'>', i);
            if (end != std::u32string::npos) {
                std::string tag;
                bool ascii = true;
                for (std::size_t k = i + 1; k < end; ++k) {
                    if (text[k] > 0x7F) ascii = false;
                    // The cast may lose bits, but then ascii is false and the tag is never
                    // compared.
                    tag.push_back(char(text[k]));
                }
                bool handled = false;
                if (ascii) {
                    if (tag == "b") {
                        // The text gathered so far belongs to the old style, so it is flushed
                        // before the style changes.
                        flush();
                        stack.emplace_back(TagKind::Bold, style);
                        style.bold = true;
                        handled = true;
                    } else if (tag == "/b") {
                        handled = closes(TagKind::Bold);
                    } else if (tag.rfind("color=", 0) == 0) {
                        if (auto c = parseHexColor(tag.substr(6))) {
                            flush();
                            stack.emplace_back(TagKind::Color, style);
                            style.color = c;
                            handled = true;
                        }
                    } else if (tag == "/color") {
                        handled = closes(TagKind::Color);
                    } else if (tag.rfind("size=", 0) == 0) {
                        float size = 0;
                        std::string_view v = std::string_view(tag).substr(5);
                        auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
                        // The whole value must be a positive number: 12px leaves ptr short of the
                        // end, and the tag stays literal.
                        if (ec == std::errc() && ptr == v.data() + v.size() && size > 0) {
                            flush();
                            stack.emplace_back(TagKind::Size, style);
                            style.size = size;
                            handled = true;
                        }
                    } else if (tag == "/size") {
                        handled = closes(TagKind::Size);
                    }
                }
                if (handled) {
                    // The loop's ++i then steps past the closing bracket.
                    i = end;
                    continue;
                }
            }
        }
        current.push_back(text[i]);
    }
    flush();
    return runs;
}

} // namespace engine
