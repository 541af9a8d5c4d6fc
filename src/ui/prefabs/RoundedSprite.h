#pragma once

#include "engine/core/Math.h"
#include "engine/ui/UiTexture.h"

namespace glidepath {

// White rounded rectangles for panels, pills and buttons, drawn from a signed distance so the
// corners stay round at the size they are shown. One texture per size, shared.
class RoundedSprite {
  public:
    // A sprite for a rectangle of `i_Size` canvas units with corners of `i_Radius` units.
    static engine::Sprite get(engine::Vec2 i_Size, float i_Radius);
    static void clearCache();

    // Texture pixels per canvas unit: the layout is authored at 1080x1920 and usually shown
    // at half that or less.
    static constexpr float k_PixelsPerUnit = 0.5f;
};

} // namespace glidepath
