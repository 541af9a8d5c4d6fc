#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/ui/UiTexture.h"

namespace engine {

// The game's icons. Coin, Star and FuelDrop come in their own colours; the others are white
// with a thin dark rim, for a UiImage to tint.
enum class Icon {
    Coin,
    Star,
    FuelDrop,
    Arrow,
    HandPointer,
    Gear,
    Speaker,
    Note,
    Vibration,
    Close,
    Play,
    Lock
};

inline constexpr std::array<Icon, 12> kAllIcons{Icon::Coin,        Icon::Star,  Icon::FuelDrop, Icon::Arrow,
                                                Icon::HandPointer, Icon::Gear,  Icon::Speaker,  Icon::Note,
                                                Icon::Vibration,   Icon::Close, Icon::Play,     Icon::Lock};

// Icons drawn from signed-distance shapes on the CPU: no image files. Each icon is a stack of
// shapes, each one's distance turned into anti-aliased coverage one pixel wide and composited
// over the ones below. A texture is made once per icon and size and shared.
class IconLibrary {
  public:
    // A square RGBA8 texture of the icon, `pixels` wide (at least 1), straight alpha.
    static UiTexture get(Icon icon, int pixels);
    static std::string_view name(Icon icon);
    // Forgets the cached textures (their holders keep theirs).
    static void clearCache();
};

} // namespace engine
