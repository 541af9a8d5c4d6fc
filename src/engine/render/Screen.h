#pragma once

namespace engine {

// The size in pixels of the picture the screen cameras draw (the window, or the offscreen frame).
// The window keeps it current; headless runs keep the default 540 x 960 portrait size.
class Screen {
public:
    static int width();
    static int height();
    static void setSize(int width, int height);
};

} // namespace engine
