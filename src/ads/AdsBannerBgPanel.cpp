/*
 * Keeps a background image in step with the banner. The awake method hooks the global shown and
 * hidden events; showing re-reads the dpi and screen height and resizes the image, hiding switches
 * it off. Each frame the main camera's pixel size is compared with the last one seen, and a change
 * under a visible banner replays the shown handler. Both handlers raise the static listener event
 * last, when the panel's own state is already up to date.
 */
#include "ads/AdsBannerBgPanel.h"

#include <cmath>

#include "ads/AdsManagerBase.h"
#include "analytics/RemoteSettingsManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/services/DisplayMetrics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace QuarrixSDKSlim {

namespace {

constexpr float k_BaselineDpi = 160.0f;
constexpr float k_TallScreenDp = 720.0f;
constexpr float k_MediumScreenDp = 400.0f;
constexpr float k_TallBannerDp = 90.0f;
constexpr float k_MediumBannerDp = 50.0f;
constexpr float k_SmallBannerDp = 32.0f;

} // namespace

AdsBannerBgPanel::StateUpdatedListener& AdsBannerBgPanel::StateUpdatedListeners() {
    static StateUpdatedListener event;
    // The comma expression subscribes and then yields true, so the one-time initialisation of this
    // static adds the handler exactly once.
    static const bool seeded = (event.subscribe([](AdsBannerBgPanel&) {}), true);
    (void)seeded;
    return event;
}

// At 320 dpi the scale is 2 and the limits are 1440 and 800 pixels. A screen 1920 high gets 90
// units, 180 pixels; one of exactly 1440 gets 50 units, 100 pixels, because both comparisons are
// strict.
int AdsBannerBgPanel::BannerHeightInPixels(float i_Dpi, float i_ScreenHeight) {
    const float scale = i_Dpi / k_BaselineDpi;
    float units = k_SmallBannerDp;
    if (i_ScreenHeight > k_TallScreenDp * scale)
        units = k_TallBannerDp;
    else if (i_ScreenHeight > k_MediumScreenDp * scale)
        units = k_MediumBannerDp;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return static_cast<int>(std::nearbyint(scale * units));
}

void AdsBannerBgPanel::awake() {
    if (!BannerBgPanelImage) BannerBgPanelImage = gameObject().getComponentInChildren<engine::UiImage>(true);
    if (engine::UiImage* image = BannerBgPanelImage.get()) {
        m_RectTransform = engine::RectTransform::of(image->gameObject());
        image->setEnabled(false);
    }
    m_AdsCanvas = gameObject().getComponentInParent<engine::Canvas>();
    AdsManagerBase::BannerEventsGlobal.ShownEvent.subscribe(this, &AdsBannerBgPanel::OnBannerShown);
    AdsManagerBase::BannerEventsGlobal.HiddenEvent.subscribe(this, &AdsBannerBgPanel::OnBannerHidden);
}

void AdsBannerBgPanel::OnBannerShown(const std::string&) {
    m_IsBannerShown = true;
    m_DPI = engine::DisplayMetrics::dpi();
    m_ScreenHeight = static_cast<float>(engine::Screen::height());
    if (engine::UiImage* image = BannerBgPanelImage.get()) image->setEnabled(true);
    if (engine::RectTransform* rect = m_RectTransform.get()) {
        const engine::Vec2 size = rect->sizeDelta();
        // Only the height follows the banner; the width stays as laid out.
        rect->setSizeDelta({size.x, static_cast<float>(BannerHeightInPixels(m_DPI, m_ScreenHeight))});
    }
    StateUpdatedListeners().raise(*this);
}

void AdsBannerBgPanel::OnBannerHidden(const std::string&) {
    m_IsBannerShown = false;
    if (engine::UiImage* image = BannerBgPanelImage.get()) image->setEnabled(false);
    StateUpdatedListeners().raise(*this);
}

// The frame that looks for the camera does nothing else, so sizes are first compared on a later
// update.
void AdsBannerBgPanel::update() {
    engine::Camera* camera = m_MainCamera.get();
    if (!camera) {
        m_MainCamera = engine::Camera::main(scene());
        return;
    }
    // Follows a resolution or orientation change.
    if (camera->pixelWidth() == m_OldWidth && camera->pixelHeight() == m_Oldheight) return;
    m_OldWidth = camera->pixelWidth();
    m_Oldheight = camera->pixelHeight();
    // A hidden banner needs no resize here, since OnBannerShown measures the screen afresh.
    if (m_IsBannerShown) OnBannerShown(k_NoPlacement);
}

void AdsBannerBgPanel::onDestroy() {
    AdsManagerBase::BannerEventsGlobal.ShownEvent.unsubscribe(this, &AdsBannerBgPanel::OnBannerShown);
    AdsManagerBase::BannerEventsGlobal.HiddenEvent.unsubscribe(this, &AdsBannerBgPanel::OnBannerHidden);
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated().unsubscribe(
        this, &AdsBannerBgPanel::onRemoteSettingsUpdated);
}

} // namespace QuarrixSDKSlim
