#pragma once

#include "engine/core/Math.h"

namespace engine {

// The size of the window in pixels, for cameras and UI layout. The window code sets it when the
// window opens and on every resize; headless runs keep the default portrait 540x960.
class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    static int width();
    static int height();
    static Vec2 size() { return Vec2(float(width()), float(height())); }
    static void setSize(int width, int height);
    static void reset();

    // Window pixels have their origin at the top left (as pointer events do); screen points
    // have it at the bottom left with y up (as UI layout does).
    static Vec2 windowToScreenPoint(Vec2 window) { return Vec2(window.x, float(height()) - window.y); }
    static Vec2 screenToWindowPoint(Vec2 screen) { return Vec2(screen.x, float(height()) - screen.y); }
};

} // namespace engine
