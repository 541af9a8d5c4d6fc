#pragma once

#include <memory>

#include "engine/ui/Rect.h"

namespace engine {
class UiFont;
}

// The menus' look in one place: the palette, the font roles, and the card, button and text
// styles the screens, the HUD and the popups are built from. Sizes are canvas units of the
// 1080x1920 reference layout (half that in pixels in the default 540x960 window).
namespace glidepath::prefab {

// Sky and sunshine: deep navy ink on white cards, a sunny amber for the buttons to press.
namespace palette {
inline constexpr engine::Color Ink{0.086f, 0.129f, 0.243f, 1.0f}; // #16213E
inline constexpr engine::Color Muted{0.29f, 0.33f, 0.45f, 1.0f};  // #4A5473, body text on cards
inline constexpr engine::Color Panel{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color Card{0.93f, 0.945f, 0.98f, 1.0f}; // rows and link pills on a panel
inline constexpr engine::Color Shadow{0.02f, 0.04f, 0.12f, 0.25f};
inline constexpr engine::Color Dim{0.03f, 0.05f, 0.12f, 0.74f};  // behind a modal card
inline constexpr engine::Color Accent{1.0f, 0.71f, 0.15f, 1.0f}; // #FFB627, the primary button
// AccentInk, Go, Stop and Link are deep enough for white text on them (4.5:1 and more).
inline constexpr engine::Color AccentInk{0.71f, 0.28f, 0.043f, 1.0f}; // #B5470B, amber's text shade
inline constexpr engine::Color Go{0.08f, 0.50f, 0.27f, 1.0f};         // switches that are on
inline constexpr engine::Color Off{0.77f, 0.80f, 0.86f, 1.0f};
inline constexpr engine::Color Stop{0.80f, 0.20f, 0.24f, 1.0f};
inline constexpr engine::Color Link{0.12f, 0.37f, 0.82f, 1.0f}; // #1F5FD1
inline constexpr engine::Color White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color Clear{1.0f, 1.0f, 1.0f, 0.0f};
// The rim round white text drawn straight over the world.
inline constexpr engine::Color Rim{0.086f, 0.129f, 0.243f, 0.92f};
} // namespace palette

// Titles, numbers and buttons take the display face; sentences stay in the body face.
enum class FontRole { Display, Body };
const std::shared_ptr<engine::UiFont>& font(FontRole i_Role);

struct TextStyle {
    float Size = 48.0f;
    engine::Color Color = palette::Ink;
    FontRole Font = FontRole::Body;
    engine::Color Outline = palette::Clear;
    float OutlineWidth = 0.0f;
};

namespace texts {
// On a card.
inline constexpr TextStyle Heading{88.0f, palette::Ink, FontRole::Display};
inline constexpr TextStyle Title{64.0f, palette::Ink, FontRole::Display};
inline constexpr TextStyle RowTitle{54.0f, palette::Ink, FontRole::Display};
inline constexpr TextStyle Button{64.0f, palette::Ink, FontRole::Display};
inline constexpr TextStyle Link{52.0f, palette::Link, FontRole::Display};
inline constexpr TextStyle Body{42.0f, palette::Muted, FontRole::Body};
inline constexpr TextStyle Caption{34.0f, palette::Muted, FontRole::Body};
// Over the world: white with an ink rim.
inline constexpr TextStyle Logo{156.0f, palette::White, FontRole::Display, palette::Rim, 9.0f};
inline constexpr TextStyle Tagline{54.0f, palette::White, FontRole::Body, palette::Rim, 5.0f};
} // namespace texts

struct ButtonStyle {
    engine::Color Face = palette::Accent;
    engine::Color Label = palette::Ink;
    float Height = 160.0f;
};

namespace buttons {
inline constexpr ButtonStyle Primary{palette::Accent, palette::Ink, 160.0f};
inline constexpr ButtonStyle Secondary{palette::Card, palette::Link, 112.0f};
} // namespace buttons

namespace spacing {
inline constexpr float CardRadius = 64.0f;
inline constexpr float RowRadius = 44.0f;
inline constexpr float CardPadding = 60.0f;  // from a card's edge to what it holds
inline constexpr float Gap = 36.0f;          // between stacked rows and buttons
inline constexpr float ScreenMargin = 56.0f; // from the window's edge
inline constexpr float ShadowDrop = 14.0f;
} // namespace spacing

} // namespace glidepath::prefab
