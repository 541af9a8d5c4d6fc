/*
 * Builds a tree of hidden panels once, then keeps it current from update. build has to run first:
 * the open and refresh methods return early while the references it fills are null. A full-screen
 * ad is pushed in through openFullScreen, while the banner's state and the debugger's text are
 * pulled from the network on update. Control goes back to the network through closeFullScreenAd,
 * from the close button, and countdownReachedZero, when the time runs out.
 */
#include "engine/services/AdNetworkView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/DisplayMetrics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

constexpr Color kOverlay{0.02f, 0.02f, 0.05f, 0.92f};
constexpr Color kInk{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kMuted{0.72f, 0.75f, 0.82f, 1.0f};
constexpr Color kCloseFill{0.95f, 0.36f, 0.38f, 1.0f};
constexpr Color kBannerInk{0.25f, 0.27f, 0.33f, 1.0f};
// The density at which one density-independent unit is one pixel; at 320 dpi a unit is two pixels.
constexpr float kDefaultDp = 160.0f;

GameObject& uiNode(Scene& scene, const std::string& name, GameObject& parent) {
    GameObject& object = scene.createObject(name, &parent);
    RectTransform::of(object);
    return object;
}

// The anchor is also the pivot, so position is the offset between the same point of parent and
// child. With anchor (1, 1) and position (-40, -40), the child's corner sits 40 units inside the
// parent's matching corner.
void place(GameObject& object, Vec2 anchor, Vec2 position, Vec2 size) {
    RectTransform& rect = RectTransform::of(object);
    rect.setAnchorsAndPivot(anchor);
    rect.setAnchoredPosition(position);
    rect.setSizeDelta(size);
}

Text& label(GameObject& object, const std::string& text, float size, Color color, bool bold) {
    Text& label = object.addComponent<Text>();
    label.setText(text);
    label.setFontSize(size);
    label.setColor(color);
    label.setAlignment(TextAnchor::MiddleCenter);
    // Labels let the pointer through; otherwise the cross, stretched over the whole close button,
    // could take the tap meant for the button.
    label.setRaycastTarget(false);
    if (bold) label.setFont(UiFont::defaultBold(), UiFont::defaultBold());
    return label;
}

Button& closeButton(Scene& scene, GameObject& parent, const std::string& name) {
    GameObject& object = uiNode(scene, name, parent);
    place(object, {1.0f, 1.0f}, {-40.0f, -40.0f}, {140.0f, 140.0f});
    UiImage& image = object.addComponent<UiImage>();
    image.setColor(kCloseFill);
    Button& button = object.addComponent<Button>();
    button.setTargetGraphic(&image);
    GameObject& cross = uiNode(scene, "Label", object);
    RectTransform::of(cross).stretch();
    label(cross, "X", 72.0f, kInk, true);
    return button;
}

// A full-screen layer that takes the pointer wherever it lands.
GameObject& blockingLayer(Scene& scene, const std::string& name, GameObject& parent) {
    GameObject& layer = uiNode(scene, name, parent);
    RectTransform::of(layer).stretch();
    UiImage& dim = layer.addComponent<UiImage>();
    dim.setColor(kOverlay);
    dim.setRaycastTarget(true);
    return layer;
}

// Gives the origin when the button does not exist, so a caller cannot tell that case from a real
// position. A rect at (900, 40) sized 140 by 140 gives (970, 110).
Vec2 centreOf(const Ref<Button>& button) {
    if (!button) return Vec2(0.0f);
    const Rect r = RectTransform::of(button->gameObject()).windowRect();
    return r.position + r.size * 0.5f;
}

} // namespace

// Meant to run once per view, since each call adds another canvas and set of panels. Creation
// order is drawing order, so the debugger, made last, also covers a running ad.
void AdNetworkView::build() {
    Scene& s = scene();
    UiSystem::of(s);
    GameObject& root = gameObject();
    RectTransform::of(root);
    Canvas& canvas = root.addComponent<Canvas>();
    canvas.setSortingOrder(kSortingOrder);
    root.addComponent<CanvasScaler>();

    // The banner first, so the full-screen layers cover it.
    GameObject& banner = uiNode(s, "Banner", root);
    m_banner = banner;
    m_bannerImage = banner.addComponent<UiImage>();
    GameObject& bannerLabel = uiNode(s, "Label", banner);
    RectTransform::of(bannerLabel).stretch();
    m_bannerText = label(bannerLabel, "", 30.0f, kBannerInk, false);
    banner.setActive(false);

    GameObject& full = blockingLayer(s, "FullScreenAd", root);
    m_fullScreen = full;
    GameObject& kind = uiNode(s, "Kind", full);
    place(kind, {0.5f, 0.5f}, {0.0f, 260.0f}, {960.0f, 120.0f});
    m_kind = label(kind, "", 84.0f, kInk, true);
    GameObject& placement = uiNode(s, "Placement", full);
    place(placement, {0.5f, 0.5f}, {0.0f, 140.0f}, {960.0f, 80.0f});
    m_placement = label(placement, "", 44.0f, kMuted, false);
    GameObject& countdown = uiNode(s, "Countdown", full);
    place(countdown, {0.5f, 0.5f}, {0.0f, -80.0f}, {400.0f, 240.0f});
    m_countdown = label(countdown, "", 200.0f, kInk, true);
    m_close = closeButton(s, full, "Close");
    // Goes through the network instead of calling closeFullScreen here, so the network takes part
    // in the close. The debugger's button below needs only the local call.
    m_close->onClick.subscribe(*this, [] { AdNetwork::instance().closeFullScreenAd(); });
    full.setActive(false);

    GameObject& debugger = blockingLayer(s, "MediationDebugger", root);
    m_debugger = debugger;
    GameObject& text = uiNode(s, "State", debugger);
    RectTransform::of(text).stretch({60.0f, 60.0f}, {60.0f, 220.0f});
    m_debuggerText = label(text, "", 40.0f, kInk, false);
    m_debuggerText->setAlignment(TextAnchor::UpperLeft);
    m_debuggerText->setWrap(true);
    m_debuggerClose = closeButton(s, debugger, "Close");
    m_debuggerClose->onClick.subscribe(*this, [this] { closeDebugger(); });
    debugger.setActive(false);
}

