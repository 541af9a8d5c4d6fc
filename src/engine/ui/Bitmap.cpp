/*
 * Builds the shared white pixel once, on first use, and hands every caller the same bitmap.
 */
#include "engine/ui/Bitmap.h"

namespace engine {

const std::shared_ptr<const Bitmap>& Bitmap::white() {
    static const std::shared_ptr<const Bitmap> white = [] {
        auto b = std::make_shared<Bitmap>(1, 1);
        b->rgba = {255, 255, 255, 255};
        b->version = 1;
        return b;
    }();
    return white;
}

} // namespace engine
