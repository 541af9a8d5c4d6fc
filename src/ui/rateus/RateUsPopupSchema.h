#pragma once

#include "engine/core/Math.h"
#include "engine/ui/UiTexture.h"

namespace QuarrixSDKSlim {

// One look of the rate-us popup: the panel and title backgrounds, the title's colour, the lit and
// unlit star and the yes button's background and text colour.
struct RateUsPopupSchema {
    engine::Sprite PanelBg;
    engine::Sprite TitleBg;
    engine::Color TitleTextColor{1.0f};
    engine::Sprite StarOn;
    engine::Sprite StarOff;
    engine::Sprite YesButtonBg;
    engine::Color YesButtonTextColor{1.0f};
};

} // namespace QuarrixSDKSlim
