#pragma once

// What every fuzz target shares: a loader either accepts its input or refuses it with an
// engine::JsonError that names the file and a JSON path. Anything else (another exception, a
// crash, a sanitizer report, a hang) is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/json/Json.h"

namespace fuzz {

inline std::string text(const std::uint8_t* i_Data, std::size_t i_Size) {
    return std::string(reinterpret_cast<const char*>(i_Data), i_Size);
}

// Runs a loader on the input; a refusal must say where.
template <class Load> void acceptOrRefuse(Load i_Load) {
    try {
        i_Load();
    } catch (const engine::JsonError& e) {
        if (e.file().empty() || e.path().empty() || e.path()[0] != '/') std::abort();
    }
}

// A folder of this process's own for loaders that read files.
inline const std::filesystem::path& scratchDir() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("glidepath-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline void writeFile(const std::filesystem::path& i_File, const std::uint8_t* i_Data, std::size_t i_Size) {
    std::ofstream(i_File, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(i_Data), static_cast<std::streamsize>(i_Size));
}

} // namespace fuzz
