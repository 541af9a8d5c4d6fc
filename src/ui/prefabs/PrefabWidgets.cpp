#include "ui/prefabs/PrefabWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiImage.h"
#include "ui/buttons/ExtendedButton.h"
#include "ui/prefabs/RoundedSprite.h"

namespace glidepath::prefab {

namespace {

constexpr float k_ShadowDrop = 14.0f;
// Icons are rasterised at about the size they show on a 1080-wide window.
constexpr int k_IconPixels = 192;

} // namespace

engine::GameObject& node(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject* i_Parent) {
    engine::GameObject& object = i_Scene.createObject(i_Name, i_Parent);
    engine::RectTransform::of(object);
    return object;
}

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

engine::Text& label(engine::GameObject& i_Object, const std::string& i_Text, float i_Size,
                    engine::Color i_Color, bool i_Bold, engine::TextAnchor i_Alignment) {
    engine::Text& text = i_Object.addComponent<engine::Text>();
    text.setText(i_Text);
    text.setFontSize(i_Size);
    text.setColor(i_Color);
    text.setAlignment(i_Alignment);
    text.setRaycastTarget(false);
    if (i_Bold) text.setFont(engine::UiFont::defaultBold(), engine::UiFont::defaultBold());
    return text;
}

QuarrixSDKSlim::ExtendedButton& button(engine::GameObject& i_Object) {
    if (engine::UiImage* image = i_Object.getComponent<engine::UiImage>()) image->setRaycastTarget(true);
    QuarrixSDKSlim::ExtendedButton& extended = i_Object.addComponent<QuarrixSDKSlim::ExtendedButton>();
    extended.m_OriginalImage = i_Object.getComponent<engine::UiImage>();
    return extended;
}

engine::GameObject& shadowedPanel(engine::Scene& i_Scene, const std::string& i_Name,
                                  engine::GameObject& i_Parent, engine::Vec2 i_Size, float i_Radius) {
    engine::GameObject& shadow = node(i_Scene, i_Name + "Shadow", &i_Parent);
    place(shadow, engine::Vec2(0.5f), engine::Vec2(0.0f, -k_ShadowDrop), i_Size);
    roundedImage(shadow, i_Size, i_Radius, palette::Shadow);
    engine::GameObject& panel = node(i_Scene, i_Name, &i_Parent);
    place(panel, engine::Vec2(0.5f), engine::Vec2(0.0f), i_Size);
    // The panel takes the pointer so taps on it never reach what is behind the screen.
    roundedImage(panel, i_Size, i_Radius, palette::Panel).setRaycastTarget(true);
    return panel;
}

} // namespace glidepath::prefab
