/*
 * Builds the white texture on the first call and hands out the same one afterwards.
 */
#include "engine/ui/UiTexture.h"

namespace engine {

const UiTexture& whiteUiTexture() {
    static const UiTexture white = [] {
        auto t = Texture::solid(Vec4(1.0f));
        t->filter = TextureFilter::Nearest;
        t->wrap = TextureWrap::Clamp;
        return t;
    }();
    return white;
}

} // namespace engine
