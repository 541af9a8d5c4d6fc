#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

// What the promotion tests serve and compare: a file's bytes and their Base64 text, wrapped
// like the base64 tool wraps it.
namespace crosspromotest {

inline std::string readBytes(const std::filesystem::path& i_File) {
    std::ifstream in(i_File, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void writeBytes(const std::filesystem::path& i_File, const std::string& i_Bytes) {
    std::ofstream(i_File, std::ios::binary) << i_Bytes;
}

// Standard Base64 with padding; a line break after every i_LineLength characters (0: one line).
inline std::string encodeBase64(std::string_view i_Bytes, std::size_t i_LineLength = 76) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < i_Bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, i_Bytes.size() - i);
        unsigned int group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < n ? static_cast<unsigned char>(i_Bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            text += k <= n ? alphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
    if (i_LineLength == 0) return text;
    std::string wrapped;
    for (std::size_t i = 0; i < text.size(); i += i_LineLength)
        wrapped += text.substr(i, i_LineLength) + "\n";
    return wrapped;
}

} // namespace crosspromotest
