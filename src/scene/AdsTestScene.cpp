/*
 * Builds the tools for trying out ads inside the game: a background for the banner, two dummy
 * full-screen ads and a panel of test buttons. The banner background has a canvas of its own,
 * while the dummy screens and the button panel share a second one. The way into the panel is a
 * button placed inside the menus' welcome screen, so the menus have to exist before
 * buildAdsTestTools runs. Click handlers reach their targets through Ref handles that they test
 * first.
 */
#include "scene/AdsTestScene.h"

#include <functional>
#include <string>

#include "ads/AdsBannerBgPanel.h"
#include "ads/AdsDebugButtons.h"
#include "ads/AdsScreensDummy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/prefabs/PrefabWidgets.h"

namespace glidepath {

namespace {

using engine::Vec2;
namespace palette = prefab::palette;

// Anchors are fractions of the parent, x from left to right and y from bottom to top, so (0, 1) is
// the top left corner.
constexpr Vec2 k_Centre{0.5f, 0.5f};
constexpr Vec2 k_TopLeft{0.0f, 1.0f};
constexpr Vec2 k_Top{0.5f, 1.0f};
constexpr Vec2 k_Bottom{0.5f, 0.0f};
constexpr Vec2 k_ToolButtonSize{760.0f, 104.0f};
// The distance from one button to the next: 104 of button height and a gap of 18.
constexpr float k_ToolButtonPitch = 122.0f;
constexpr Vec2 k_HiddenEntrySize{150.0f, 150.0f};

// Makes a root canvas whose scaler keeps its default mode. buildBannerPanel sets up its own canvas
// because it needs constant pixel size instead.
engine::GameObject& canvas(engine::Scene& i_Scene, const std::string& i_Name, int i_SortingOrder) {
    engine::GameObject& object = prefab::node(i_Scene, i_Name, nullptr);
    object.addComponent<engine::Canvas>().setSortingOrder(i_SortingOrder);
    object.addComponent<engine::CanvasScaler>();
    return object;
}

// A labelled button; `o_Label` receives its text when asked for.
engine::Button& toolButton(engine::Scene& i_Scene, engine::GameObject& i_Parent, const std::string& i_Name,
                           Vec2 i_Anchor, Vec2 i_Position, Vec2 i_Size, const std::string& i_Text,
                           engine::Color i_Color, engine::Text** o_Label = nullptr) {
    engine::GameObject& object = prefab::node(i_Scene, i_Name, &i_Parent);
    prefab::place(object, i_Anchor, i_Position, i_Size);
    engine::UiImage& image = prefab::roundedImage(object, i_Size, 28.0f, i_Color);
    // The button is hit through its image, so the image has to accept raycasts.
    image.setRaycastTarget(true);
    engine::Button& button = object.addComponent<engine::Button>();
    button.setTargetGraphic(&image);
    engine::GameObject& label = prefab::node(i_Scene, "Label", &object);
    prefab::fill(label);
    engine::Text& text = prefab::label(label, i_Text, 46.0f, palette::White, true);
    // The text still belongs to the label object; the caller only borrows the pointer. Callers
    // that don't need it leave o_Label null.
    if (o_Label) *o_Label = &text;
    return button;
}

// A full-screen placeholder that hides itself when any of its buttons is pressed.
engine::GameObject& dummyScreen(engine::Scene& i_Scene, engine::GameObject& i_Parent,
                                const std::string& i_Name, const std::string& i_Title) {
    // The screen comes back active and without buttons. buildDummyScreens adds them, wires each
    // one to hide the screen, and then switches the screen off.
    engine::GameObject& screen = prefab::node(i_Scene, i_Name, &i_Parent);
    prefab::fill(screen);
    prefab::flatImage(screen, engine::Color(0.05f, 0.06f, 0.12f, 0.96f), true);
    engine::GameObject& title = prefab::node(i_Scene, "Title", &screen);
    prefab::place(title, k_Centre, Vec2(0.0f, 300.0f), Vec2(1000.0f, 200.0f));
    prefab::label(title, i_Title, 80.0f, palette::White, true);
    return screen;
}

// Only hides the screen. What a press means, closed, watched or failed, is left to
// AdsScreensDummy, which is given the same buttons.
void hideOnClick(engine::Button& i_Button, engine::GameObject& i_Screen) {
    engine::Ref<engine::GameObject> screen(i_Screen);
    i_Button.onClick.subscribe(i_Button, [screen] {
        if (screen) screen->setActive(false);
    });
}

void buildBannerPanel(engine::Scene& i_Scene) {
    // Pixel-sized, like the SDK's banner: the panel's height is the banner's in pixels.
    engine::GameObject& object = prefab::node(i_Scene, "AdsCanvas", nullptr);
    object.addComponent<engine::Canvas>().setSortingOrder(k_AdsBannerPanelSortingOrder);
    object.addComponent<engine::CanvasScaler>().setScaleMode(
        engine::CanvasScaler::ScaleMode::ConstantPixelSize);
    engine::GameObject& panel = prefab::node(i_Scene, "AdsBannerBgPanel", &object);
    prefab::fill(panel);
    engine::GameObject& background = prefab::node(i_Scene, "BannerBg", &panel);
    engine::RectTransform& rect = engine::RectTransform::of(background);
    // The anchors span the bottom edge, so the width is the parent's plus a size delta of 0: under
    // a 1080 pixel parent the strip is 1080 wide. Vertically the anchors coincide, so the height
    // is the delta itself, and the strip has no height until one is set. With the pivot at the
    // bottom, a height of 150 would grow upwards from the screen's edge.
    rect.setAnchors(Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f));
    rect.setPivot(k_Bottom);
    rect.setAnchoredPosition(Vec2(0.0f));
    rect.setSizeDelta(Vec2(0.0f, 0.0f));
    prefab::flatImage(background, palette::White, true);
    panel.addComponent<QuarrixSDKSlim::AdsBannerBgPanel>();
}

void buildDummyScreens(engine::Scene& i_Scene, engine::GameObject& i_Canvas) {
    engine::GameObject& root = prefab::node(i_Scene, "AdsScreensDummy", &i_Canvas);
    prefab::fill(root);
    engine::GameObject& interstitial = dummyScreen(i_Scene, root, "InterstitialScreen", "DUMMY INTERSTITIAL");
    engine::Button& close = toolButton(i_Scene, interstitial, "CloseButton", k_Centre, Vec2(0.0f, -200.0f),
                                       k_ToolButtonSize, "CLOSE", palette::Go);
    hideOnClick(close, interstitial);
    engine::GameObject& rewarded = dummyScreen(i_Scene, root, "RewardVideoScreen", "DUMMY REWARDED VIDEO");
    engine::Button& watched = toolButton(i_Scene, rewarded, "CloseButton", k_Centre, Vec2(0.0f, -140.0f),
                                         k_ToolButtonSize, "CLOSE (WATCHED)", palette::Go);
    // Sits 140 below the watched button; at 104 high each, that leaves 36 between them. Both
    // buttons hide the screen and differ only in the field of AdsScreensDummy they are stored in.
    engine::Button& failed = toolButton(i_Scene, rewarded, "FailButton", k_Centre, Vec2(0.0f, -280.0f),
                                        k_ToolButtonSize, "FAIL", palette::Stop);
    hideOnClick(watched, rewarded);
    hideOnClick(failed, rewarded);
    // Hidden one by one, while their parent stays active to carry AdsScreensDummy.
    interstitial.setActive(false);
    rewarded.setActive(false);

    QuarrixSDKSlim::AdsScreensDummy& dummy = root.addComponent<QuarrixSDKSlim::AdsScreensDummy>();
    dummy.InterstitialScreen = interstitial;
    dummy.RewardVideoScreen = rewarded;
    // Both screens have a child named CloseButton, so these references, not the names, tell the
    // two apart.
    dummy.InterstitialScreenCloseButton = close;
    dummy.RewardVideoScreenCloseButton = watched;
    dummy.RewardVideoScreenFailButton = failed;
}

QuarrixSDKSlim::AdsDebugButtons& buildDebugPanel(engine::Scene& i_Scene, engine::GameObject& i_Canvas) {
    using QuarrixSDKSlim::AdsDebugButtons;
    engine::GameObject& panel = prefab::node(i_Scene, "AdsDebugButtons", &i_Canvas);
    prefab::fill(panel);
    prefab::flatImage(panel, palette::Dim, true);
    AdsDebugButtons& debug = panel.addComponent<AdsDebugButtons>();
    // The hidden entry reports its taps to this same component, so these two values set how the
    // opening gesture is counted.
    debug.ClickCounterDefault = k_TestSuiteTapCount;
    debug.AllowedLastClickDeltaTime = k_TestSuiteTapSeconds;
    engine::Ref<AdsDebugButtons> ref(debug);

    engine::Text* dummyLabel = nullptr;
    // One row of the panel. A null action marks the dummy ads toggle, whose handler needs the
    // label of its own button, and that label does not exist until the loop builds it. A second
    // row with a null action would become another such toggle and take over dummyLabel.
    struct Entry {
        const char* name;
        const char* text;
        std::function<void(AdsDebugButtons&)> action;
    };
    const Entry entries[] = {
        {"MediationDebugger", "MEDIATION DEBUGGER", [](AdsDebugButtons& d) { d.ShowMediationDebugPanel(); }},
        {"ForceDummyAds", "DUMMY ADS: {0}", nullptr},
        {"ShowBanner", "SHOW BANNER", [](AdsDebugButtons& d) { d.TestShowBanner(); }},
        {"FailBanner", "FAIL BANNER", [](AdsDebugButtons& d) { d.TestFailBanner(); }},
        {"HideBanner", "HIDE BANNER", [](AdsDebugButtons& d) { d.TestHideBanner(); }},
        {"DestroyBanner", "DESTROY BANNER", [](AdsDebugButtons& d) { d.TestDestroyBanner(); }},
        {"LoadInterstitial", "LOAD INTERSTITIAL", [](AdsDebugButtons& d) { d.TestLoadInterstitial(); }},
        {"ShowInterstitial", "SHOW INTERSTITIAL", [](AdsDebugButtons& d) { d.TestShowInterstitial(); }},
        {"FailInterstitial", "FAIL INTERSTITIAL", [](AdsDebugButtons& d) { d.TestFailInterstitial(); }},
        {"ShowRewardVideo", "SHOW REWARDED VIDEO", [](AdsDebugButtons& d) { d.TestShowRewardVideo(); }},
        {"FailRewardVideo", "FAIL REWARDED VIDEO", [](AdsDebugButtons& d) { d.TestFailShowRewardVideo(); }},
        {"Close", "CLOSE", [](AdsDebugButtons& d) { d.Close(); }},
    };
    // Offsets from the top edge, going down. The twelve rows run from -160 to -160 - 11 * 122 =
    // -1502, so each added row pushes the ones after it 122 lower.
    float y = -160.0f;
    for (const Entry& entry : entries) {
        const bool isToggle = entry.action == nullptr;
        engine::Text* label = nullptr;
        engine::Button& button =
            toolButton(i_Scene, panel, entry.name, k_Top, Vec2(0.0f, y), k_ToolButtonSize, entry.text,
                       isToggle ? palette::AccentInk : palette::Link, &label);
        if (isToggle) {
            dummyLabel = label;
            engine::Ref<engine::Text> text(label);
            button.onClick.subscribe(button, [ref, text] {
                if (ref) ref->ToggleForceDummyAds(text.get());
            });
        } else {
            // The action is copied into the handler because the entries array is gone once this
            // function returns, while the button lives on.
            button.onClick.subscribe(button, [ref, action = entry.action] {
                if (ref) action(*ref);
            });
        }
        y -= k_ToolButtonPitch;
    }
    // Set after the loop, since the label is only known once the toggle's row has been built.
    debug.ForceDummyAds = dummyLabel;
    return debug;
}

// An invisible corner of the welcome screen: a tap there is one tap of the entry gesture.
void buildHiddenEntry(engine::Scene& i_Scene, QuarrixSDKSlim::AdsDebugButtons& i_Debug) {
    // The menus build their screens hidden, and a scene search sees active objects only: look
    // for the welcome screen under the menus' canvas.
    engine::GameObject* menus = i_Scene.find("Menus");
    engine::GameObject* welcome = menus ? menus->findDeep("Screen_Welcome") : nullptr;
    engine::GameObject* group = welcome ? welcome->findDeep("Canvas Group") : nullptr;
    // If the menus, the welcome screen or its group is absent, no entry is made and the other
    // tools are still built; the panel then has no corner to open it from.
    if (!group) return;
    engine::GameObject& entry = prefab::node(i_Scene, "AdsTestSuiteEntry", group);
    prefab::place(entry, k_TopLeft, Vec2(0.0f), k_HiddenEntrySize);
    // The image is fully clear but can't be left out: it gives the button an area to be tapped,
    // 150 by 150 in the corner.
    prefab::flatImage(entry, palette::Clear, true);
    engine::Button& button = entry.addComponent<engine::Button>();
    engine::Ref<QuarrixSDKSlim::AdsDebugButtons> debug(i_Debug);
    button.onClick.subscribe(button, [debug] {
        if (debug) debug->TryOpenTestSuiteClicked();
    });
}

} // namespace

void buildAdsTestTools(engine::Scene& i_Scene) {
    buildBannerPanel(i_Scene);
    engine::GameObject& tools = canvas(i_Scene, "AdsTestCanvas", k_AdsTestToolsSortingOrder);
    buildDummyScreens(i_Scene, tools);
    // Built before the hidden entry, which needs the returned component to send its taps to.
    QuarrixSDKSlim::AdsDebugButtons& debug = buildDebugPanel(i_Scene, tools);
    buildHiddenEntry(i_Scene, debug);
}

} // namespace glidepath
