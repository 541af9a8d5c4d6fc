/*
 * Builds the object trees of the three screens that end a level: completed, failed, and failed
 * with a revive offer. Each builder has screenObject make the screen and its transparent canvas
 * group, adds the backdrop, card, badge, headline and controls to that group, and ends with
 * finish, which takes the references and hides the object. Later siblings are drawn over earlier
 * ones, so the order of the calls is part of the layout. The needle's sector bounds drive the
 * drawn gauge, the needle's sweep and the angles given to the claim widget, so the three stay in
 * step.
 */
#include "ui/prefabs/ResultScreenPrefabs.h"

#include <cmath>
#include <iterator>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "storage/collectables/CoinSender.h"
#include "storage/collectables/CollectableSender.h"
#include "ui/buttons/ExtendedButton.h"
#include "ui/buttons/ExtendedButton_FadeAnim.h"
#include "ui/buttons/ExtendedButton_RV.h"
#include "ui/prefabs/PrefabWidgets.h"
#include "ui/prefabs/RoundedSprite.h"
#include "ui/screens/Button_ClaimMoney_RV_1.h"
#include "ui/screens/ConfettiBurst.h"
#include "ui/screens/Screen_LevelCompleted.h"
#include "ui/screens/Screen_LevelFailed.h"
#include "ui/screens/Screen_LevelFailedwithRevive.h"
#include "ui/screens/TapHintAnimation.h"
#include "world/Rotator.h"
#include "world/Scaler.h"

