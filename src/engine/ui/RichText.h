#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Rect.h"

namespace engine {

// A piece of text with one style. Unset fields take the label's own colour, weight and size.
struct TextRun {
    std::u32string text;
    std::optional<Color> color;
    bool bold = false;
    std::optional<float> size;
    bool operator==(const TextRun&) const = default;
};

// The small markup subset of the game's labels: <color=#RRGGBB> or <color=#RRGGBBAA> ...
// </color>, <b> ... </b> and <size=N> ... </size>, nestable. Anything else that looks like a tag,
// and a closing tag without its opening, stays as literal text. Without markup the whole
// string is one run. Text is UTF-8; malformed bytes read as U+FFFD.
class RichText {
  public:
    static std::vector<TextRun> parse(std::string_view utf8, bool markup = true);
    static std::u32string decodeUtf8(std::string_view utf8);
    // "#RRGGBB" or "#RRGGBBAA"; none when malformed.
    static std::optional<Color> parseHexColor(std::string_view text);
};

} // namespace engine
