#pragma once

#include <string>

namespace glidepath {

// The result screens' level label: the word, a blank and the number ("LEVEL 7").
inline std::string LevelLabel(int i_Level) {
    std::string text = "LEVEL ";
    text += std::to_string(i_Level);
    return text;
}

} // namespace glidepath
