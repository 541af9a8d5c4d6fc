/*
 * Builds the rating popup on its own canvas and hands it to a new interaction manager. Layout
 * constants are measured from the canvas centre and turned into panel offsets by onPanel, because
 * the panel itself sits off centre. The build fills the popup's references to its stars, answers,
 * images and texts as those objects appear, then gathers matching sprites and colours into a
 * schema shared by popup and manager. The popup's root is switched off at the very end, while the
 * manager lives on a separate object and stays active.
 */
#include "ui/prefabs/RateUsPrefab.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/SignedDistance.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/prefabs/PrefabWidgets.h"
#include "ui/prefabs/RoundedSprite.h"
#include "ui/rateus/InteractionManager.h"
#include "ui/rateus/RateUsPopUp.h"

namespace glidepath {

namespace {

using engine::Vec2;
namespace palette = prefab::palette;

constexpr Vec2 k_Centre{0.5f, 0.5f};
constexpr int k_StarPixels = 128;
// On the 1080x1920 canvas, from its centre: the window's stars at y 520 and answers at y 620.
constexpr float k_StarsY = -80.0f;
// Five stars stand at -240, -120, 0, 120 and 240; at 112 wide they leave gaps of 8.
constexpr float k_StarStep = 120.0f;
constexpr float k_StarSize = 112.0f;
constexpr float k_AnswersY = -280.0f;
// Answers are centred at -280, 0 and 280. At 250 wide they leave gaps of 30 and reach 405 to
// either side, inside the panel's half width of 450.
constexpr float k_AnswerStep = 280.0f;
constexpr Vec2 k_AnswerSize{250.0f, prefab::buttons::Secondary.Height};
constexpr Vec2 k_PanelSize{900.0f, 780.0f};
constexpr Vec2 k_PanelAt{0.0f, 10.0f};

// A five-pointed star in a soft grey, the unlit one beside the icon library's gold star.
engine::Image paintUnlitStar() {
    // Ten corners, 36 degrees apart from straight up, alternate between the points and the
    // notches. With 128 pixels the radii are 57.6 and 24.32, so the points stay 6.4 pixels clear
    // of the circle that touches the texture's edges.
    std::vector<Vec2> corners;
    for (int i = 0; i < 10; ++i) {
        const float angle = (90.0f + 36.0f * float(i)) * 0.017453292f;
        const float radius = (i % 2 == 0 ? 0.9f : 0.38f) * 0.5f * float(k_StarPixels);
        corners.emplace_back(std::cos(angle) * radius, std::sin(angle) * radius);
    }
    engine::Image image(k_StarPixels, k_StarPixels);
    const float half = 0.5f * float(k_StarPixels);
    for (int y = 0; y < k_StarPixels; ++y)
        for (int x = 0; x < k_StarPixels; ++x) {
            // Texture rows run top down; the star's points run up.
            const Vec2 p(float(x) + 0.5f - half, half - float(y) - 0.5f);
            // The distance is negative inside the star. Adding 3 moves the edge three pixels
            // inward, so fill covers the inner star while rim covers the whole of it and becomes
            // the alpha.
            const float d = engine::sdf::polygon(p, corners);
            const float fill = engine::sdf::coverage(d + 3.0f, 1.0f);
            const float rim = engine::sdf::coverage(d, 1.0f);
            std::uint8_t* px = &image.rgba[(std::size_t(y) * k_StarPixels + std::size_t(x)) * 4];
            // Full fill gives 0.80, the rim band 0.62, and the edge between them blends. In bytes
            // that is 204 inside and 158 on the rim, with blue slightly higher at 219 and 173.
            const float shade = fill > 0.0f ? 0.80f * fill + 0.62f * (1.0f - fill) : 0.62f;
            px[0] = px[1] = std::uint8_t(std::lround(shade * 255.0f));
            px[2] = std::uint8_t(std::lround(std::min(1.0f, shade + 0.06f) * 255.0f));
            px[3] = std::uint8_t(std::lround(rim * 255.0f));
        }
    return image;
}

// Painted when first drawn, like the panels: a headless run never rasterises it.
engine::Sprite unlitStar() {
    // Made on the first call and kept, so the five stars and the schema share one texture.
    static engine::Sprite sprite = [] {
        engine::UiTexture texture = engine::Texture::painted(k_StarPixels, k_StarPixels, &paintUnlitStar);
        // Clamping keeps filtering at an edge from picking up texels of the opposite side.
        texture->wrap = engine::TextureWrap::Clamp;
        return engine::Sprite(texture);
    }();
    return sprite;
}

engine::GameObject& placed(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                           Vec2 i_Position, Vec2 i_Size) {
    engine::GameObject& object = prefab::node(i_Scene, i_Name, &i_Parent);
    prefab::place(object, k_Centre, i_Position, i_Size);
    return object;
}

// The style is taken by value, so the size and colour set here leave the shared style constants
// untouched; its face and outline still apply.
engine::Text& text(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                   Vec2 i_Position, Vec2 i_Size, const std::string& i_Text, prefab::TextStyle i_Style,
                   float i_FontSize, engine::Color i_Color) {
    i_Style.Size = i_FontSize;
    i_Style.Color = i_Color;
    engine::Text& label =
        prefab::styledLabel(placed(i_Scene, i_Name, i_Parent, i_Position, i_Size), i_Text, i_Style);
    label.setWrap(false);
    return label;
}

// Where a point of the popup, from the window's middle, lies on the panel.
Vec2 onPanel(Vec2 i_Position) {
    // The panel's centre is 10 above the canvas centre, so the stars' y of -80 becomes -90 on the
    // panel.
    return i_Position - k_PanelAt;
}

// A plain button on a pill: the popup's answers and stars are not extended buttons.
engine::Button& plainButton(engine::GameObject& i_Object) {
    engine::Button& button = i_Object.addComponent<engine::Button>();
    // The image has to be on the object already; without one the button gets no target graphic.
    if (engine::UiImage* image = i_Object.getComponent<engine::UiImage>()) {
        image->setRaycastTarget(true);
        button.setTargetGraphic(image);
    }
    return button;
}

// An answer pill on the panel, in the menus' button colours.
engine::Button& answer(engine::Scene& i_Scene, engine::GameObject& i_Panel, const std::string& i_Name,
                       float i_X, const std::string& i_Caption, engine::Color i_Fill,
                       engine::Color i_TextColor, engine::Text** o_Text = nullptr) {
    engine::GameObject& object =
        placed(i_Scene, i_Name, i_Panel, onPanel(Vec2(i_X, k_AnswersY)), k_AnswerSize);
    prefab::roundedImage(object, k_AnswerSize, k_AnswerSize.y * 0.5f, i_Fill);
    engine::Text& caption = text(i_Scene, "Text", object, Vec2(0.0f, -4.0f), k_AnswerSize, i_Caption,
                                 prefab::texts::Button, 50.0f, i_TextColor);
    // Lets the caller keep the caption, which the returned button does not give it.
    if (o_Text) *o_Text = &caption;
    return plainButton(object);
}

} // namespace

QuarrixSDKSlim::InteractionManager& buildRateUsPopup(engine::Scene& i_Scene,
                                                     engine::GameObject* i_ManagersParent) {
    using QuarrixSDKSlim::RateUsPopUp;
    engine::GameObject& root = prefab::node(i_Scene, "RateUsPopUp", nullptr);
    root.addComponent<engine::Canvas>().setSortingOrder(k_RateUsSortingOrder);
    root.addComponent<engine::CanvasScaler>();

    // Built before the panel, so it draws behind it. It takes the pointer, which stops taps beside
    // the panel from reaching the game.
    engine::GameObject& backdrop = prefab::node(i_Scene, "Backdrop", &root);
    prefab::fill(backdrop);
    prefab::flatImage(backdrop, palette::Dim, true);

    engine::GameObject& panel =
        prefab::shadowedPanel(i_Scene, "Panel", root, k_PanelSize, prefab::spacing::CardRadius);
    // shadowedPanel centres both objects on the parent, so both are moved here. The shadow is a
    // sibling found by its derived name and keeps its drop below the panel.
    prefab::place(panel, k_Centre, k_PanelAt, k_PanelSize);
    if (engine::GameObject* shadow = root.findChild("PanelShadow"))
        prefab::place(*shadow, k_Centre, k_PanelAt - Vec2(0.0f, prefab::spacing::ShadowDrop), k_PanelSize);

    // Everything the popup says sits on its card: the amber ribbon with ink type (the menus' text
    // on amber), the sentence in the body face, the stars and the answers.
    constexpr Vec2 titleSize{760.0f, 130.0f};
    const engine::Color titleColor = palette::Ink;
    // The ribbon's centre lands at 290 on the panel and its top at 355, under the panel's top edge
    // at 390.
    engine::GameObject& titleBg = placed(i_Scene, "TitleBg", panel, onPanel(Vec2(0.0f, 300.0f)), titleSize);
    prefab::roundedImage(titleBg, titleSize, titleSize.y * 0.5f, palette::Accent);
    engine::Text& title = text(i_Scene, "TitleText", titleBg, Vec2(0.0f, -4.0f), titleSize,
                               "ENJOYING GLIDEPATH?", prefab::texts::Title, 56.0f, titleColor);
    text(i_Scene, "Message", panel, onPanel(Vec2(0.0f, 120.0f)), Vec2(800.0f, 80.0f),
         "Tap a star to rate the game", prefab::texts::Body, 46.0f, palette::Muted);

    RateUsPopUp& popup = root.addComponent<RateUsPopUp>();
    engine::GameObject& stars =
        placed(i_Scene, "Stars", panel, onPanel(Vec2(0.0f, k_StarsY)), Vec2(5.0f * k_StarStep, 140.0f));
    for (int i = 0; i < 5; ++i) {
        // Names count from 1, while offsets count from the middle star: index 0 gives -240 and
        // index 2 gives 0.
        engine::GameObject& star = placed(i_Scene, "Star " + std::to_string(i + 1), stars,
                                          Vec2((float(i) - 2.0f) * k_StarStep, 0.0f), Vec2(k_StarSize));
        engine::UiImage& image = star.addComponent<engine::UiImage>();
        image.setSprite(unlitStar());
        engine::Button& button = plainButton(star);
        // The star keeps its own colours; the press only darkens it a little.
        engine::Button::ColorBlock colors = button.colors();
        // A white tint leaves the image as it is, so a star whose button is disabled does not
        // fade.
        colors.disabled = engine::Color(1.0f);
        button.setColors(colors);
        // Both lists grow together, so one index means the same star in each.
        popup.Stars.emplace_back(image);
        popup.StarsButtons.emplace_back(button);
    }

    // Filled in by the answer call for the Yes button and read after it, when the popup's text
    // reference is set.
    engine::Text* yesText = nullptr;
    popup.ButtonLater = engine::Ref<engine::Button>(answer(i_Scene, panel, "ButtonLater", -k_AnswerStep,
                                                           "Later", prefab::buttons::Secondary.Face,
                                                           prefab::buttons::Secondary.Label));
    popup.ButtonNo = engine::Ref<engine::Button>(
        answer(i_Scene, panel, "ButtonNo", 0.0f, "No", prefab::buttons::Secondary.Face, palette::Ink));
    popup.ButtonYes = engine::Ref<engine::Button>(answer(i_Scene, panel, "ButtonYes", k_AnswerStep, "Yes",
                                                         prefab::buttons::Primary.Face,
                                                         prefab::buttons::Primary.Label, &yesText));

    popup.CanvasRoot = &root;
    popup.PanelBg = panel.getComponent<engine::UiImage>();
    popup.TitleBg = titleBg.getComponent<engine::UiImage>();
    popup.TitleText = &title;
    popup.YesButtonBg = popup.ButtonYes->gameObject().getComponent<engine::UiImage>();
    popup.YesButtonTextColor = yesText;

    // The schema repeats the sizes, radii and colours used for the objects above. A change to the
    // panel, ribbon or answer shape has to be made in both places, or the sprite no longer fits
    // its rectangle.
    QuarrixSDKSlim::RateUsPopupSchema schema;
    schema.PanelBg = RoundedSprite::get(k_PanelSize, prefab::spacing::CardRadius);
    schema.TitleBg = RoundedSprite::get(titleSize, titleSize.y * 0.5f);
    schema.TitleTextColor = titleColor;
    schema.StarOn = engine::Sprite(engine::IconLibrary::get(engine::Icon::Star, k_StarPixels));
    schema.StarOff = unlitStar();
    schema.YesButtonBg = RoundedSprite::get(k_AnswerSize, k_AnswerSize.y * 0.5f);
    schema.YesButtonTextColor = prefab::buttons::Primary.Label;
    popup.Schemas.push_back(schema);

    auto& manager = i_Scene.createObject("InteractionManager", i_ManagersParent)
                        .addComponent<QuarrixSDKSlim::InteractionManager>();
    manager.RateUsPopup = engine::Ref<RateUsPopUp>(popup);
    manager.SelectedSchema = schema;
    // Takes no arguments, so the popup and the schema are assigned first.
    manager.onSelectedSchema();
    root.setActive(false);
    return manager;
}

} // namespace glidepath
