/*
 * Lays out one canvas of widgets and wires up the few that react. Small helpers build on each
 * other: place makes a sized child, panel and label put an image or a text on it, and button
 * combines both. The add functions call them with fixed coordinates, from the title at the top
 * down to the fading card. A single ClickCounter on the canvas is shared by both buttons, and the
 * callbacks hold checked Refs to what they change, because they run long after the functions that
 * made them have returned.
 */
#include "app/demo/UiDemo.h"

#include <cstdio>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace glidepath {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

const Color kInk(0.13f, 0.16f, 0.24f, 1.0f);
const Color kPanel(1.0f, 1.0f, 1.0f, 0.92f);
const Color kAccent(1.0f, 0.62f, 0.16f, 1.0f);
const Color kTeal(0.16f, 0.7f, 0.68f, 1.0f);

// Everything is placed in 1080x1920 reference units from the canvas centre, y up.
GameObject& place(engine::Scene& scene, GameObject& parent, const std::string& name, Vec2 centre, Vec2 size) {
    // The centre is an offset within the parent, so only direct children of the canvas use canvas
    // coordinates; a button's label sits at {0, 0} of its button.
    GameObject& go = scene.createObject(name, &parent);
    RectTransform& rt = RectTransform::of(go);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(centre);
    return go;
}

// Rich text is switched on for each label, so angle brackets in the text are read as markup. The
// colour starts as ink; callers on a dark or coloured background change it through the returned
// reference.
engine::Text& label(engine::Scene& scene, GameObject& parent, const std::string& text, Vec2 centre, Vec2 size,
                    float fontSize, engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
    engine::Text& t = place(scene, parent, "Text", centre, size).addComponent<engine::Text>();
    t.setText(text);
    t.setFontSize(fontSize);
    t.setAlignment(anchor);
    t.setRichText(true);
    t.setColor(kInk);
    return t;
}

// The image is returned rather than its object, so callers can go on to set a fill or an icon.
engine::UiImage& panel(engine::Scene& scene, GameObject& parent, const std::string& name, Vec2 centre, Vec2 size,
                       Color colour) {
    engine::UiImage& image = place(scene, parent, name, centre, size).addComponent<engine::UiImage>();
    image.setColor(colour);
    return image;
}

void addTexts(engine::Scene& scene, GameObject& root) {
    label(scene, root, "<b>Glidepath</b> <color=#FF9E29>UI</color>", {0, 820}, {1000, 140}, 110);
    label(scene, root, "Every widget of the interface, <b>live</b>", {0, 720}, {1000, 70}, 52);
    label(scene, root,
          "Small print wraps inside its box. <size=34><color=#29B3AD>Rich text</color></size> mixes "
          "colours, <b>bold</b> and sizes in one label.",
          {0, 610}, {900, 120}, 30, engine::TextAnchor::UpperCenter)
        .setWrap(true);
}

// Each gauge is two images on the same rectangle: a pale back, then the coloured fill over it, so
// the part that isn't filled shows the back.
void addFills(engine::Scene& scene, GameObject& root) {
    const float fills[] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        // Centres fall at x = -360, -120, 120 and 360, evenly about the middle.
        Vec2 centre(-360.0f + 240.0f * float(i), 400.0f);
        panel(scene, root, "Dial Back", centre, {180, 180}, Color(0.85f, 0.88f, 0.93f, 1.0f));
        engine::UiImage& dial = panel(scene, root, "Dial", centre, {180, 180}, kTeal);
        dial.setType(engine::UiImage::Type::Filled);
        dial.setFillMethod(engine::UiImage::FillMethod::Radial360);
        dial.setFillOrigin(engine::UiImage::FillOrigin::Top);
        dial.setFillAmount(fills[i]);
        // The cast cuts off decimals, which is harmless for these four fractions because binary
        // floats hold them exactly. A fraction that isn't exact may come out one percent low.
        label(scene, root, std::to_string(int(fills[i] * 100)) + "%", centre + Vec2(0, -125), {200, 50}, 34);
    }
    panel(scene, root, "Fuel Back", {0, 210}, {840, 56}, Color(0.85f, 0.88f, 0.93f, 1.0f));
    engine::UiImage& fuel = panel(scene, root, "Fuel", {0, 210}, {840, 56}, kAccent);
    fuel.setType(engine::UiImage::Type::Filled);
    fuel.setFillMethod(engine::UiImage::FillMethod::Horizontal);
    // Fills 0.6 * 840 = 504 units of the bar's width.
    fuel.setFillAmount(0.6f);
}

