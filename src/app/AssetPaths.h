#pragma once

#include <filesystem>

namespace glidepath {

// Where the authored data is read from. An installed game keeps it beside its binary's prefix,
// in <prefix>/share/glidepath (the binary in <prefix>/bin); a build tree reads the source
// tree's assets folder it was built from.
std::filesystem::path findAssetsDir(const std::filesystem::path& i_Executable,
                                    const std::filesystem::path& i_BuiltIn);
// This process's own binary (/proc/self/exe); empty when it cannot be told.
std::filesystem::path executablePath();

} // namespace glidepath
