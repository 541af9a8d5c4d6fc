#include "scene/HudPrefab.h"

#include <string>
#include <utility>

#include "core/config/InputVariablesEditor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "plane/Tutorial.h"
#include "scene/CollectablesPrefab.h"
#include "ui/buttons/ExtendedButton.h"
#include "ui/hud/HUDManager.h"
#include "ui/hud/IphoneXDiagram.h"
#include "ui/hud/ProgressBar.h"
#include "ui/prefabs/PrefabWidgets.h"
#include "world/Mover.h"

namespace glidepath {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace palette = prefab::palette;

constexpr Vec2 k_Centre{0.5f, 0.5f};
constexpr Vec2 k_Top{0.5f, 1.0f};
constexpr Vec2 k_Bottom{0.5f, 0.0f};
constexpr Vec2 k_TopLeft{0.0f, 1.0f};
constexpr Vec2 k_Left{0.0f, 0.5f};
constexpr Vec2 k_Right{1.0f, 0.5f};

// The HUD's own shades: cards a touch translucent so the world shows at their rims, a rim of
// ink round the white labels so they read over the bright sky and the dark ground alike.
constexpr Color k_Card{1.0f, 1.0f, 1.0f, 0.93f};
constexpr Color k_Track{0.13f, 0.17f, 0.30f, 0.12f};
constexpr Color k_LabelRim{0.13f, 0.17f, 0.30f, 0.85f};
constexpr float k_LabelRimWidth = 6.0f;
constexpr float k_ShadowDrop = 10.0f;
// Fuel segment colours from the top (full) segment down to the last tenth of the tank.
constexpr Color k_FuelGreen = palette::Go;
constexpr Color k_FuelAmber{1.0f, 0.77f, 0.20f, 1.0f};

GameObject& node(engine::Scene& i_Scene, const std::string& i_Name, GameObject& i_Parent, Vec2 i_Anchor,
                 Vec2 i_Position, Vec2 i_Size) {
    GameObject& object = prefab::node(i_Scene, i_Name, &i_Parent);
    prefab::place(object, i_Anchor, i_Position, i_Size);
    return object;
}

// A zero-size point of the parent at `i_Anchor`: children placed at its centre take their local
// position straight from their anchored position, so slides in local x are plain offsets.
GameObject& edge(engine::Scene& i_Scene, const std::string& i_Name, GameObject& i_Parent, Vec2 i_Anchor,
                 Vec2 i_Position) {
    return node(i_Scene, i_Name, i_Parent, i_Anchor, i_Position, Vec2(0.0f));
}

// A rounded card with a soft shadow under it, neither taking the pointer.
GameObject& card(engine::Scene& i_Scene, const std::string& i_Name, GameObject& i_Parent, Vec2 i_Anchor,
                 Vec2 i_Position, Vec2 i_Size, float i_Radius, Color i_Color = k_Card) {
    GameObject& shadow =
        node(i_Scene, i_Name + " Shadow", i_Parent, i_Anchor, i_Position + Vec2(0.0f, -k_ShadowDrop), i_Size);
    prefab::roundedImage(shadow, i_Size, i_Radius, palette::Shadow);
    GameObject& object = node(i_Scene, i_Name, i_Parent, i_Anchor, i_Position, i_Size);
    prefab::roundedImage(object, i_Size, i_Radius, i_Color);
    return object;
}

engine::Text& text(engine::Scene& i_Scene, const std::string& i_Name, GameObject& i_Parent, Vec2 i_Anchor,
                   Vec2 i_Position, Vec2 i_Size, const std::string& i_Text, float i_FontSize, Color i_Color,
                   engine::TextAnchor i_Alignment = engine::TextAnchor::MiddleCenter) {
    GameObject& object = node(i_Scene, i_Name, i_Parent, i_Anchor, i_Position, i_Size);
    engine::Text& label = prefab::label(object, i_Text, i_FontSize, i_Color, true, i_Alignment);
    label.setWrap(false);
    return label;
}

GameObject& icon(engine::Scene& i_Scene, const std::string& i_Name, GameObject& i_Parent, Vec2 i_Anchor,
                 Vec2 i_Position, float i_Size, engine::Icon i_Icon, Color i_Color) {
    GameObject& object = node(i_Scene, i_Name, i_Parent, i_Anchor, i_Position, Vec2(i_Size));
    prefab::iconImage(object, i_Icon, i_Color);
    return object;
}

void buildInput(engine::Scene& i_Scene, GameObject& i_Root) {
    GameObject& input = prefab::node(i_Scene, HUDManager::k_InputChild, &i_Root);
    prefab::fill(input);
    prefab::flatImage(input, palette::Clear, true);
    QuarrixSDKSlim::ExtendedButton& button = prefab::button(input);
    // The whole play area is the surface: no press animation, no tap haptic.
    button.CanDoScaleAnim = false;
    button.CanDoHaptics = false;
}

void buildJoystick(engine::Scene& i_Scene, GameObject& i_Root) {
    constexpr float knob = 110.0f;
    const float size = 2.0f * InputVariablesEditor().Joystick.Radius;
    GameObject& joystick =
        node(i_Scene, HUDManager::k_JoystickChild, i_Root, Vec2(0.0f), Vec2(0.0f), Vec2(size));
    engine::RectTransform::of(joystick).setPivot(k_Centre);
    prefab::roundedImage(joystick, Vec2(size), size * 0.5f, Color(1.0f, 1.0f, 1.0f, 0.35f));
    GameObject& handle =
        node(i_Scene, HUDManager::k_JoystickHandleChild, joystick, k_Centre, Vec2(0.0f), Vec2(knob));
    prefab::roundedImage(handle, Vec2(knob), knob * 0.5f, k_Card);
}

void buildTopBar(engine::Scene& i_Scene, GameObject& i_Root, HUDManager& o_Hud) {
    // Level with the coin counter's middle.
    engine::Text& level =
        text(i_Scene, HUDManager::k_LevelTextChild, i_Root, k_Top, Vec2(0.0f, -45.0f), Vec2(700.0f, 130.0f),
             std::string(HUDManager::k_LevelTextPrefix) + "1", 84.0f, palette::White);
    level.setOutline(k_LabelRim, k_LabelRimWidth);

    buildCoinCounters(i_Scene, i_Root, o_Hud);
}

void buildProgressBar(engine::Scene& i_Scene, GameObject& i_Root) {
    constexpr Vec2 size{640.0f, 30.0f};
    GameObject& bar = node(i_Scene, HUDManager::k_ProgressBarChild, i_Root, k_Top, Vec2(0.0f, -200.0f), size);
    prefab::roundedImage(bar, size, size.y * 0.5f, k_Card);
    GameObject& fill = node(i_Scene, "Fill", bar, k_Centre, Vec2(0.0f), size - Vec2(10.0f));
    engine::UiImage& image =
        prefab::roundedImage(fill, size - Vec2(10.0f), (size.y - 10.0f) * 0.5f, palette::Accent);
    image.setType(engine::UiImage::Type::Filled);
    image.setFillMethod(engine::UiImage::FillMethod::Horizontal);
    image.setFillOrigin(engine::UiImage::FillOrigin::Left);
    image.setFillAmount(0.0f);
    ProgressBar& progress = bar.addComponent<ProgressBar>();
    progress.ProgressBarImage = image;
    bar.setActive(false);
}

// The undercarriage camera's picture in a white frame, below the level label.
void buildChassisView(engine::Scene& i_Scene, GameObject& i_Root, HUDManager& o_Hud) {
    // The picture inside the border has the undercarriage camera's shape (400 x 272).
    constexpr Vec2 size{494.0f, 344.0f};
    constexpr float border = 12.0f;
    GameObject& anchor = edge(i_Scene, "Chassis View Anchor", i_Root, k_Top, Vec2(0.0f, -390.0f));
    GameObject& view =
        node(i_Scene, "Chassis View", anchor, k_Centre, Vec2(HUDManager::k_ChassisClosedX, 0.0f), size);
    card(i_Scene, "Frame", view, k_Centre, Vec2(0.0f), size, 40.0f);
    GameObject& picture = node(i_Scene, "Picture", view, k_Centre, Vec2(0.0f), size - Vec2(2.0f * border));
    engine::RawImage& raw = picture.addComponent<engine::RawImage>();
    // Dark until the camera's first picture arrives.
    raw.setColor(Color(0.18f, 0.22f, 0.32f, 1.0f));
    raw.setRaycastTarget(false);
    constexpr Vec2 chip{250.0f, 64.0f};
    GameObject& caption =
        card(i_Scene, "Caption", view, k_Bottom, Vec2(0.0f, -26.0f), chip, chip.y * 0.5f, palette::Ink);
    text(i_Scene, "Label", caption, k_Centre, Vec2(0.0f, -1.0f), chip, "GEAR VIEW", 34.0f, palette::White);
    o_Hud.m_ChassisView = view;
    view.setActive(false);
}

engine::Keyframe scaleKey(float i_Time, Vec3 i_Scale) {
    return {i_Time, engine::Vec4(i_Scale, 0.0f)};
}

// The fuel-full flash: the glow behind the gauge bursts out and the drop pops.
void addFuelFullAnimation(GameObject& i_Panel, HUDManager& o_Hud) {
    engine::Animator& animator = i_Panel.addComponent<engine::Animator>();
    engine::AnimationClip idle;
    idle.length = 0.1f;
    animator.addState({"Idle", idle, 1.0f});
    engine::AnimationClip full;
    full.length = 0.7f;
    full.tracks.push_back(
        {engine::AnimatedProperty::LocalScale,
         "Glow",
         {scaleKey(0.0f, Vec3(0.9f, 0.97f, 1.0f)), scaleKey(0.15f, Vec3(1.12f, 1.05f, 1.0f)),
          scaleKey(0.5f, Vec3(1.08f, 1.03f, 1.0f)), scaleKey(0.7f, Vec3(0.0f))}});
    full.tracks.push_back(
        {engine::AnimatedProperty::LocalScale,
         "Card/Drop",
         {scaleKey(0.0f, Vec3(1.0f)), scaleKey(0.2f, Vec3(1.4f)), scaleKey(0.45f, Vec3(1.0f))}});
    animator.addState({"Full", full, 1.0f});
    animator.addTransition(
        {"", "Full", engine::AnimatorTransition::Condition::Trigger, HUDManager::k_FuelFullTrigger});
    animator.addTransition({"Full", "Idle", engine::AnimatorTransition::Condition::ClipEnd, ""});
    o_Hud.m_FuelFullAnim = animator;
}

Color fuelColour(int i_Segment) {
    if (i_Segment <= 2) return k_FuelGreen;
    if (i_Segment <= 4) return k_FuelAmber;
    if (i_Segment == 5) return palette::Accent;
    return palette::Stop;
}

// The seven-segment fuel gauge on the left edge, index 0 the top segment.
void buildFuelPanel(engine::Scene& i_Scene, GameObject& i_Root, HUDManager& o_Hud) {
    constexpr Vec2 size{150.0f, 700.0f};
    constexpr Vec2 segment{100.0f, 62.0f};
    constexpr float gap = 14.0f;
    constexpr float firstSegmentTop = -150.0f;

    GameObject& anchor = edge(i_Scene, "Left Edge", i_Root, k_Left, Vec2(0.0f, 90.0f));
    GameObject& panel =
        node(i_Scene, "Fuel Panel", anchor, k_Centre, Vec2(HUDManager::k_FuelClosedX, 0.0f), size);
    engine::RectTransform::of(panel).setPivot(k_Left);

    GameObject& glow = node(i_Scene, "Glow", panel, k_Centre, Vec2(0.0f), size + Vec2(36.0f));
    prefab::roundedImage(glow, size + Vec2(36.0f), 58.0f, Color(0.55f, 1.0f, 0.65f, 0.55f));
    glow.transform().setLocalScale(Vec3(0.0f));
    GameObject& body = card(i_Scene, "Card", panel, k_Centre, Vec2(0.0f), size, 40.0f);
    icon(i_Scene, "Drop", body, k_Top, Vec2(0.0f, -30.0f), 92.0f, engine::Icon::FuelDrop, palette::White);

    for (int i = 0; i < HUDManager::k_FuelBarCount; ++i) {
        Vec2 at(0.0f, firstSegmentTop - float(i) * (segment.y + gap));
        GameObject& slot = node(i_Scene, "Bar " + std::to_string(i), body, k_Top, at, segment);
        prefab::roundedImage(slot, segment, 16.0f, k_Track);
        GameObject& fill = node(i_Scene, "Fill", slot, k_Centre, Vec2(0.0f), segment);
        engine::UiImage& bar = prefab::roundedImage(fill, segment, 16.0f, fuelColour(i));
        bar.setType(engine::UiImage::Type::Filled);
        bar.setFillMethod(engine::UiImage::FillMethod::Vertical);
        bar.setFillOrigin(engine::UiImage::FillOrigin::Bottom);
        o_Hud.m_FuelBars[std::size_t(i)] = bar;
    }
    addFuelFullAnimation(panel, o_Hud);
    o_Hud.m_FuelPanel = panel;
}

// The pitch meter on the right edge: the arrow rides up and down a scale whose middle band is
// level flight.
void buildMeterPanel(engine::Scene& i_Scene, GameObject& i_Root, HUDManager& o_Hud) {
    constexpr Vec2 size{140.0f, 750.0f};
    constexpr float travel = HUDManager::k_MeterArrowTravel;
    constexpr int ticks = 9;

    // High on the right edge, clear of the lever and its readout below.
    GameObject& anchor = edge(i_Scene, "Right Edge", i_Root, k_Right, Vec2(-36.0f, 380.0f));
    GameObject& panel =
        node(i_Scene, "Meter Panel", anchor, k_Centre, Vec2(HUDManager::k_MeterClosedX, 0.0f), size);
    engine::RectTransform::of(panel).setPivot(k_Right);
    GameObject& body = card(i_Scene, "Card", panel, k_Centre, Vec2(0.0f), size, 40.0f);
    text(i_Scene, "Title", body, k_Top, Vec2(0.0f, -18.0f), Vec2(130.0f, 56.0f), "PITCH", 32.0f,
         palette::Muted);

    GameObject& scale = edge(i_Scene, "Scale", body, k_Centre, Vec2(-20.0f, -26.0f));
    GameObject& track =
        node(i_Scene, "Track", scale, k_Centre, Vec2(0.0f), Vec2(22.0f, 2.0f * travel + 22.0f));
    prefab::roundedImage(track, Vec2(22.0f, 2.0f * travel + 22.0f), 11.0f, k_Track);
    GameObject& level = node(i_Scene, "Level Band", scale, k_Centre, Vec2(0.0f), Vec2(22.0f, 90.0f));
    prefab::roundedImage(level, Vec2(22.0f, 90.0f), 11.0f, palette::Go);
    for (int i = 0; i < ticks; ++i) {
        float y = travel - float(i) * (2.0f * travel / float(ticks - 1));
        bool major = i % 2 == 0;
        Vec2 tick(major ? 30.0f : 18.0f, 6.0f);
        GameObject& mark = node(i_Scene, "Tick " + std::to_string(i), scale, k_Centre,
                                Vec2(-17.0f - tick.x * 0.5f, y), tick);
        prefab::roundedImage(mark, tick, 3.0f, palette::Muted);
    }
    GameObject& arrow = icon(i_Scene, "Arrow", scale, k_Centre, Vec2(48.0f, 0.0f), 70.0f, engine::Icon::Arrow,
                             palette::Accent);
    // The arrow's head points at the scale.
    arrow.transform().setLocalEulerAngles(Vec3(0.0f, 0.0f, 180.0f));
    o_Hud.m_MeterArrow = arrow;
    o_Hud.m_MeterPanel = panel;
}

// The marker hangs below the middle of the lever, where the HUD places it each frame: a dark
// pill with an up and a down chevron and the word.
void buildThrottleMarker(engine::Scene& i_Scene, GameObject& i_Root, HUDManager& o_Hud) {
    constexpr Vec2 size{276.0f, 76.0f};
    constexpr float belowLeverMiddle = 330.0f;
    GameObject& marker = node(i_Scene, "Throttle Marker", i_Root, Vec2(0.0f), Vec2(0.0f), size);
    engine::RectTransform::of(marker).setPivot(Vec2(0.5f, 1.0f + belowLeverMiddle / size.y));
    o_Hud.m_Handle = prefab::roundedImage(marker, size, size.y * 0.5f, palette::Ink);
    auto chevron = [&](const char* i_Name, float i_Y, float i_Angle) {
        GameObject& arrow = icon(i_Scene, i_Name, marker, k_Left, Vec2(22.0f, i_Y), 34.0f,
                                 engine::Icon::Arrow, palette::Accent);
        // Turned about its middle.
        engine::RectTransform::of(arrow).setPivot(k_Centre);
        engine::RectTransform::of(arrow).setAnchoredPosition(Vec2(42.0f, i_Y));
        arrow.transform().setLocalEulerAngles(Vec3(0.0f, 0.0f, i_Angle));
    };
    chevron("Up", 13.0f, 90.0f);
    chevron("Down", -13.0f, -90.0f);
    text(i_Scene, "Label", marker, k_Left, Vec2(72.0f, -1.0f), Vec2(190.0f, 64.0f), "THROTTLE", 34.0f,
         palette::White, engine::TextAnchor::MiddleLeft);
    marker.setActive(false);
}

// One hint: a card with an icon, a line of text and, for the hints that hold the world still, a
// smaller line saying how to go on; hidden until the tutorial shows it.
engine::Ref<GameObject> hint(engine::Scene& i_Scene, GameObject& i_Parent, const char* i_Name,
                             engine::Icon i_Icon, const char* i_Text, const char* i_Prompt = nullptr) {
    constexpr Vec2 size{770.0f, 170.0f};
    GameObject& object = edge(i_Scene, i_Name, i_Parent, k_Centre, Vec2(0.0f));
    GameObject& body = card(i_Scene, "Card", object, k_Centre, Vec2(0.0f), size, 56.0f);
    GameObject& badge = node(i_Scene, "Badge", body, k_Left, Vec2(22.0f, 0.0f), Vec2(126.0f));
    prefab::roundedImage(badge, Vec2(126.0f), 63.0f, palette::Accent);
    icon(i_Scene, "Icon", badge, k_Centre, Vec2(0.0f), 84.0f, i_Icon, palette::White);
    const float lineY = i_Prompt ? 22.0f : -2.0f;
    engine::Text& line = text(i_Scene, "Text", body, k_Left, Vec2(172.0f, lineY), Vec2(572.0f, 84.0f), i_Text,
                              50.0f, palette::Ink, engine::TextAnchor::MiddleLeft);
    line.setBestFit(true, 34.0f);
    if (i_Prompt)
        text(i_Scene, "Prompt", body, k_Left, Vec2(172.0f, -40.0f), Vec2(572.0f, 50.0f), i_Prompt, 32.0f,
             palette::Muted, engine::TextAnchor::MiddleLeft);
    object.setActive(false);
    return object;
}

// The hand that shows a drag on the throttle lever: the tutorial puts the pointer on the lever's
// middle, and the hand's fingertip slides along the lever, up or down, over and over.
engine::Ref<GameObject> leverPointer(engine::Scene& i_Scene, GameObject& i_Hint, float i_Drag) {
    constexpr float hand = 150.0f;
    constexpr float reach = 150.0f;
    GameObject& pointer = edge(i_Scene, "Pointer", i_Hint, k_Centre, Vec2(0.0f));
    GameObject& finger = node(i_Scene, "Hand", pointer, k_Centre, Vec2(0.0f), Vec2(hand));
    engine::RectTransform& rect = engine::RectTransform::of(finger);
    // The pivot at the fingertip, so the point it touches is the one that moves.
    rect.setPivot(Vec2(0.45f, 0.96f));
    rect.setAnchoredPosition(Vec2(0.0f, -i_Drag * reach));
    GameObject& ring = node(i_Scene, "Touch", finger, Vec2(0.45f, 0.96f), Vec2(0.0f), Vec2(76.0f));
    engine::RectTransform::of(ring).setPivot(k_Centre);
    prefab::roundedImage(ring, Vec2(76.0f), 38.0f, Color(1.0f, 1.0f, 1.0f, 0.55f));
    GameObject& glyph = node(i_Scene, "Glyph", finger, k_Centre, Vec2(0.0f), Vec2(hand));
    prefab::iconImage(glyph, engine::Icon::HandPointer, palette::White);
    Mover& drag = finger.addComponent<Mover>();
    drag.IsLocal = true;
    drag.FinalPosition = finger.transform().localPosition() + Vec3(0.0f, 2.0f * i_Drag * reach, 0.0f);
    drag.Duration = 1.3f;
    drag.Ease = engine::Ease::InOutSine;
    drag.LoopCount = -1;
    drag.PlayOnEnable = true;
    return pointer;
}

void buildTutorial(engine::Scene& i_Scene, GameObject& i_Root, HUDManager& o_Hud) {
    // In the sky under the level label, clear of the plane, the lever and the gauges, a little left
    // of the middle so the pitch meter of the landing approach stays clear. The chassis view that
    // shares the place never opens on the first level, where most hints show.
    GameObject& root = edge(i_Scene, "Tutorial", i_Root, k_Centre, Vec2(-30.0f, 520.0f));
    Tutorial& tutorial = root.addComponent<Tutorial>();
    using engine::Icon;
    constexpr const char* goOn = "Tap to continue";
    tutorial.m_TutorialStart =
        hint(i_Scene, root, "Tutorial Start", Icon::HandPointer, "Drag the lever up to take off");
    tutorial.m_TutorialFlying =
        hint(i_Scene, root, "Tutorial Flying", Icon::HandPointer, "Drag anywhere to steer");
    tutorial.m_TutorialLanded =
        hint(i_Scene, root, "Tutorial Landed", Icon::HandPointer, "Pull the lever down to brake", goOn);
    tutorial.m_TutorialLanding =
        hint(i_Scene, root, "Tutorial Landing", Icon::Arrow, "Ease the lever down to land");
    tutorial.m_TutorialFuel =
        hint(i_Scene, root, "Tutorial Fuel", Icon::FuelDrop, "Low fuel! Fly to the tanker", goOn);
    tutorial.m_RefuelingTutorial =
        hint(i_Scene, root, "Tutorial Refueling", Icon::FuelDrop, "Fly in under the tanker to refuel", goOn);
    tutorial.m_TutorialHandlePoint = {leverPointer(i_Scene, *tutorial.m_TutorialStart, 1.0f),
                                      leverPointer(i_Scene, *tutorial.m_TutorialLanding, -1.0f)};
    o_Hud.Tutorial = tutorial;
}

} // namespace

