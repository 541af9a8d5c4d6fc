#pragma once

#include <filesystem>
#include <string>

namespace QuarrixSDKSlim {

// One promoted app of the cross-promotion window: its store identifiers on each platform and
// the clip that shows it.
struct AdConfiguration {
    bool IOS = false;
    std::string IOSAppID;
    bool Android = false;
    std::string AndroidAppID;
    // A local MP4 file; empty keeps whatever clip the window's video player already has (the
    // downloaded one).
    std::filesystem::path VideoClip;
};

} // namespace QuarrixSDKSlim
