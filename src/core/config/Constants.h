#pragma once

namespace QuarrixSDKSlim {

// SDK-wide constant texts.
struct Constants {
    static constexpr const char* k_None = "None";
};

} // namespace QuarrixSDKSlim

namespace glidepath {

// The game's own constants; it has none yet.
struct GameConstants {};

} // namespace glidepath
