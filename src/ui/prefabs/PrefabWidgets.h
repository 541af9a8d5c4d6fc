#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextLayout.h"
#include "ui/prefabs/UiStyle.h"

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
// A bold label is set in the display face, a plain one in the body face.
engine::Text& label(engine::GameObject& i_Object, const std::string& i_Text, float i_Size,
                    engine::Color i_Color, bool i_Bold,
                    engine::TextAnchor i_Alignment = engine::TextAnchor::MiddleCenter);
// A label in one of the styles of UiStyle.h: size, colour, face and rim.
engine::Text& styledLabel(engine::GameObject& i_Object, const std::string& i_Text, const TextStyle& i_Style,
                          engine::TextAnchor i_Alignment = engine::TextAnchor::MiddleCenter);
// An extended button on the object; its image takes the pointer. The pointer resting over it
// after a tap leaves no hover shade: the mouse stands for a finger.
QuarrixSDKSlim::ExtendedButton& button(engine::GameObject& i_Object);
// A pill button of `i_Style` named `i_Name` with its label child `i_LabelName` showing `i_Text`.
engine::GameObject& pillButton(engine::Scene& i_Scene, const std::string& i_Name,
                               engine::GameObject& i_Parent, engine::Vec2 i_Anchor, engine::Vec2 i_Position,
                               float i_Width, const ButtonStyle& i_Style, const std::string& i_LabelName,
                               const std::string& i_Text);

// A panel with a soft drop shadow: the shadow is a sibling placed first, so the panel covers it.
engine::GameObject& shadowedPanel(engine::Scene& i_Scene, const std::string& i_Name,
                                  engine::GameObject& i_Parent, engine::Vec2 i_Size, float i_Radius);

} // namespace glidepath::prefab