// Restarts the countdown from the full time, even if an ad is already open. A negative time counts
// as 0, which makes the next update report the end at once. Part seconds round up, so 4.2 first
// shows 5.
void AdNetworkView::openFullScreen(const std::string& kind, const std::string& placement, double seconds) {
    if (!m_fullScreen) return;
    m_kind->setText(kind);
    m_placement->setText(placement);
    m_seconds = std::max(0.0, seconds);
    m_openedAt = Time::realtimeAsDouble();
    m_secondsLeft = m_seconds;
    m_countdownDone = false;
    m_countdown->setText(std::to_string(static_cast<int>(std::ceil(m_secondsLeft))));
    m_fullScreen->setActive(true);
}

void AdNetworkView::closeFullScreen() {
    // Stops update from reporting a countdown that was cut short; m_secondsLeft keeps its last
    // value.
    m_countdownDone = true;
    if (m_fullScreen) m_fullScreen->setActive(false);
}

bool AdNetworkView::isFullScreenOpen() const {
    return m_fullScreen && m_fullScreen->activeSelf();
}

void AdNetworkView::openDebugger() {
    if (!m_debugger) return;
    // Filled before the panel appears, so it does not open with old text; update then refreshes it
    // while it stays open.
    m_debuggerText->setText(AdNetwork::instance().describe());
    m_debugger->setActive(true);
}

void AdNetworkView::closeDebugger() {
    if (m_debugger) m_debugger->setActive(false);
}

bool AdNetworkView::isDebuggerOpen() const {
    return m_debugger && m_debugger->activeSelf();
}

Vec2 AdNetworkView::closeButtonWindowPosition() const {
    return centreOf(m_close);
}

Vec2 AdNetworkView::debuggerCloseButtonWindowPosition() const {
    return centreOf(m_debuggerClose);
}

bool AdNetworkView::isBannerDrawn() const {
    return m_banner && m_banner->activeSelf();
}

void AdNetworkView::update() {
    refreshBanner();
    if (isDebuggerOpen()) m_debuggerText->setText(AdNetwork::instance().describe());
    if (m_countdownDone || !isFullScreenOpen()) return;
    // Real time: the ad runs on while the game's time stands still.
    m_secondsLeft = std::max(0.0, m_seconds - (Time::realtimeAsDouble() - m_openedAt));
    // The small offset keeps rounding dust from showing a second too many: 3.0000000001 shows 3,
    // not 4. The end test below uses the same tolerance, so the label reads 0 when the end is
    // reported.
    m_countdown->setText(std::to_string(static_cast<int>(std::ceil(m_secondsLeft - 1e-9))));
    if (m_secondsLeft <= 1e-9) {
        // Set before the call so the end is reported once per opening, and so that an
        // openFullScreen made during the call is not undone afterwards.
        m_countdownDone = true;
        AdNetwork::instance().countdownReachedZero();
    }
}

// Runs on every update, so a changed colour, placement, screen size or density shows without a
// separate signal. The state is taken once, and all decisions below use that one copy.
void AdNetworkView::refreshBanner() {
    if (!m_banner) return;
    const AdNetwork::BannerState state = AdNetwork::instance().bannerState();
    if (state.drawn != m_banner->activeSelf()) m_banner->setActive(state.drawn);
    if (!state.drawn) return;
    const Canvas* canvas = gameObject().getComponent<Canvas>();
    // Sizes are worked out in pixels and divided by this to get canvas units; the lower limit
    // prevents a division by zero.
    const float scale = canvas ? std::max(1e-3f, canvas->scaleFactor()) : 1.0f;
    const float pixelsPerDp = DisplayMetrics::dpi() / kDefaultDp;
    const float screenDp = static_cast<float>(Screen::height()) / pixelsPerDp;
    // Sized like an adaptive banner: a leaderboard on tall screens, a phone banner otherwise.
    const bool leaderboard = screenDp > kTallScreenDp;
    // Both limits are strict: exactly 720 units of height gets the 50-unit banner, and exactly 400
    // gets the 32-unit one.
    const float heightDp = leaderboard                  ? kLeaderboardHeightDp
                           : screenDp > kMediumScreenDp ? kBannerHeightDp
                                                        : kSmallBannerHeightDp;
    // At 320 dpi on a 1080 by 1920 screen the height is 960 units, so the leaderboard applies: 728
    // units would be 1456 pixels, cut to 1080. With a canvas scale of 2 the strip becomes 540 by
    // 90 canvas units.
    const float widthPx = std::min((leaderboard ? kLeaderboardWidthDp : kBannerWidthDp) * pixelsPerDp,
                                   static_cast<float>(Screen::width()));
    place(*m_banner, {0.5f, 0.0f}, {0.0f, 0.0f}, {widthPx / scale, heightDp * pixelsPerDp / scale});
    m_bannerImage->setColor(state.background);
    m_bannerText->setText("Banner  " + state.placement);
}

} // namespace engine
