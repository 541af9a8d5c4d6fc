/*
 * Builds the welcome, settings and consent screens as object trees on the 1080x1920 canvas. Each
 * builder gets a screen and its transparent canvas group from screenObject, fills the group from
 * back to front, and closes with finish, which takes the references and deactivates the screen.
 * Components that look up their neighbours get SetRefs only after their children exist. Later
 * siblings lie over earlier ones, which decides both what is seen and which button gets a tap.
 */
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

// An anchor is a point of the parent and also the point of the object placed there, so offsets
// from k_Top go down as negative y and offsets from k_Right go left as negative x.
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
    // Alpha 0 hides the content separately from the inactive state that finish sets, so activating
    // the object alone does not show it.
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
                             const prefab::TextStyle& i_Style) {
    engine::GameObject& object = prefab::node(i_Scene, i_Name, &i_Parent);
    prefab::place(object, i_Anchor, i_Position, i_Size);
    prefab::styledLabel(object, i_Text, i_Style);
    return object;
}

// A sentence that may take two lines, broken so both lines come out about as long.
engine::Text& balance(engine::GameObject& i_Object) {
    // Expects an object made by textNode: the label is dereferenced without a check.
    engine::Text& text = *i_Object.getComponent<engine::Text>();
    text.setWrap(true);
    text.setBalancedWrap(true);
    return text;
}

engine::GameObject& iconNode(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                             Vec2 i_Anchor, Vec2 i_Position, float i_Size, engine::Icon i_Icon,
                             engine::Color i_Color) {
    engine::GameObject& object = prefab::node(i_Scene, i_Name, &i_Parent);
    prefab::place(object, i_Anchor, i_Position, Vec2(i_Size));
    prefab::iconImage(object, i_Icon, i_Color);
    return object;
}

// A dimmed backdrop that takes every tap meant for what lies behind a modal card.
void dimBackdrop(engine::Scene& i_Scene, engine::GameObject& i_Group) {
    // Must be the first child of the group, or it would cover the card and take its taps too.
    engine::GameObject& dim = prefab::node(i_Scene, "Dim", &i_Group);
    prefab::fill(dim);
    prefab::flatImage(dim, palette::Dim, true);
}

// A round corner button with an icon, the shape shared by the gear and the vibration switch.
engine::GameObject& cornerButton(engine::Scene& i_Scene, const std::string& i_Name,
                                 engine::GameObject& i_Parent) {
    constexpr Vec2 size{150.0f, 150.0f};
    engine::GameObject& object = prefab::node(i_Scene, i_Name, &i_Parent);
    prefab::place(object, k_TopRight, Vec2(-prefab::spacing::ScreenMargin, -64.0f), size);
    prefab::roundedImage(object, size, prefab::spacing::RowRadius, palette::Panel);
    // The button comes after the rounded image, which is its visible face; callers add the icon
    // and the behaviour afterwards.
    prefab::button(object);
    return object;
}

void buildTitle(engine::Scene& i_Scene, engine::GameObject& i_Group) {
    // Over the live level: white type with an ink rim reads on the sky and the ground alike.
    engine::GameObject& title = prefab::node(i_Scene, "Title", &i_Group);
    // The block starts 300 units from the top: the logo covers 300 to 490 and the tagline 490 to
    // 580. The consent card relies on that lower edge.
    prefab::place(title, k_Top, Vec2(0.0f, -300.0f), Vec2(1000.0f, 320.0f));
    textNode(i_Scene, "Logo", title, k_Top, Vec2(0.0f), Vec2(1000.0f, 190.0f), "GLIDEPATH",
             prefab::texts::Logo);
    textNode(i_Scene, "Tagline", title, k_Top, Vec2(0.0f, -190.0f), Vec2(1000.0f, 90.0f),
             "Fly. Refuel. Land.", prefab::texts::Tagline);
}

