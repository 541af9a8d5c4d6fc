#pragma once

#include <optional>

namespace engine {

// What the platform knows about the physical screen.
class DisplayMetrics {
  public:
    // The density assumed when the platform cannot tell (a phone's baseline screen).
    static constexpr float kDefaultDpi = 160.0f;

    // Dots per inch of the screen the window is on; kDefaultDpi without a window or when the
    // display does not say.
    static float dpi();
    // Replaces the measured value (tests, or a display that reports nonsense); none restores it.
    static void setDpiOverride(std::optional<float> dpi);
};

} // namespace engine