void addIcons(engine::Scene& scene, GameObject& root) {
    const engine::Icon icons[] = {engine::Icon::Coin,        engine::Icon::Star,    engine::Icon::FuelDrop,
                                  engine::Icon::Arrow,       engine::Icon::HandPointer, engine::Icon::Gear,
                                  engine::Icon::Speaker,     engine::Icon::Note,    engine::Icon::Vibration,
                                  engine::Icon::Close,       engine::Icon::Play,    engine::Icon::Lock};
    // The count must equal the length of the array above.
    for (int i = 0; i < 12; ++i) {
        // Six to a row: the remainder picks the column and the whole-number division the row, so
        // it has to happen before the cast to float. For i = 7 that is column 1 of row 1, at
        // (-270, -100).
        Vec2 centre(-450.0f + 180.0f * float(i % 6), 60.0f - 160.0f * float(i / 6));
        panel(scene, root, "Icon Tile", centre, {140, 140}, kPanel);
        engine::UiImage& icon = panel(scene, root, "Icon", centre, {110, 110}, Color(1.0f));
        icon.setIcon(icons[i], 128);
    }
}

// Plays the click sound and counts clicks on its label.
struct ClickCounter : engine::Behaviour {
    engine::Ref<engine::Text> counter;
    engine::Ref<engine::AudioSource> sound;
    engine::AudioClipPtr clickClip = engine::ClipSynth::click();
    int clicks = 0;
    // Kept apart from clicked so that the fade button can sound without raising the count.
    void playClick() {
        if (sound) sound->playOneShot(clickClip, 1.0f);
    }
    // Counts and plays even when no label is set; only the text update is skipped.
    void clicked() {
        ++clicks;
        if (counter) counter->setText("Clicked " + std::to_string(clicks) + (clicks == 1 ? " time" : " times"));
        playClick();
    }
};

// The image and the button share one object, and the image is also the graphic the button acts on.
// The label is a child of the same size, so it moves with the button.
engine::Button& button(engine::Scene& scene, GameObject& root, const std::string& text, Vec2 centre, Color colour) {
    engine::UiImage& back = panel(scene, root, text + " Button", centre, {420, 130}, colour);
    engine::Button& b = back.gameObject().addComponent<engine::Button>();
    b.setTargetGraphic(&back);
    engine::Text& t = label(scene, back.gameObject(), "<b>" + text + "</b>", {0, 0}, {420, 130}, 48);
    t.setColor(Color(1.0f));
    // The text covers the whole button, so it is taken out of hit testing and the pointer reaches
    // the image behind it.
    t.setRaycastTarget(false);
    return b;
}

