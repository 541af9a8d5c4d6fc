#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextLayout.h"

namespace engine {
class GameObject;
class Scene;
class Text;
class UiImage;
enum class Icon;
} // namespace engine

namespace QuarrixSDKSlim {
class ExtendedButton;
}

// The small vocabulary the screen prefabs are written in: UI objects placed on the 1080x1920
// reference layout, rounded panels, icons, labels and buttons in the menus' colours.
namespace glidepath::prefab {

namespace palette {
inline constexpr engine::Color Ink{0.13f, 0.17f, 0.30f, 1.0f};
inline constexpr engine::Color Muted{0.42f, 0.46f, 0.58f, 1.0f};
inline constexpr engine::Color Panel{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color Card{0.94f, 0.95f, 0.99f, 1.0f};
inline constexpr engine::Color Shadow{0.02f, 0.04f, 0.12f, 0.22f};
inline constexpr engine::Color Dim{0.04f, 0.06f, 0.14f, 0.62f};
inline constexpr engine::Color Accent{1.0f, 0.60f, 0.16f, 1.0f};
inline constexpr engine::Color Go{0.27f, 0.76f, 0.42f, 1.0f};
inline constexpr engine::Color Off{0.78f, 0.80f, 0.86f, 1.0f};
inline constexpr engine::Color Stop{0.95f, 0.36f, 0.38f, 1.0f};
inline constexpr engine::Color Link{0.18f, 0.44f, 0.95f, 1.0f};
inline constexpr engine::Color White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color Clear{1.0f, 1.0f, 1.0f, 0.0f};
} // namespace palette

// A UI object: a RectTransform, under `i_Parent` when given.
engine::GameObject& node(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject* i_Parent);
// Anchors and pivot at `i_Anchor` of the parent (0..1), offset and size in canvas units.
void place(engine::GameObject& i_Object, engine::Vec2 i_Anchor, engine::Vec2 i_Position, engine::Vec2 i_Size);
// Fills the parent.
void fill(engine::GameObject& i_Object);

// A rounded rectangle of the object's size; it ignores the pointer unless a button sits on it.
engine::UiImage& roundedImage(engine::GameObject& i_Object, engine::Vec2 i_Size, float i_Radius,
                              engine::Color i_Color);
// A flat colour over the object's rectangle.
engine::UiImage& flatImage(engine::GameObject& i_Object, engine::Color i_Color, bool i_BlocksPointer);
engine::UiImage& iconImage(engine::GameObject& i_Object, engine::Icon i_Icon, engine::Color i_Color);
engine::Text& label(engine::GameObject& i_Object, const std::string& i_Text, float i_Size,
                    engine::Color i_Color, bool i_Bold,
                    engine::TextAnchor i_Alignment = engine::TextAnchor::MiddleCenter);
// An extended button on the object; its image takes the pointer.
QuarrixSDKSlim::ExtendedButton& button(engine::GameObject& i_Object);

// A panel with a soft drop shadow: the shadow is a sibling placed first, so the panel covers it.
engine::GameObject& shadowedPanel(engine::Scene& i_Scene, const std::string& i_Name,
                                  engine::GameObject& i_Parent, engine::Vec2 i_Size, float i_Radius);

} // namespace glidepath::prefab
