/*
 * Composes UI objects from small steps that the screen prefabs chain: node makes an object with a
 * rectangle, place or fill sizes it, and an image, label or button is then added to it. The image
 * helpers turn pointer hits off unless told otherwise, and button turns them back on for the
 * object's image, so the image has to be added before the button. The compound builders at the end
 * follow that same order.
 */
#include "ui/prefabs/PrefabWidgets.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiImage.h"
#include "ui/buttons/ExtendedButton.h"
#include "ui/prefabs/RoundedSprite.h"

namespace glidepath::prefab {

namespace {

// Icons are rasterised at about the size they show on a 1080-wide window.
constexpr int k_IconPixels = 192;

} // namespace

// The rectangle is attached at once, so place and fill can later fetch it from the same object.
engine::GameObject& node(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject* i_Parent) {
    engine::GameObject& object = i_Scene.createObject(i_Name, i_Parent);
    engine::RectTransform::of(object);
    return object;
}

// One point serves as both anchors and as the pivot, so the size delta is the plain size. With
// anchor (0.5, 0) and position (0, 100), the object's bottom edge sits 100 units above the
// parent's, centred.
void place(engine::GameObject& i_Object, engine::Vec2 i_Anchor, engine::Vec2 i_Position,
           engine::Vec2 i_Size) {
    engine::RectTransform& rect = engine::RectTransform::of(i_Object);
    rect.setAnchorsAndPivot(i_Anchor);
    rect.setAnchoredPosition(i_Position);
    rect.setSizeDelta(i_Size);
}

void fill(engine::GameObject& i_Object) {
    engine::RectTransform::of(i_Object).stretch();
}

// The sprite is made for the given size, but the object's rectangle is not set here: pass the same
// size to place, or the corners stretch.
engine::UiImage& roundedImage(engine::GameObject& i_Object, engine::Vec2 i_Size, float i_Radius,
                              engine::Color i_Color) {
    engine::UiImage& image = i_Object.addComponent<engine::UiImage>();
    image.setSprite(RoundedSprite::get(i_Size, i_Radius));
    image.setColor(i_Color);
    image.setRaycastTarget(false);
    return image;
}

engine::UiImage& flatImage(engine::GameObject& i_Object, engine::Color i_Color, bool i_BlocksPointer) {
    engine::UiImage& image = i_Object.addComponent<engine::UiImage>();
    image.setColor(i_Color);
    image.setRaycastTarget(i_BlocksPointer);
    return image;
}

engine::UiImage& iconImage(engine::GameObject& i_Object, engine::Icon i_Icon, engine::Color i_Color) {
    engine::UiImage& image = i_Object.addComponent<engine::UiImage>();
    image.setIcon(i_Icon, k_IconPixels);
    image.setColor(i_Color);
    image.setRaycastTarget(false);
    return image;
}

// Weight comes from the choice of face alone, and that face is passed for both arguments of
// setFont.
engine::Text& label(engine::GameObject& i_Object, const std::string& i_Text, float i_Size,
                    engine::Color i_Color, bool i_Bold, engine::TextAnchor i_Alignment) {
    engine::Text& text = i_Object.addComponent<engine::Text>();
    text.setText(i_Text);
    text.setFontSize(i_Size);
    text.setColor(i_Color);
    text.setAlignment(i_Alignment);
    text.setRaycastTarget(false);
    const std::shared_ptr<engine::UiFont>& face = font(i_Bold ? FontRole::Display : FontRole::Body);
    text.setFont(face, face);
    return text;
}

// Only the Display role counts as bold; a style with another role is set in the body face.
engine::Text& styledLabel(engine::GameObject& i_Object, const std::string& i_Text, const TextStyle& i_Style,
                          engine::TextAnchor i_Alignment) {
    engine::Text& text =
        label(i_Object, i_Text, i_Style.Size, i_Style.Color, i_Style.Font == FontRole::Display, i_Alignment);
    if (i_Style.OutlineWidth > 0.0f) text.setOutline(i_Style.Outline, i_Style.OutlineWidth);
    return text;
}

QuarrixSDKSlim::ExtendedButton& button(engine::GameObject& i_Object) {
    if (engine::UiImage* image = i_Object.getComponent<engine::UiImage>()) image->setRaycastTarget(true);
    QuarrixSDKSlim::ExtendedButton& extended = i_Object.addComponent<QuarrixSDKSlim::ExtendedButton>();
    // Stays null when the object has no image.
    extended.m_OriginalImage = i_Object.getComponent<engine::UiImage>();
    engine::Button::ColorBlock colors = extended.colors();
    colors.highlighted = colors.normal;
    extended.setColors(colors);
    return extended;
}

engine::GameObject& pillButton(engine::Scene& i_Scene, const std::string& i_Name,
                               engine::GameObject& i_Parent, engine::Vec2 i_Anchor, engine::Vec2 i_Position,
                               float i_Width, const ButtonStyle& i_Style, const std::string& i_LabelName,
                               const std::string& i_Text) {
    const engine::Vec2 size(i_Width, i_Style.Height);
    engine::GameObject& object = node(i_Scene, i_Name, &i_Parent);
    place(object, i_Anchor, i_Position, size);
    // A radius of half the height makes the ends full semicircles. The image must exist before the
    // button call below, which looks it up to make it take the pointer.
    roundedImage(object, size, size.y * 0.5f, i_Style.Face);
    button(object);
    engine::GameObject& caption = node(i_Scene, i_LabelName, &object);
    // Caps sit a little high in their line box; nudge them to the optical middle.
    place(caption, engine::Vec2(0.5f), engine::Vec2(0.0f, -4.0f), size - engine::Vec2(48.0f, 0.0f));
    TextStyle style = texts::Button;
    style.Color = i_Style.Label;
    // The text shrinks with low buttons: a height of 100 gives at most 46, and best fit may then
    // reduce a long caption to 60 percent of that, 27.6. Wrapping is off, so the caption keeps to
    // one line.
    style.Size = std::min(texts::Button.Size, i_Style.Height * 0.46f);
    engine::Text& label = styledLabel(caption, i_Text, style);
    label.setWrap(false);
    label.setBestFit(true, style.Size * 0.6f);
    return object;
}

// Returns the panel only. The shadow is not its child, so whoever moves or hides the panel must do
// the same to the object named with the "Shadow" suffix.
engine::GameObject& shadowedPanel(engine::Scene& i_Scene, const std::string& i_Name,
                                  engine::GameObject& i_Parent, engine::Vec2 i_Size, float i_Radius) {
    engine::GameObject& shadow = node(i_Scene, i_Name + "Shadow", &i_Parent);
    place(shadow, engine::Vec2(0.5f), engine::Vec2(0.0f, -spacing::ShadowDrop), i_Size);
    roundedImage(shadow, i_Size, i_Radius, palette::Shadow);
    engine::GameObject& panel = node(i_Scene, i_Name, &i_Parent);
    place(panel, engine::Vec2(0.5f), engine::Vec2(0.0f), i_Size);
    // The panel takes the pointer so taps on it never reach what is behind the screen.
    roundedImage(panel, i_Size, i_Radius, palette::Panel).setRaycastTarget(true);
    return panel;
}

} // namespace glidepath::prefab
