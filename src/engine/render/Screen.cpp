/*
 * Keeps the picture size in two globals shared by all callers; setSize() raises either side to at
 * least 1.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {
int g_width = 540;
int g_height = 960;
} // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}
void Screen::setSize(int width, int height) {
    g_width = std::max(1, width);
    g_height = std::max(1, height);
}

} // namespace engine
