/*
 * Answers the screen density: an override comes first, then SDL's vertical figure for display 0,
 * then the default.
 */
#include "engine/services/DisplayMetrics.h"

#include <cmath>

#include <SDL2/SDL.h>

namespace engine {

namespace {

std::optional<float>& overrideDpi() {
    // Created on first use, so it is ready even for a call made during static initialisation.
    static std::optional<float> value;
    return value;
}

} // namespace

float DisplayMetrics::dpi() {
    if (overrideDpi()) return *overrideDpi();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return kDefaultDpi;
    float diagonal = 0, horizontal = 0, vertical = 0;
    if (SDL_GetDisplayDPI(0, &diagonal, &horizontal, &vertical) != 0) return kDefaultDpi;
    // Offscreen and virtual displays answer 0 or garbage.
    if (!std::isfinite(vertical) || vertical < 1.0f) return kDefaultDpi;
    return vertical;
}

void DisplayMetrics::setDpiOverride(std::optional<float> dpi) {
    overrideDpi() = dpi;
}

} // namespace engine
