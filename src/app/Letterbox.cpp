/*
 * Computes the centred rectangle that shows the frame in a window, and maps window points back
 * through it.
 */
#include "app/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace glidepath {

Letterbox::Viewport Letterbox::fit(int i_WindowWidth, int i_WindowHeight, int i_FrameWidth,
                                   int i_FrameHeight) {
    Viewport v;
    if (i_WindowWidth <= 0 || i_WindowHeight <= 0 || i_FrameWidth <= 0 || i_FrameHeight <= 0) return v;
    // The tighter side decides: 540x960 in 1920x1080 gives min(3.56, 1.125), so 608x1080 at x 656,
    // y 0.
    double scale = std::min(double(i_WindowWidth) / i_FrameWidth, double(i_WindowHeight) / i_FrameHeight);
    // At least one pixel, so toFrame can divide by it even in a sliver of a window.
    v.width = std::clamp(int(std::lround(i_FrameWidth * scale)), 1, i_WindowWidth);
    v.height = std::clamp(int(std::lround(i_FrameHeight * scale)), 1, i_WindowHeight);
    v.x = (i_WindowWidth - v.width) / 2;
    v.y = (i_WindowHeight - v.height) / 2;
    return v;
}

engine::Vec2 Letterbox::toFrame(engine::Vec2 i_Window, const Viewport& i_Viewport, int i_FrameWidth,
                                int i_FrameHeight) {
    if (i_Viewport.width <= 0 || i_Viewport.height <= 0) return i_Window;
    return {(i_Window.x - float(i_Viewport.x)) * float(i_FrameWidth) / float(i_Viewport.width),
            (i_Window.y - float(i_Viewport.y)) * float(i_FrameHeight) / float(i_Viewport.height)};
}

} // namespace glidepath