void buildTapToStart(engine::Scene& i_Scene, engine::GameObject& i_Group) {
    // The whole screen below the corner buttons takes the tap; only the hint is drawn.
    engine::GameObject& area = prefab::node(i_Scene, "Tap To Start Button", &i_Group);
    // The area fills the group and takes the pointer through an image that draws nothing, so
    // whatever is to be tapped separately has to be added after it.
    prefab::fill(area);
    prefab::flatImage(area, palette::Clear, true);
    ExtendedButton& tap = prefab::button(area);

    // High enough to leave the plane on its runway in view below it.
    constexpr Vec2 pillSize{660.0f, 150.0f};
    // Measured from the bottom of the screen: the pill covers 900 to 1050, and the hand, 190 high
    // from 710, ends right at its lower edge.
    constexpr float pillBottom = 900.0f;
    const prefab::ButtonStyle& style = prefab::buttons::Primary;
    engine::GameObject& shadow = prefab::node(i_Scene, "HintShadow", &area);
    prefab::place(shadow, k_Bottom, Vec2(0.0f, pillBottom - prefab::spacing::ShadowDrop), pillSize);
    prefab::roundedImage(shadow, pillSize, pillSize.y * 0.5f, palette::Shadow);
    engine::GameObject& hint = prefab::node(i_Scene, "Hint", &area);
    prefab::place(hint, k_Bottom, Vec2(0.0f, pillBottom), pillSize);
    prefab::roundedImage(hint, pillSize, pillSize.y * 0.5f, style.Face);
    // A copy, so recolouring the label leaves the shared button style alone.
    prefab::TextStyle label = prefab::texts::Button;
    label.Color = style.Label;
    textNode(i_Scene, "Label", hint, k_Centre, Vec2(0.0f, -4.0f), pillSize, "TAP TO START", label);
    iconNode(i_Scene, "Hand", area, k_Bottom, Vec2(120.0f, pillBottom - 190.0f), 190.0f,
             engine::Icon::HandPointer, palette::White)
        .addComponent<TapHintAnimation>();
    // The press feedback moves the hint, not the whole screen.
    tap.m_ScalerObject = &hint;
}

void buildSettingsCorner(engine::Scene& i_Scene, engine::GameObject& i_Group) {
    engine::GameObject& object = cornerButton(i_Scene, "SettingsButton", i_Group);
    iconNode(i_Scene, "Icon", object, k_Centre, Vec2(0.0f), 96.0f, engine::Icon::Gear, palette::Ink);
    // Added last, when the button and its icon are already in place for SetRefs.
    object.addComponent<QuarrixSDKSlim::SettingsButton>().SetRefs();
}

void buildVibrationCorner(engine::Scene& i_Scene, engine::GameObject& i_Group) {
    engine::GameObject& object = cornerButton(i_Scene, "VibrationButton", i_Group);
    // The toggle works on two children drawn from the same icon, one in ink and one greyed out
    // with a slash.
    ImageToggle& toggle = object.addComponent<ImageToggle>();
    engine::GameObject& on =
        iconNode(i_Scene, "On", object, k_Centre, Vec2(0.0f), 100.0f, engine::Icon::Vibration, palette::Ink);
    engine::GameObject& off =
        iconNode(i_Scene, "Off", object, k_Centre, Vec2(0.0f), 100.0f, engine::Icon::Vibration, palette::Off);
    // The slash is a child of the off icon, so it appears and disappears with it. Turned by 45
    // degrees, its 124 units span about 88 each way, within the icon's 100.
    engine::GameObject& slash = prefab::node(i_Scene, "Slash", &off);
    prefab::place(slash, k_Centre, Vec2(0.0f), Vec2(124.0f, 14.0f));
    prefab::roundedImage(slash, Vec2(124.0f, 14.0f), 7.0f, palette::Stop);
    slash.transform().setLocalEulerAngles(engine::Vec3(0.0f, 0.0f, 45.0f));
    toggle.OnImage = on.getComponent<engine::UiImage>();
    toggle.OffImage = off.getComponent<engine::UiImage>();
    // SetRefs has to wait until the toggle has both its images.
    object.addComponent<QuarrixSDKSlim::VibrationButton>().SetRefs();
}