HUDManager& buildHud(engine::Scene& i_Scene) {
    engine::UiSystem::of(i_Scene);
    GameObject& root = prefab::node(i_Scene, "HUD", nullptr);
    // Built inactive, so that in a running scene the manager wakes with its tree complete and its
    // references taken.
    root.setActive(false);
    root.addComponent<engine::Canvas>().setSortingOrder(k_HudSortingOrder);
    root.addComponent<engine::CanvasScaler>();
    root.addComponent<engine::CanvasGroup>();
    HUDManager& hud = root.addComponent<HUDManager>();
    buildInput(i_Scene, root);
    buildJoystick(i_Scene, root);
    buildTopBar(i_Scene, root, hud);
    buildProgressBar(i_Scene, root);
    buildChassisView(i_Scene, root, hud);
    buildFuelPanel(i_Scene, root, hud);
    buildMeterPanel(i_Scene, root, hud);
    buildThrottleMarker(i_Scene, root, hud);
    buildTutorial(i_Scene, root, hud);
    buildCoinSenders(i_Scene, root, hud);
    hud.SetRefs();
    root.setActive(true);
    return hud;
}

void showChassisPicture(HUDManager& i_Hud, std::shared_ptr<engine::Texture> i_Picture) {
    if (!i_Hud.m_ChassisView) return;
    GameObject* picture = i_Hud.m_ChassisView->findDeep("Picture");
    engine::RawImage* raw = picture ? picture->getComponent<engine::RawImage>() : nullptr;
    if (!raw) return;
    raw->setTexture(std::move(i_Picture));
    raw->setColor(palette::White);
}

void buildIphoneXDiagram(engine::Scene& i_Scene) {
    GameObject& root = i_Scene.createObject("IphoneXDiagram");
    GameObject& canvasObject = prefab::node(i_Scene, "Canvas", &root);
    engine::Canvas& canvas = canvasObject.addComponent<engine::Canvas>();
    canvas.setSortingOrder(k_IphoneXDiagramSortingOrder);
    canvasObject.addComponent<engine::CanvasScaler>();
    constexpr Color outline{0.0f, 0.0f, 0.0f, 0.55f};
    // The notch at the top and the home indicator at the bottom.
    GameObject& notch = node(i_Scene, "Notch", canvasObject, k_Top, Vec2(0.0f, 30.0f), Vec2(560.0f, 120.0f));
    prefab::roundedImage(notch, Vec2(560.0f, 120.0f), 60.0f, outline);
    GameObject& home =
        node(i_Scene, "Home Indicator", canvasObject, k_Bottom, Vec2(0.0f, 24.0f), Vec2(420.0f, 16.0f));
    prefab::roundedImage(home, Vec2(420.0f, 16.0f), 8.0f, outline);
    canvas.setEnabled(false);
    root.addComponent<IphoneXDiagram>();
}

} // namespace glidepath
