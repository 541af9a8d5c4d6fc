#include "ui/prefabs/ScreenPrefabs.h"

#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/buttons/ExtendedButton.h"
#include "ui/prefabs/PrefabWidgets.h"
#include "ui/screens/ImageToggle.h"
#include "ui/screens/Screen_GDPR.h"
#include "ui/screens/Screen_Settings.h"
#include "ui/screens/Screen_Welcome.h"
#include "ui/screens/SettingsButton.h"
#include "ui/screens/TapHintAnimation.h"
#include "ui/screens/ToggleButton2.h"
#include "ui/screens/VibrationButton.h"

namespace glidepath {

namespace {

using engine::Vec2;
using QuarrixSDKSlim::ExtendedButton;
using QuarrixSDKSlim::ImageToggle;
namespace palette = prefab::palette;

constexpr Vec2 k_Centre{0.5f, 0.5f};
constexpr Vec2 k_Top{0.5f, 1.0f};
constexpr Vec2 k_Bottom{0.5f, 0.0f};
constexpr Vec2 k_TopRight{1.0f, 1.0f};
constexpr Vec2 k_Left{0.0f, 0.5f};
constexpr Vec2 k_Right{1.0f, 0.5f};

// The screen object fills the root; its "Canvas Group" child holds everything it shows.
template <class T>
T& screenObject(engine::Scene& i_Scene, engine::GameObject& i_Root, engine::GameObject*& o_Group) {
    engine::GameObject& object = prefab::node(i_Scene, T::ClassName(typeid(T)), &i_Root);
    prefab::fill(object);
    T& screen = object.template addComponent<T>();
    engine::GameObject& group = prefab::node(i_Scene, "Canvas Group", &object);
    prefab::fill(group);
    group.addComponent<engine::CanvasGroup>().setAlpha(0.0f);
    o_Group = &group;
    return screen;
}

// Hidden until opened; the references are taken once the tree is complete.
template <class T> T& finish(T& i_Screen) {
    i_Screen.SetRefs();
    i_Screen.gameObject().setActive(false);
    return i_Screen;
}

engine::GameObject& textNode(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                             Vec2 i_Anchor, Vec2 i_Position, Vec2 i_Size, const std::string& i_Text,
                             float i_FontSize, engine::Color i_Color, bool i_Bold) {
    engine::GameObject& object = prefab::node(i_Scene, i_Name, &i_Parent);
    prefab::place(object, i_Anchor, i_Position, i_Size);
    prefab::label(object, i_Text, i_FontSize, i_Color, i_Bold);
    return object;
}

engine::GameObject& iconNode(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                             Vec2 i_Anchor, Vec2 i_Position, float i_Size, engine::Icon i_Icon,
                             engine::Color i_Color) {
    engine::GameObject& object = prefab::node(i_Scene, i_Name, &i_Parent);
    prefab::place(object, i_Anchor, i_Position, Vec2(i_Size));
    prefab::iconImage(object, i_Icon, i_Color);
    return object;
}

// A round corner button with an icon, the shape shared by the gear and the vibration switch.
engine::GameObject& cornerButton(engine::Scene& i_Scene, const std::string& i_Name,
                                 engine::GameObject& i_Parent) {
    constexpr Vec2 size{150.0f, 150.0f};
    engine::GameObject& object = prefab::node(i_Scene, i_Name, &i_Parent);
    prefab::place(object, k_TopRight, Vec2(-56.0f, -64.0f), size);
    prefab::roundedImage(object, size, 44.0f, engine::Color(1.0f, 1.0f, 1.0f, 0.92f));
    prefab::button(object);
    return object;
}

void buildTitle(engine::Scene& i_Scene, engine::GameObject& i_Group) {
    engine::GameObject& title = prefab::node(i_Scene, "Title", &i_Group);
    prefab::place(title, k_Top, Vec2(0.0f, -300.0f), Vec2(1000.0f, 320.0f));
    textNode(i_Scene, "LogoShadow", title, k_Top, Vec2(6.0f, -8.0f), Vec2(1000.0f, 190.0f), "GLIDEPATH",
             150.0f, palette::Shadow, true);
    textNode(i_Scene, "Logo", title, k_Top, Vec2(0.0f), Vec2(1000.0f, 190.0f), "GLIDEPATH", 150.0f,
             palette::White, true);
    textNode(i_Scene, "Tagline", title, k_Top, Vec2(0.0f, -190.0f), Vec2(1000.0f, 90.0f),
             "Fly. Refuel. Land.", 54.0f, engine::Color(1.0f, 1.0f, 1.0f, 0.9f), false);
}

void buildTapToStart(engine::Scene& i_Scene, engine::GameObject& i_Group) {
    // The whole screen below the corner buttons takes the tap; only the hint is drawn.
    engine::GameObject& area = prefab::node(i_Scene, "Tap To Start Button", &i_Group);
    prefab::fill(area);
    prefab::flatImage(area, palette::Clear, true);
    ExtendedButton& tap = prefab::button(area);

    constexpr Vec2 pillSize{660.0f, 150.0f};
    engine::GameObject& hint = prefab::node(i_Scene, "Hint", &area);
    prefab::place(hint, k_Bottom, Vec2(0.0f, 560.0f), pillSize);
    prefab::roundedImage(hint, pillSize, 75.0f, palette::Accent);
    textNode(i_Scene, "Label", hint, k_Centre, Vec2(0.0f, -4.0f), pillSize, "TAP TO START", 66.0f,
             palette::White, true);
    iconNode(i_Scene, "Hand", area, k_Bottom, Vec2(80.0f, 300.0f), 230.0f, engine::Icon::HandPointer,
             palette::White)
        .addComponent<TapHintAnimation>();
    // The press feedback moves the hint, not the whole screen.
    tap.m_ScalerObject = &hint;
}

void buildSettingsCorner(engine::Scene& i_Scene, engine::GameObject& i_Group) {
    engine::GameObject& object = cornerButton(i_Scene, "SettingsButton", i_Group);
    iconNode(i_Scene, "Icon", object, k_Centre, Vec2(0.0f), 96.0f, engine::Icon::Gear, palette::Ink);
    object.addComponent<QuarrixSDKSlim::SettingsButton>().SetRefs();
}

void buildVibrationCorner(engine::Scene& i_Scene, engine::GameObject& i_Group) {
    engine::GameObject& object = cornerButton(i_Scene, "VibrationButton", i_Group);
    ImageToggle& toggle = object.addComponent<ImageToggle>();
    engine::GameObject& on =
        iconNode(i_Scene, "On", object, k_Centre, Vec2(0.0f), 100.0f, engine::Icon::Vibration, palette::Ink);
    engine::GameObject& off =
        iconNode(i_Scene, "Off", object, k_Centre, Vec2(0.0f), 100.0f, engine::Icon::Vibration, palette::Off);
    engine::GameObject& slash = prefab::node(i_Scene, "Slash", &off);
    prefab::place(slash, k_Centre, Vec2(0.0f), Vec2(124.0f, 14.0f));
    prefab::roundedImage(slash, Vec2(124.0f, 14.0f), 7.0f, palette::Stop);
    slash.transform().setLocalEulerAngles(engine::Vec3(0.0f, 0.0f, 45.0f));
    toggle.OnImage = on.getComponent<engine::UiImage>();
    toggle.OffImage = off.getComponent<engine::UiImage>();
    object.addComponent<QuarrixSDKSlim::VibrationButton>().SetRefs();
}

// A card row: icon, title and an on/off pill on the right; the whole row is the button.
void buildToggleRow(engine::Scene& i_Scene, engine::GameObject& i_Panel, const std::string& i_Name, float i_Y,
                    engine::Icon i_Icon, const std::string& i_Title) {
    constexpr Vec2 rowSize{780.0f, 180.0f};
    constexpr Vec2 pillSize{200.0f, 104.0f};
    constexpr float knob = 84.0f;
    engine::GameObject& row = prefab::node(i_Scene, i_Name, &i_Panel);
    prefab::place(row, k_Top, Vec2(0.0f, i_Y), rowSize);
    prefab::roundedImage(row, rowSize, 44.0f, palette::Card);
    prefab::button(row);
    iconNode(i_Scene, "Icon", row, k_Left, Vec2(56.0f, 0.0f), 104.0f, i_Icon, palette::Ink);
    engine::GameObject& title = prefab::node(i_Scene, "Title", &row);
    prefab::place(title, k_Left, Vec2(196.0f, 0.0f), Vec2(340.0f, 100.0f));
    engine::Text& text =
        prefab::label(title, i_Title, 50.0f, palette::Ink, true, engine::TextAnchor::MiddleLeft);
    // One line; a longer title shrinks rather than wraps.
    text.setWrap(false);
    text.setBestFit(true, 36.0f);

    engine::GameObject& pill = prefab::node(i_Scene, "Switch", &row);
    prefab::place(pill, k_Right, Vec2(-40.0f, 0.0f), pillSize);
    ImageToggle& toggle = pill.addComponent<ImageToggle>();
    auto side = [&](const char* i_Side, engine::Color i_Color, Vec2 i_KnobAnchor, float i_KnobX) {
        engine::GameObject& face = prefab::node(i_Scene, i_Side, &pill);
        prefab::fill(face);
        engine::UiImage& image = prefab::roundedImage(face, pillSize, pillSize.y * 0.5f, i_Color);
        engine::GameObject& dot = prefab::node(i_Scene, "Knob", &face);
        prefab::place(dot, i_KnobAnchor, Vec2(i_KnobX, 0.0f), Vec2(knob));
        prefab::roundedImage(dot, Vec2(knob), knob * 0.5f, palette::White);
        return &image;
    };
    toggle.OnImage = side("On", palette::Go, k_Right, -10.0f);
    toggle.OffImage = side("Off", palette::Off, k_Left, 10.0f);
    row.addComponent<QuarrixSDKSlim::ToggleButton2>().SetRefs();
}

} // namespace

Screen_Welcome& buildWelcomeScreen(engine::Scene& i_Scene, engine::GameObject& i_Root) {
    engine::GameObject* group = nullptr;
    Screen_Welcome& screen = screenObject<Screen_Welcome>(i_Scene, i_Root, group);
    // Shown again by every game reset, ready for the next level.
    screen.m_HideOnReset = false;
    buildTitle(i_Scene, *group);
    buildTapToStart(i_Scene, *group);
    buildSettingsCorner(i_Scene, *group);
    buildVibrationCorner(i_Scene, *group);
    return finish(screen);
}

Screen_Settings& buildSettingsScreen(engine::Scene& i_Scene, engine::GameObject& i_Root) {
    engine::GameObject* group = nullptr;
    Screen_Settings& screen = screenObject<Screen_Settings>(i_Scene, i_Root, group);
    engine::GameObject& dim = prefab::node(i_Scene, "Dim", group);
    prefab::fill(dim);
    prefab::flatImage(dim, palette::Dim, true);

    constexpr Vec2 panelSize{900.0f, 950.0f};
    engine::GameObject& panel = prefab::shadowedPanel(i_Scene, "Panel", *group, panelSize, 64.0f);
    textNode(i_Scene, "Header", panel, k_Top, Vec2(0.0f, -70.0f), Vec2(700.0f, 130.0f), "SETTINGS", 88.0f,
             palette::Ink, true);
    buildToggleRow(i_Scene, panel, "MusicToggle", -250.0f, engine::Icon::Note, "MUSIC");
    buildToggleRow(i_Scene, panel, "SFXToggle", -470.0f, engine::Icon::Speaker, "SFX");
    buildToggleRow(i_Scene, panel, "VibrationToggle", -690.0f, engine::Icon::Vibration, "VIBRATION");

    constexpr Vec2 closeSize{130.0f, 130.0f};
    engine::GameObject& close = prefab::node(i_Scene, "CloseButton", &panel);
    prefab::place(close, k_TopRight, Vec2(-30.0f, -30.0f), closeSize);
    prefab::roundedImage(close, closeSize, closeSize.x * 0.5f, palette::Stop);
    prefab::button(close);
    iconNode(i_Scene, "Icon", close, k_Centre, Vec2(0.0f), 70.0f, engine::Icon::Close, palette::White);
    return finish(screen);
}

Screen_GDPR& buildGDPRScreen(engine::Scene& i_Scene, engine::GameObject& i_Root) {
    engine::GameObject* group = nullptr;
    Screen_GDPR& screen = screenObject<Screen_GDPR>(i_Scene, i_Root, group);
    engine::GameObject& dim = prefab::node(i_Scene, "Dim", group);
    prefab::fill(dim);
    prefab::flatImage(dim, palette::Dim, true);

    const QuarrixSDKSlim::GDPRData::TextData authored;
    constexpr Vec2 panelSize{920.0f, 1180.0f};
    engine::GameObject& panel = prefab::shadowedPanel(i_Scene, "Panel", *group, panelSize, 64.0f);
    iconNode(i_Scene, "Badge", panel, k_Top, Vec2(0.0f, -70.0f), 150.0f, engine::Icon::Lock, palette::Link);
    engine::GameObject& title = textNode(i_Scene, "Title", panel, k_Top, Vec2(0.0f, -250.0f),
                                         Vec2(800.0f, 180.0f), authored.TitleText, 70.0f, palette::Ink, true);
    title.getComponent<engine::Text>()->setWrap(true);

    auto link = [&](const char* i_Button, const char* i_Label, float i_Y, const std::string& i_Text) {
        constexpr Vec2 size{700.0f, 110.0f};
        engine::GameObject& object = prefab::node(i_Scene, i_Button, &panel);
        prefab::place(object, k_Top, Vec2(0.0f, i_Y), size);
        prefab::roundedImage(object, size, 55.0f, palette::Card);
        prefab::button(object);
        textNode(i_Scene, i_Label, object, k_Centre, Vec2(0.0f), size, i_Text, 52.0f, palette::Link, true);
    };
    link("TermsOfServiceButton", "TermsOfService", -470.0f, authored.TermsOfServiceLinkText);
    link("PrivacyPolicyButton", "PrivacyPolicy", -610.0f, authored.PrivacyPolicyLinkText);

    engine::GameObject& agree =
        textNode(i_Scene, "AgreeCondition", panel, k_Top, Vec2(0.0f, -760.0f), Vec2(800.0f, 120.0f),
                 authored.AgreeConditionText, 42.0f, palette::Muted, false);
    agree.getComponent<engine::Text>()->setWrap(true);

    constexpr Vec2 acceptSize{620.0f, 160.0f};
    engine::GameObject& accept = prefab::node(i_Scene, "AcceptButton", &panel);
    prefab::place(accept, k_Bottom, Vec2(0.0f, 70.0f), acceptSize);
    prefab::roundedImage(accept, acceptSize, 80.0f, palette::Go);
    prefab::button(accept);
    textNode(i_Scene, "Accept", accept, k_Centre, Vec2(0.0f, -4.0f), acceptSize, authored.AcceptButtonText,
             66.0f, palette::White, true);
    return finish(screen);
}

} // namespace glidepath