namespace glidepath {

namespace {

using engine::Vec2;
namespace palette = prefab::palette;

// Anchors are fractions of the parent with y upwards, and an object is placed by its own matching
// point: one at k_Bottom with y 0 stands on the parent's lower edge.
constexpr Vec2 k_Centre{0.5f, 0.5f};
constexpr Vec2 k_Bottom{0.5f, 0.0f};
// Window (270, 640) and (270, 820) on the 1080x1920 canvas, from its centre.
constexpr Vec2 k_OfferButtonAt{0.0f, -320.0f};
constexpr Vec2 k_NoThanksAt{0.0f, -680.0f};
constexpr Vec2 k_OfferButtonSize{620.0f, prefab::buttons::Primary.Height};
constexpr Vec2 k_NoThanksSize{560.0f, 120.0f};
constexpr Vec2 k_CardSize{940.0f, 1180.0f};
// With its 1180 height the card reaches from 70 + 590 = 660 above the canvas centre to 520 below
// it, window y 150 to 740. The no-thanks button has its top edge at -680 + 60 = -620, which leaves
// 100 units between them.
constexpr Vec2 k_CardAt{0.0f, 70.0f};
// The failed screen's tap area: everything below y 200 of the window.
constexpr float k_RestartAreaHeight = 1520.0f;

constexpr engine::Color k_Gold{1.0f, 0.80f, 0.20f, 1.0f};
// The x6 sector: a violet deep enough for white figures (about 6:1).
constexpr engine::Color k_Violet{0.45f, 0.25f, 0.80f, 1.0f};

// The headline on the card: the level in muted display type over the outcome.
constexpr prefab::TextStyle k_LevelStyle{58.0f, palette::Muted, prefab::FontRole::Display};
// The ink is only the style's own colour; headline() swaps in the colour of the outcome and keeps
// the size.
constexpr prefab::TextStyle k_OutcomeStyle{104.0f, palette::Ink, prefab::FontRole::Display};
// "No thanks" and its coins stand under the card, over the dimmed world: white with an ink rim.
constexpr prefab::TextStyle k_UnderCardStyle{56.0f, palette::White, prefab::FontRole::Display, palette::Rim,
                                             5.0f};

// Makes the screen object, filling the root and named after T's class, and hands back its "Canvas
// Group" child through o_Group, which must be set before any helper below can use it. The group
// starts at alpha 0, so even an active screen shows nothing until something raises it.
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

// The last call of each builder: SetRefs runs while the object is still active and after the
// children have been made, so a child added later would not be there when the references are
// taken.
template <class T> T& finish(T& i_Screen) {
    i_Screen.SetRefs();
    i_Screen.gameObject().setActive(false);
    return i_Screen;
}

// Position and size are in canvas units, measured from the anchor point of i_Parent, not of the
// screen.
engine::GameObject& placed(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                           Vec2 i_Anchor, Vec2 i_Position, Vec2 i_Size) {
    engine::GameObject& object = prefab::node(i_Scene, i_Name, &i_Parent);
    prefab::place(object, i_Anchor, i_Position, i_Size);
    return object;
}

// A centred label kept on one line: with wrapping off, a longer level number or amount runs past
// its box instead of breaking into a second line.
engine::Text& text(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                   Vec2 i_Position, Vec2 i_Size, const std::string& i_Text,
                   const prefab::TextStyle& i_Style) {
    engine::GameObject& object = placed(i_Scene, i_Name, i_Parent, k_Centre, i_Position, i_Size);
    engine::Text& label = prefab::styledLabel(object, i_Text, i_Style);
    label.setWrap(false);
    return label;
}

// Takes the style by value, so the shared constant stays as it is; the font role and any rim carry
// over from it.
prefab::TextStyle styled(prefab::TextStyle i_Style, float i_Size, engine::Color i_Color) {
    i_Style.Size = i_Size;
    i_Style.Color = i_Color;
    return i_Style;
}

engine::UiImage& icon(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                      Vec2 i_Position, float i_Size, engine::Icon i_Icon, engine::Color i_Color) {
    engine::GameObject& object = placed(i_Scene, i_Name, i_Parent, k_Centre, i_Position, Vec2(i_Size));
    return prefab::iconImage(object, i_Icon, i_Color);
}

// A rounded square whose corner radius is half its side is a circle: a diameter of 196 gets
// corners of 98.
engine::UiImage& disc(engine::Scene& i_Scene, const std::string& i_Name, engine::GameObject& i_Parent,
                      Vec2 i_Position, float i_Diameter, engine::Color i_Color) {
    engine::GameObject& object = placed(i_Scene, i_Name, i_Parent, k_Centre, i_Position, Vec2(i_Diameter));
    return prefab::roundedImage(object, Vec2(i_Diameter), i_Diameter * 0.5f, i_Color);
}

// An extended button of kind T on the object, its image taking the pointer, as prefab::button
// makes the plain kind.
template <class T> T& extendedButton(engine::GameObject& i_Object) {
    // The image has to be on the object before this call. Without one there is nothing to take the
    // pointer, and m_OriginalImage is set from a null result.
    if (engine::UiImage* image = i_Object.getComponent<engine::UiImage>()) image->setRaycastTarget(true);
    T& button = i_Object.addComponent<T>();
    button.m_OriginalImage = i_Object.getComponent<engine::UiImage>();
    return button;
}

// Added to the group first, so that it lies behind everything else; its image takes the pointer,
// which keeps taps beside the card from reaching what is behind the screen.
void dim(engine::Scene& i_Scene, engine::GameObject& i_Group) {
    engine::GameObject& object = prefab::node(i_Scene, "Dim", &i_Group);
    prefab::fill(object);
    prefab::flatImage(object, palette::Dim, true);
}

// The white card the screen's texts sit on, with the menus' radius and drop shadow.
engine::GameObject& card(engine::Scene& i_Scene, engine::GameObject& i_Group) {
    engine::GameObject& panel =
        prefab::shadowedPanel(i_Scene, "Panel", i_Group, k_CardSize, prefab::spacing::CardRadius);
    // shadowedPanel puts the shadow beside the panel, not inside it, so moving the panel leaves
    // the shadow where it was. It is looked up by name and moved as well, ShadowDrop units lower
    // than the card; if that name changes, the lookup finds nothing and the shadow stays behind.
    prefab::place(panel, k_Centre, k_CardAt, k_CardSize);
    if (engine::GameObject* shadow = i_Group.findChild("PanelShadow"))
        engine::RectTransform::of(*shadow).setAnchoredPosition(k_CardAt -
                                                               Vec2(0.0f, prefab::spacing::ShadowDrop));
    return panel;
}

// Where a point of the screen lies on the card.
Vec2 onCard(Vec2 i_ScreenPosition) {
    // The panel's centre is at k_CardAt, so subtracting that turns an offset from the screen's
    // centre into one from the card's: (0, 510) becomes (0, 440).
    return i_ScreenPosition - k_CardAt;
}

// The round badge that sits on the card's top edge.
void badge(engine::Scene& i_Scene, engine::GameObject& i_Group, engine::Color i_Color, engine::Icon i_Icon,
           engine::Color i_IconColor) {
    // The centre of the top edge is 70 + 590 = 660 above the screen's centre. The pieces hang in
    // the group, not in the panel, so they use screen offsets and lie over the card. Rim and disc
    // differ by 34 in diameter, which leaves a ring 17 units wide in the panel's colour.
    const Vec2 at = k_CardAt + Vec2(0.0f, k_CardSize.y * 0.5f);
    disc(i_Scene, "BadgeRim", i_Group, at, 230.0f, palette::Panel);
    disc(i_Scene, "Badge", i_Group, at, 196.0f, i_Color);
    icon(i_Scene, "BadgeIcon", i_Group, at, 130.0f, i_Icon, i_IconColor);
}

// The headline pair on the card: "LEVEL N" over the outcome.
void headline(engine::Scene& i_Scene, engine::GameObject& i_Card, const std::string& i_Title,
              engine::Color i_Color) {
    // Both heights are written as screen offsets and converted, so changing k_CardAt alone keeps
    // the texts in place on the screen while the card moves beneath them.
    text(i_Scene, "Level ID", i_Card, onCard(Vec2(0.0f, 510.0f)), Vec2(800.0f, 90.0f), "LEVEL 1",
         k_LevelStyle);
    text(i_Scene, "Title", i_Card, onCard(Vec2(0.0f, 410.0f)), Vec2(880.0f, 130.0f), i_Title,
         styled(k_OutcomeStyle, k_OutcomeStyle.Size, i_Color));
}

// The primary pill of the menus with a play badge (the offer plays a video) and its caption.
engine::GameObject& offerButton(engine::Scene& i_Scene, const std::string& i_Name,
                                engine::GameObject& i_Parent, const std::string& i_Caption,
                                float i_CaptionX) {
    const prefab::ButtonStyle& style = prefab::buttons::Primary;
    // The shadow is a sibling made before the button. It is therefore drawn behind it, and it
    // keeps its size and place when the button itself is scaled.
    engine::GameObject& shadow =
        placed(i_Scene, i_Name + " Shadow", i_Parent, k_Centre,
               k_OfferButtonAt - Vec2(0.0f, prefab::spacing::ShadowDrop), k_OfferButtonSize);
    prefab::roundedImage(shadow, k_OfferButtonSize, k_OfferButtonSize.y * 0.5f, palette::Shadow);
    engine::GameObject& object =
        placed(i_Scene, i_Name, i_Parent, k_Centre, k_OfferButtonAt, k_OfferButtonSize);
    prefab::roundedImage(object, k_OfferButtonSize, k_OfferButtonSize.y * 0.5f, style.Face);
    // The badge covers x -276 to -164 of a button that reaches from -310 to 310. i_CaptionX shifts
    // the caption clear of it, and further left when coins have to fit on the right.
    disc(i_Scene, "Play Badge", object, Vec2(-220.0f, 0.0f), 112.0f, palette::Ink);
    icon(i_Scene, "Play", object, Vec2(-214.0f, 0.0f), 60.0f, engine::Icon::Play, palette::White);
    text(i_Scene, "Caption", object, Vec2(i_CaptionX, -4.0f), Vec2(300.0f, 110.0f), i_Caption,
         styled(prefab::texts::Button, 66.0f, style.Label));
    return object;
}

// "No thanks" under the card: invisible and inert until its delay has passed.
QuarrixSDKSlim::ExtendedButton_FadeAnim& noThanksButton(engine::Scene& i_Scene, engine::GameObject& i_Group,
                                                        bool i_WithCoins) {
    engine::GameObject& object =
        placed(i_Scene, "No Thanks Button", i_Group, k_Centre, k_NoThanksAt, k_NoThanksSize);
    // The clear image draws nothing but gives the button its tap area of 560 by 120. It has to
    // come before extendedButton, which looks for an image on the object.
    prefab::flatImage(object, palette::Clear, true);
    engine::CanvasGroup& fade = object.addComponent<engine::CanvasGroup>();
    fade.setAlpha(0.0f);
    auto& button = extendedButton<QuarrixSDKSlim::ExtendedButton_FadeAnim>(object);
    // The button gets the very group that was just made transparent, so its fade acts on the
    // caption and the coins together.
    button.m_CanvasGroup = engine::Ref<engine::CanvasGroup>(fade);
    // With coins the caption moves 80 units left to make room for the icon and the amount; without
    // them it is centred.
    const float captionX = i_WithCoins ? -80.0f : 0.0f;
    text(i_Scene, "Caption", object, Vec2(captionX, -2.0f), Vec2(340.0f, 100.0f), "No thanks",
         k_UnderCardStyle);
    if (i_WithCoins) {
        icon(i_Scene, "Coin Icon", object, Vec2(135.0f, 0.0f), 70.0f, engine::Icon::Coin, palette::White);
        engine::Text& amount = text(i_Scene, "Coin Text", object, Vec2(220.0f, -2.0f), Vec2(120.0f, 100.0f),
                                    "90", k_UnderCardStyle);
        amount.setAlignment(engine::TextAnchor::MiddleLeft);
        // Centred at 240, the 120 wide box starts at 180, 10 units right of the icon, which ends
        // at 135 + 35 = 170. Aligned left, the amount grows away from the icon when it gains
        // digits.
        engine::RectTransform::of(amount.gameObject()).setAnchoredPosition(Vec2(240.0f, -2.0f));
    }
    return button;
}

// "×2": the multiplication sign and the factor.
std::string multiplierText(int i_Factor) {
    // The two bytes are the UTF-8 form of the multiplication sign, written as escapes so the
    // result does not depend on the encoding of the source.
    std::string text = "\xC3\x97";
    text += std::to_string(i_Factor);
    return text;
}

// A filled disc sweeping clockwise from i_From degrees (0 up, positive to the left) down to i_To.
engine::GameObject& sector(engine::Scene& i_Scene, engine::GameObject& i_Parent, const std::string& i_Name,
                           float i_Diameter, float i_From, float i_To, engine::Color i_Color) {
    // The disc is filled clockwise from its top, then the whole object is turned so that its top
    // points at i_From. From 80 to 48 the fill is 32 / 360, about 0.089, and the turn is 80
    // degrees to the left. i_From must be the larger bound, or the fill comes out negative.
    // Children of the returned object turn with it.
    engine::UiImage& image = disc(i_Scene, i_Name, i_Parent, Vec2(0.0f), i_Diameter, i_Color);
    image.setType(engine::UiImage::Type::Filled);
    image.setFillMethod(engine::UiImage::FillMethod::Radial360);
    image.setFillOrigin(engine::UiImage::FillOrigin::Top);
    image.setFillClockwise(true);
    image.setFillAmount((i_From - i_To) / 360.0f);
    image.gameObject().transform().setLocalEulerAngles(engine::Vec3(0.0f, 0.0f, i_From));
    return image.gameObject();
}

// The claim widget: the gauge with its needle over the multiplier sectors, the claim button with
// the multiplied amount.
Button_ClaimMoney_RV_1& buildClaim(engine::Scene& i_Scene, engine::GameObject& i_Group) {
    // The widget fills the group, so the gauge and the offer button inside it can use offsets from
    // the screen's centre.
    engine::GameObject& widget = prefab::node(i_Scene, "Claim RV Button", &i_Group);
    prefab::fill(widget);

    constexpr float gaugeDiameter = 640.0f;
    constexpr float bandWidth = 130.0f;
    constexpr Vec2 gaugeAt{0.0f, -40.0f};
    engine::GameObject& gauge = placed(i_Scene, "Gauge", widget, k_Centre, gaugeAt, Vec2(gaugeDiameter));
    // Each figure in the colour that reads on its sector: ink on amber, white on the deep ones.
    struct Band {
        engine::Color Face, Figure;
    };
    const Band bands[] = {{palette::Link, palette::White},
                          {palette::Go, palette::White},
                          {palette::Accent, palette::Ink},
                          {palette::Stop, palette::White},
                          {k_Violet, palette::White}};
    // Six bounds enclose five sectors. The loop, the rim and the needle all take their ends from
    // this count.
    const int sectors = int(std::size(k_NeedleSectorBounds)) - 1;
    // Drawn before the sectors and slightly larger, 12 units at the radius and 3 degrees at either
    // end (83 to -83), so it shows as an ink outline around them.
    sector(i_Scene, gauge, "Rim", gaugeDiameter + 24.0f, k_NeedleSectorBounds[0] + 3.0f,
           k_NeedleSectorBounds[sectors] - 3.0f, palette::Ink);
    for (int i = 0; i < sectors; ++i) {
        // The colours repeat after five sectors, whereas the factor grows with the index: sector 0
        // shows 2 and sector 4 shows 6.
        const Band& band = bands[i % 5];
        const float from = k_NeedleSectorBounds[i];
        engine::GameObject& face = sector(i_Scene, gauge, "Sector " + std::to_string(i), gaugeDiameter, from,
                                          k_NeedleSectorBounds[i + 1], band.Face);
        // The figure sits on its sector, in the middle of the band; the sector is turned by its
        // first bound, so the figure's angle is taken from there.
        const float middle = 0.5f * (from + k_NeedleSectorBounds[i + 1]) - from;
        // The middle of the band is 320 - 65 = 255 units from the centre. In the first sector the
        // middle angle is 64 - 80 = -16 degrees, which puts the figure at about (70, 245) in the
        // turned sector.
        const float radius = 0.5f * gaugeDiameter - 0.5f * bandWidth;
        const float rad = middle * 0.017453292f;
        engine::Text& label = text(i_Scene, "Multiplier " + std::to_string(i), face,
                                   Vec2(-std::sin(rad), std::cos(rad)) * radius, Vec2(130.0f, 90.0f),
                                   multiplierText(i + 2), styled(prefab::texts::Button, 54.0f, band.Figure));
        // The sector's turn and this one add up: 80 - 16 = 64 degrees, so the figure stands along
        // the radius through the middle of its sector.
        label.gameObject().transform().setLocalEulerAngles(engine::Vec3(0.0f, 0.0f, middle));
    }
    // The sectors are full wedges down to the centre. This disc of 640 - 260 = 380 in the panel's
    // colour covers their inner part and leaves the band of 130; it has to come after them and
    // before the needle.
    disc(i_Scene, "Inner", gauge, Vec2(0.0f), gaugeDiameter - 2.0f * bandWidth, palette::Panel);

    // The needle turns about its foot at the gauge's centre.
    engine::GameObject& arrow =
        placed(i_Scene, "Reward Arrow", gauge, k_Centre, Vec2(0.0f), Vec2(30.0f, 300.0f));
    // The turning point is 8 per cent up the 300 units, so 24 units stick out behind the hub and
    // the tip reaches 276, inside the band that runs from 190 to 320.
    engine::RectTransform::of(arrow).setPivot(Vec2(0.5f, 0.08f));
    prefab::roundedImage(arrow, Vec2(30.0f, 300.0f), 15.0f, palette::Ink);
    arrow.transform().setLocalEulerAngles(engine::Vec3(0.0f, 0.0f, k_NeedleSectorBounds[0]));
    Rotator& swing = arrow.addComponent<Rotator>();
    // The rotation is the whole sweep, -80 - 80 = -160 degrees, not the last bound. Added to the
    // starting angle of 80 it ends at -80, and the yoyo loop brings the needle back the same way.
    swing.FinalLocalRotation =
        engine::Vec3(0.0f, 0.0f, k_NeedleSectorBounds[sectors] - k_NeedleSectorBounds[0]);
    swing.LoopCount = -1;
    swing.LoopType = engine::LoopType::Yoyo;
    // The hub comes after the needle so that it covers the turning point.
    disc(i_Scene, "Hub", gauge, Vec2(0.0f), 84.0f, palette::Ink);
    disc(i_Scene, "Hub Cap", gauge, Vec2(0.0f), 36.0f, k_Gold);

    engine::GameObject& claim = offerButton(i_Scene, "Claim Button", widget, "CLAIM", -62.0f);
    engine::GameObject& coins =
        placed(i_Scene, "Coin Group Reward", claim, k_Centre, Vec2(190.0f, 0.0f), Vec2(220.0f, 120.0f));
    // The scaler sits on the group, so the coin and its amount grow together while the caption and
    // the play badge keep their size.
    Scaler& pop = coins.addComponent<Scaler>();
    pop.SetInitialScaleStart = true;
    pop.FinalScale = engine::Vec3(1.25f);
    pop.Duration = 0.12f;
    pop.LoopCount = 1;
    pop.LoopType = engine::LoopType::Yoyo;
    icon(i_Scene, "Coin Icon", coins, Vec2(-62.0f, 0.0f), 84.0f, engine::Icon::Coin, palette::White);
    engine::Text& amount = text(i_Scene, "Coin Text", coins, Vec2(48.0f, -4.0f), Vec2(140.0f, 100.0f), "180",
                                styled(prefab::texts::Button, 64.0f, prefab::buttons::Primary.Label));
    amount.setAlignment(engine::TextAnchor::MiddleLeft);
    // offerButton has already put the rounded image on the object, which extendedButton needs for
    // the pointer.
    auto& button = extendedButton<QuarrixSDKSlim::ExtendedButton_RV>(claim);
    button.m_ScalerObject = &claim;
    // Both senders take their references here, after the coin icon, the amount and the button have
    // been added under the claim object.
    claim.addComponent<QuarrixSDKSlim::CollectableSender>().SetRefs();
    claim.addComponent<QuarrixSDKSlim::CoinSender>().SetRefs();

    Button_ClaimMoney_RV_1& widgetClaim = widget.addComponent<Button_ClaimMoney_RV_1>();
    // These are the same bounds the sectors were drawn from, so the factor under the needle can be
    // matched to the one on show. SetRefs follows once the gauge, the needle and the claim button
    // exist.
    widgetClaim.m_MultiplierAngles.assign(std::begin(k_NeedleSectorBounds), std::end(k_NeedleSectorBounds));
    widgetClaim.SetRefs();
    return widgetClaim;
}

ConfettiBurst& confetti(engine::Scene& i_Scene, engine::GameObject& i_Group, const std::string& i_Name,
                        float i_OriginX, float i_Heading) {
    engine::GameObject& object = prefab::node(i_Scene, i_Name, &i_Group);
    prefab::fill(object);
    ConfettiBurst& burst = object.addComponent<ConfettiBurst>();
    // The burst fills the group and lies over the buttons, so it must not take the pointer, or the
    // claim and no-thanks buttons would get no taps.
    burst.setRaycastTarget(false);
    burst.Origin = Vec2(i_OriginX, 0.0f);
    burst.HeadingDegrees = i_Heading;
    return burst;
}

} // namespace

Screen_LevelCompleted& buildLevelCompletedScreen(engine::Scene& i_Scene, engine::GameObject& i_Root) {
    // Stays null only until screenObject fills it in; it is dereferenced from the next line on.
    engine::GameObject* group = nullptr;
    Screen_LevelCompleted& screen = screenObject<Screen_LevelCompleted>(i_Scene, i_Root, group);
    dim(i_Scene, *group);
    engine::GameObject& panel = card(i_Scene, *group);
    badge(i_Scene, *group, palette::Ink, engine::Icon::Star, k_Gold);
    headline(i_Scene, panel, "COMPLETE!", palette::Ink);
    buildClaim(i_Scene, *group);
    QuarrixSDKSlim::ExtendedButton_FadeAnim& noThanks = noThanksButton(i_Scene, *group, true);
    // The senders go on the no-thanks button as well, since it carries its own coin icon and
    // amount.
    noThanks.gameObject().addComponent<QuarrixSDKSlim::CollectableSender>().SetRefs();
    noThanks.gameObject().addComponent<QuarrixSDKSlim::CoinSender>().SetRefs();
    // Drawn last, over the card.
    confetti(i_Scene, *group, "Confetti Left", 0.08f, 68.0f);
    // Mirrors the left burst: 0.92 is 1 - 0.08, and the headings 68 and 112 lie 22 degrees on
    // either side of 90.
    confetti(i_Scene, *group, "Confetti Right", 0.92f, 112.0f);
    return finish(screen);
}

Screen_LevelFailed& buildLevelFailedScreen(engine::Scene& i_Scene, engine::GameObject& i_Root) {
    engine::GameObject* group = nullptr;
    Screen_LevelFailed& screen = screenObject<Screen_LevelFailed>(i_Scene, i_Root, group);
    dim(i_Scene, *group);
    engine::GameObject& panel = card(i_Scene, *group);
    // The card gives up the pointer on this screen, because tapping over it has to restart the
    // level. The panel must carry an image, as the result is used unchecked.
    panel.getComponent<engine::UiImage>()->setRaycastTarget(false);
    badge(i_Scene, *group, palette::Stop, engine::Icon::Close, palette::White);
    headline(i_Scene, panel, "CRASHED!", palette::Stop);
    text(i_Scene, "Hint", panel, onCard(Vec2(0.0f, 230.0f)), Vec2(820.0f, 90.0f),
         "The plane did not make it.", styled(prefab::texts::Body, 50.0f, palette::Muted));

    // Standing on the bottom edge and 1520 high, the area starts 1920 - 1520 = 400 units from the
    // top, window y 200. It comes after the card and so lies over it; a tap higher up meets the
    // backdrop.
    engine::GameObject& area =
        placed(i_Scene, "Tap To Restart", *group, k_Bottom, Vec2(0.0f), Vec2(1080.0f, k_RestartAreaHeight));
    prefab::flatImage(area, palette::Clear, true);
    QuarrixSDKSlim::ExtendedButton& tap = prefab::button(area);
    // The welcome screen's tap hint: the primary pill with its shadow and the tapping hand.
    const prefab::ButtonStyle& style = prefab::buttons::Primary;
    constexpr Vec2 pillSize{660.0f, 150.0f};
    // Measured from the bottom of the area, which is also the bottom of the screen: the pill
    // covers 640 to 790, and the hand, 200 high from 420, ends 20 units below it.
    constexpr float pillY = 640.0f;
    engine::GameObject& shadow = placed(i_Scene, "RestartShadow", area, k_Bottom,
                                        Vec2(0.0f, pillY - prefab::spacing::ShadowDrop), pillSize);
    prefab::roundedImage(shadow, pillSize, pillSize.y * 0.5f, palette::Shadow);
    engine::GameObject& pill = placed(i_Scene, "Restart", area, k_Bottom, Vec2(0.0f, pillY), pillSize);
    prefab::roundedImage(pill, pillSize, pillSize.y * 0.5f, style.Face);
    text(i_Scene, "Label", pill, Vec2(0.0f, -4.0f), pillSize, "TAP TO RESTART",
         styled(prefab::texts::Button, 62.0f, style.Label));
    engine::GameObject& hand = placed(i_Scene, "Hand", area, k_Bottom, Vec2(90.0f, 420.0f), Vec2(200.0f));
    prefab::iconImage(hand, engine::Icon::HandPointer, palette::White);
    hand.addComponent<TapHintAnimation>();
    // The button is the large clear area, but only the pill is given to the press feedback; its
    // shadow and the hand are siblings and keep still.
    tap.m_ScalerObject = &pill;
    return finish(screen);
}

Screen_LevelFailedwithRevive& buildLevelFailedwithReviveScreen(engine::Scene& i_Scene,
                                                               engine::GameObject& i_Root) {
    engine::GameObject* group = nullptr;
    auto& screen = screenObject<Screen_LevelFailedwithRevive>(i_Scene, i_Root, group);
    dim(i_Scene, *group);
    engine::GameObject& panel = card(i_Scene, *group);
    badge(i_Scene, *group, palette::Accent, engine::Icon::Play, palette::Ink);
    headline(i_Scene, panel, "CONTINUE?", palette::Ink);

    // The ring is three stacked discs: the grey track, the coloured fill and a face 80 units
    // smaller, which leaves a band 40 units wide. Their order matters, as each covers the one
    // before.
    constexpr float ring = 470.0f;
    constexpr Vec2 ringAt{0.0f, 20.0f};
    engine::GameObject& timer = placed(i_Scene, "Timer", *group, k_Centre, ringAt, Vec2(ring));
    disc(i_Scene, "Track", timer, Vec2(0.0f), ring, palette::Off);
    engine::UiImage& fill = disc(i_Scene, "RV Circle", timer, Vec2(0.0f), ring, palette::Accent);
    fill.setType(engine::UiImage::Type::Filled);
    fill.setFillMethod(engine::UiImage::FillMethod::Radial360);
    fill.setFillOrigin(engine::UiImage::FillOrigin::Top);
    // The fill runs anticlockwise from the top, so as the amount falls the gap opens clockwise
    // from the top like a clock hand: at 0.75 the upper right quarter shows the track.
    fill.setFillClockwise(false);
    engine::UiImage& face = disc(i_Scene, "Face", timer, Vec2(0.0f), ring - 80.0f, palette::Panel);
    engine::Text& seconds =
        text(i_Scene, "Revive Time", face.gameObject(), Vec2(0.0f, -6.0f), Vec2(300.0f, 220.0f), "10",
             styled(prefab::texts::Heading, 170.0f, palette::Ink));
    // The scaler is on the digits alone, so the ring around them keeps its size.
    Scaler& pulse = seconds.gameObject().addComponent<Scaler>();
    pulse.SetInitialScaleStart = true;
    pulse.FinalScale = engine::Vec3(1.3f);
    pulse.Duration = 0.12f;
    pulse.LoopCount = 1;
    pulse.LoopType = engine::LoopType::Yoyo;

    engine::GameObject& revive = offerButton(i_Scene, "Revive Button", *group, "REVIVE", 50.0f);
    // The button scales as a whole with its badge and caption, since these are its children; the
    // shadow beside it does not.
    extendedButton<QuarrixSDKSlim::ExtendedButton_RV>(revive).m_ScalerObject = &revive;
    noThanksButton(i_Scene, *group, false);
    return finish(screen);
}

} // namespace glidepath
