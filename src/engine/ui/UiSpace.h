#pragma once

#include "engine/core/Math.h"
#include "engine/render/Screen.h"

namespace engine {

// The two pixel frames of the UI. Window pixels (and camera screen points) have their origin at
// the top left, y down, as pointer events do. Overlay pixels have it at the bottom left, y up:
// they are world space on a screen overlay canvas, where anchored positions grow upwards.
class UiSpace {
  public:
    static Vec2 windowSize() { return Vec2(float(Screen::width()), float(Screen::height())); }
    static Vec2 windowToOverlay(Vec2 window) { return Vec2(window.x, float(Screen::height()) - window.y); }
    static Vec2 overlayToWindow(Vec2 overlay) { return Vec2(overlay.x, float(Screen::height()) - overlay.y); }
};

} // namespace engine
