/*
 * Picks the asset folder by probing for one known file next to the binary's prefix, and falls back
 * to the built-in path when that file or the binary's own path is missing.
 */
#include "app/AssetPaths.h"

#include <system_error>

namespace glidepath {

std::filesystem::path findAssetsDir(const std::filesystem::path& i_Executable,
                                    const std::filesystem::path& i_BuiltIn) {
    if (!i_Executable.empty()) {
        std::filesystem::path installed = i_Executable.parent_path() / ".." / "share" / "glidepath";
        // The error_code overload makes an unreadable folder count as not installed instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(installed / "config" / "game_config.json", ec))
            return installed.lexically_normal();
    }
    return i_BuiltIn;
}

std::filesystem::path executablePath() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

} // namespace glidepath