// A card row: icon, title with a plain-words caption under it, and an on/off pill on the right;
// the whole row is the button.
void buildToggleRow(engine::Scene& i_Scene, engine::GameObject& i_Panel, const std::string& i_Name, float i_Y,
                    engine::Icon i_Icon, const std::string& i_Title, const std::string& i_Caption) {
    // Across the 780 units of the row the icon covers 48 to 148, the title 184 to 524 and the pill
    // 540 to 740. A wider title box would run under the switch.
    constexpr Vec2 rowSize{780.0f, 170.0f};
    constexpr Vec2 pillSize{200.0f, 104.0f};
    constexpr float knob = 84.0f;
    engine::GameObject& row = prefab::node(i_Scene, i_Name, &i_Panel);
    prefab::place(row, k_Top, Vec2(0.0f, i_Y), rowSize);
    prefab::roundedImage(row, rowSize, prefab::spacing::RowRadius, palette::Card);
    prefab::button(row);
    iconNode(i_Scene, "Icon", row, k_Left, Vec2(48.0f, 0.0f), 100.0f, i_Icon, palette::Ink);
    engine::GameObject& title = prefab::node(i_Scene, "Title", &row);
    // Title and caption share the left edge at 184 and are set 22 above and 36 below the middle of
    // the row, so their boxes of 70 and 50 do not quite touch.
    prefab::place(title, k_Left, Vec2(184.0f, 22.0f), Vec2(340.0f, 70.0f));
    engine::Text& text =
        prefab::styledLabel(title, i_Title, prefab::texts::RowTitle, engine::TextAnchor::MiddleLeft);
    // One line; a longer title shrinks rather than wraps.
    text.setWrap(false);
    text.setBestFit(true, 36.0f);
    engine::GameObject& caption = prefab::node(i_Scene, "Caption", &row);
    prefab::place(caption, k_Left, Vec2(184.0f, -36.0f), Vec2(330.0f, 50.0f));
    engine::Text& words =
        prefab::styledLabel(caption, i_Caption, prefab::texts::Caption, engine::TextAnchor::MiddleLeft);
    words.setWrap(false);
    words.setBestFit(true, 26.0f);

    engine::GameObject& pill = prefab::node(i_Scene, "Switch", &row);
    prefab::place(pill, k_Right, Vec2(-40.0f, 0.0f), pillSize);
    ImageToggle& toggle = pill.addComponent<ImageToggle>();
    // Makes one complete state of the switch, a coloured pill with its knob as a child, so showing
    // or hiding the face takes the knob along. It captures by reference and is used only inside
    // this function.
    auto side = [&](const char* i_Side, engine::Color i_Color, Vec2 i_KnobAnchor, float i_KnobX) {
        engine::GameObject& face = prefab::node(i_Scene, i_Side, &pill);
        prefab::fill(face);
        engine::UiImage& image = prefab::roundedImage(face, pillSize, pillSize.y * 0.5f, i_Color);
        engine::GameObject& dot = prefab::node(i_Scene, "Knob", &face);
        prefab::place(dot, i_KnobAnchor, Vec2(i_KnobX, 0.0f), Vec2(knob));
        prefab::roundedImage(dot, Vec2(knob), knob * 0.5f, palette::White);
        return &image;
    };
    // The knob is 84 high in a pill of 104, which leaves 10 above and below; the same 10 from the
    // right or left end gives it an even margin in both states.
    toggle.OnImage = side("On", palette::Go, k_Right, -10.0f);
    toggle.OffImage = side("Off", palette::Off, k_Left, 10.0f);
    // The behaviour sits on the row, where the button is, not on the pill, so a tap on the title
    // also switches. The pill and both faces must exist before SetRefs.
    row.addComponent<QuarrixSDKSlim::ToggleButton2>().SetRefs();
}

} // namespace

Screen_Welcome& buildWelcomeScreen(engine::Scene& i_Scene, engine::GameObject& i_Root) {
    engine::GameObject* group = nullptr;
    Screen_Welcome& screen = screenObject<Screen_Welcome>(i_Scene, i_Root, group);
    // Shown again by every game reset, ready for the next level.
    screen.m_HideOnReset = false;
    buildTitle(i_Scene, *group);
    // Comes before the corner buttons: the start area fills the screen, and only what is added
    // after it lies on top and gets its own taps.
    buildTapToStart(i_Scene, *group);
    buildSettingsCorner(i_Scene, *group);
    buildVibrationCorner(i_Scene, *group);
    return finish(screen);
}