void addControls(engine::Scene& scene, GameObject& root, ClickCounter& clicks) {
    // Slider: a track, its fill and a handle.
    GameObject& track = place(scene, root, "Slider", {0, -330}, {760, 40});
    track.addComponent<engine::UiImage>().setColor(Color(0.85f, 0.88f, 0.93f, 1.0f));
    GameObject& fill = place(scene, track, "Fill", {0, 0}, {0, 0}); // the slider sets its anchors
    fill.addComponent<engine::UiImage>().setColor(kTeal);
    GameObject& handle = place(scene, track, "Handle", {0, 0}, {80, 80});
    handle.addComponent<engine::UiImage>().setIcon(engine::Icon::Star, 96);
    engine::Slider& slider = track.addComponent<engine::Slider>();
    slider.setFillRect(&RectTransform::of(fill));
    slider.setHandleRect(&RectTransform::of(handle));
    // Set before the subscription below, so the callback doesn't run for it. The label's first
    // text, "Slider 0.40", is therefore written by hand and must be kept in step with this value.
    slider.setValue(0.4f);
    engine::Text& value = label(scene, root, "Slider 0.40", {0, -400}, {600, 60}, 36);
    // The Ref is captured by value because the local reference is gone once this function returns;
    // the check covers a label that has been destroyed since.
    slider.onValueChanged.subscribe([v = engine::Ref<engine::Text>(value)](float x) {
        char text[32];
        std::snprintf(text, sizeof text, "Slider %.2f", x);
        if (v) v->setText(text);
    });

    engine::Button& play = button(scene, root, "Click me", {-240, -540}, kAccent);
    engine::Button& fade = button(scene, root, "Fade panel", {240, -540}, kTeal);
    // Until this line the counter has no label; buildUiDemo has set only its sound.
    clicks.counter = engine::Ref<engine::Text>(label(scene, root, "Clicked 0 times", {-240, -650}, {420, 60}, 34));
    play.onClick.subscribe([c = engine::Ref<ClickCounter>(clicks)] {
        if (c) c->clicked();
    });

    // The faded panel: its opacity group fades everything inside it.
    GameObject& card = place(scene, root, "Fading Card", {0, -800}, {900, 160});
    card.addComponent<engine::UiImage>().setColor(kInk);
    engine::CanvasGroup& group = card.addComponent<engine::CanvasGroup>();
    engine::Text& cardText = label(scene, card, "An opacity group fades all of this", {0, 0}, {860, 140}, 40);
    cardText.setColor(Color(1.0f));
    fade.onClick.subscribe([c = engine::Ref<ClickCounter>(clicks), g = engine::Ref<engine::CanvasGroup>(group)] {
        if (c) c->playClick();
        // Checked after the sound, so the click is heard even if the card no longer exists.
        if (!g) return;
        // Goes by the current opacity, not by a stored on/off state. A click at 0.7 fades to 0.15
        // and one at 0.4 goes back to 1. The low end isn't 0, so the card stays faintly visible.
        float target = g->alpha() > 0.5f ? 0.15f : 1.0f;
        // The tween reads and writes the opacity through these two functions over 0.4 seconds.
        // Both test the Ref, since the group can disappear while the fade is running.
        engine::tween::to([g] { return g ? g->alpha() : 0.0f; },
                          [g](const float& a) {
                              if (g) g->setAlpha(a);
                          },
                          target, 0.4f)
            .setTarget(*g);
    });
}

} // namespace

void buildUiDemo(engine::Scene& scene) {
    // Put in place before any widget is built; the fade button's tween relies on the service.
    // Neither return value is needed here.
    scene.serviceOrAdd<engine::TweenService>();
    engine::UiSystem::of(scene);

    GameObject& cameraObject = scene.createObject("Main Camera");
    cameraObject.setTag(engine::Camera::kMainCameraTag);
    cameraObject.addComponent<engine::Camera>().backgroundColour = Color(0.93f, 0.95f, 0.98f, 1.0f);

    GameObject& root = scene.createObject("Canvas");
    root.addComponent<engine::Canvas>();
    root.addComponent<engine::CanvasScaler>();

    // Sits on the canvas object together with the one audio source that both buttons play through.
    ClickCounter& clicks = root.addComponent<ClickCounter>();
    clicks.sound = engine::Ref<engine::AudioSource>(root.addComponent<engine::AudioSource>());

    addTexts(scene, root);
    addFills(scene, root);
    addIcons(scene, root);
    addControls(scene, root, clicks);
}

} // namespace glidepath
