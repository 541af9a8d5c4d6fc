#pragma once

#include "engine/core/Math.h"

namespace glidepath {

// The game always lays out and draws one portrait frame of the reference size (540x960 by
// default), so scripted taps, the menus' layout and the camera's view are the same in any
// window. The window shows that frame scaled to fit, centred, with bars on the two spare sides.
struct Letterbox {
    // In window pixels from the top left.
    struct Viewport {
        int x = 0, y = 0, width = 0, height = 0;
    };

    static Viewport fit(int i_WindowWidth, int i_WindowHeight, int i_FrameWidth, int i_FrameHeight);
    // A window pixel as a point of the frame (outside the frame when on a bar).
    static engine::Vec2 toFrame(engine::Vec2 i_Window, const Viewport& i_Viewport, int i_FrameWidth,
                                int i_FrameHeight);
};

} // namespace glidepath