Screen_Settings& buildSettingsScreen(engine::Scene& i_Scene, engine::GameObject& i_Root) {
    engine::GameObject* group = nullptr;
    Screen_Settings& screen = screenObject<Screen_Settings>(i_Scene, i_Root, group);
    dimBackdrop(i_Scene, *group);

    // The card in the middle of the window, where scripted taps find its switches (the sound
    // switch at 395, 522 of the 540x960 window), and under it with room to breathe the round
    // close button.
    constexpr Vec2 panelSize{900.0f, 830.0f};
    // The close button is square with corners of half its side, so it shows as a circle.
    constexpr float closeSize = 150.0f;
    // An invisible holder for the panel, its shadow and the close button, which hangs below the
    // panel's edge and so cannot be laid out inside it.
    engine::GameObject& card = prefab::node(i_Scene, "Card", group);
    prefab::place(card, k_Centre, Vec2(0.0f), panelSize);
    engine::GameObject& panel =
        prefab::shadowedPanel(i_Scene, "Panel", card, panelSize, prefab::spacing::CardRadius);
    textNode(i_Scene, "Header", panel, k_Top, Vec2(0.0f, -prefab::spacing::CardPadding), Vec2(700.0f, 120.0f),
             "SETTINGS", prefab::texts::Heading);
    // Rows are placed by their top edge, each one a row height and a gap below the last. The 170
    // repeats the row height in buildToggleRow, and the two must change together.
    constexpr float firstRow = -220.0f, rowStep = 170.0f + prefab::spacing::Gap;
    buildToggleRow(i_Scene, panel, "MusicToggle", firstRow, engine::Icon::Note, "MUSIC", "Background music");
    // The switch's centre is 40 + 100 = 140 from the row's right edge. The row, 780 wide and
    // centred, ends at canvas x 930, so the switch is at 790, the 395 of the window.
    buildToggleRow(i_Scene, panel, "SFXToggle", firstRow - rowStep, engine::Icon::Speaker, "SFX",
                   "Sound effects");
    buildToggleRow(i_Scene, panel, "VibrationToggle", firstRow - 2.0f * rowStep, engine::Icon::Vibration,
                   "VIBRATION", "Buzz on taps");

    engine::GameObject& close = prefab::node(i_Scene, "CloseButton", &card);
    // The offset is the button's own height plus two gaps. As it is placed by its bottom edge, its
    // top ends up two gaps below the card.
    prefab::place(close, k_Bottom, Vec2(0.0f, -(closeSize + prefab::spacing::Gap * 2.0f)), Vec2(closeSize));
    prefab::roundedImage(close, Vec2(closeSize), closeSize * 0.5f, palette::Panel);
    prefab::button(close);
    iconNode(i_Scene, "Icon", close, k_Centre, Vec2(0.0f), 64.0f, engine::Icon::Close, palette::Ink);
    return finish(screen);
}

Screen_GDPR& buildGDPRScreen(engine::Scene& i_Scene, engine::GameObject& i_Root) {
    engine::GameObject* group = nullptr;
    Screen_GDPR& screen = screenObject<Screen_GDPR>(i_Scene, i_Root, group);
    dimBackdrop(i_Scene, *group);

    // The card sits below the welcome title, which shows dimmed above it, never cut through;
    // its accept button stays where scripted taps find it (270, 700 of the 540x960 window).
    const QuarrixSDKSlim::GDPRData::TextData authored;
    constexpr Vec2 panelSize{920.0f, 940.0f};
    // The tagline ends at 580, so the card starts 30 units below it. Raising the card any further
    // than that would cover the text.
    constexpr float cardTop = 610.0f; // from the top of the 1920-high layout, below the tagline
    engine::GameObject& card = prefab::node(i_Scene, "Card", group);
    prefab::place(card, k_Top, Vec2(0.0f, -cardTop), panelSize);
    engine::GameObject& panel =
        prefab::shadowedPanel(i_Scene, "Panel", card, panelSize, prefab::spacing::CardRadius);
    iconNode(i_Scene, "Badge", panel, k_Top, Vec2(0.0f, -44.0f), 110.0f, engine::Icon::Lock, palette::Link);
    // The wording comes from a default-made TextData, here and on the buttons below.
    balance(textNode(i_Scene, "Title", panel, k_Top, Vec2(0.0f, -174.0f), Vec2(780.0f, 96.0f),
                     authored.TitleText, prefab::texts::Title));

    constexpr float linkWidth = 700.0f;
    // The content is laid out by fixed distances from the panel's top: title 174 to 270, links
    // from 296 and 428, condition 566 to 676. A taller piece needs those after it moved by hand.
    prefab::pillButton(i_Scene, "TermsOfServiceButton", panel, k_Top, Vec2(0.0f, -296.0f), linkWidth,
                       prefab::buttons::Secondary, "TermsOfService", authored.TermsOfServiceLinkText);
    prefab::pillButton(i_Scene, "PrivacyPolicyButton", panel, k_Top, Vec2(0.0f, -428.0f), linkWidth,
                       prefab::buttons::Secondary, "PrivacyPolicy", authored.PrivacyPolicyLinkText);

    balance(textNode(i_Scene, "AgreeCondition", panel, k_Top, Vec2(0.0f, -566.0f), Vec2(760.0f, 110.0f),
                     authored.AgreeConditionText, prefab::texts::Body));

    // Anchored to the panel's bottom edge, which is at 610 + 940 = 1550, window y 775. The
    // button's centre is 150 canvas units above that, so changing the card's top or height moves
    // it away from 700 unless the other makes up for it.
    prefab::pillButton(i_Scene, "AcceptButton", panel, k_Bottom, Vec2(0.0f, prefab::spacing::CardPadding),
                       620.0f, prefab::buttons::Primary, "Accept", authored.AcceptButtonText);
    return finish(screen);
}

} // namespace glidepath
