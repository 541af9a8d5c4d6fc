/*
 * Checks the strip behind an ad banner: its height in pixels for a given screen, when it shows and
 * hides, and the banner's height in canvas units. The fixture builds a small scene with a camera,
 * a canvas, the panel with its image, and the helper, on a 1080 x 1920 screen at 480 dpi. The
 * tests raise the process-wide banner events, then read the image or ask the helper. Screen size,
 * dpi override and listener list outlive a test, so TearDown resets them.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsBannerBgPanel.h"
#include "ads/AdsManagerBase.h"
#include "ads/BannerHelpManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/services/DisplayMetrics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace {

using QuarrixSDKSlim::AdsBannerBgPanel;
using QuarrixSDKSlim::AdsManagerBase;
using QuarrixSDKSlim::BannerHelpManager;

// The scale is dpi / 160, and the height divided by it picks the banner: 32 units up to 400, 50 up
// to 720, 90 above. At 200 dpi, 1000 pixels are 800 units, which gives 90 units or 112.5 pixels.
TEST(BannerHeightTest, FollowsTheScreensHeightInDensityIndependentUnits) {
    struct Case {
        float dpi;
        float height;
        int pixels;
    };
    // At 160 dpi pixels and units are the same, so those rows sit on the limits: 400 still gives
    // 32, 401 already gives 50, and 720 still does.
    const Case cases[] = {
        {480.0f, 1920.0f, 150}, // scale 3: 1920 <= 2160 and > 1200: 50 units
        {320.0f, 2048.0f, 180}, // scale 2: 2048 > 1440: 90 units
        {160.0f, 960.0f, 90},   {160.0f, 720.0f, 50},   {160.0f, 401.0f, 50},
        {160.0f, 400.0f, 32},   {200.0f, 1000.0f, 112}, // 1.25 x 90 = 112.5: a half goes to the even
                                                        // neighbour
        {200.0f, 800.0f, 62},                           // 62.5
        {280.0f, 1000.0f, 88},                          // 1.75 x 50 = 87.5
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdsBannerBgPanel::BannerHeightInPixels(c.dpi, c.height), c.pixels)
            << c.dpi << " dpi, " << c.height;
}

class BannerPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::reset();
        engine::Screen::setSize(1080, 1920);
        engine::DisplayMetrics::setDpiOverride(480.0f);
        engine::GameObject& camera = scene.createObject("Main Camera");
        camera.setTag(engine::Camera::kMainCameraTag);
        camera.addComponent<engine::Camera>();
        engine::GameObject& canvasObject = scene.createObject("AdsCanvas");
        canvas = &canvasObject.addComponent<engine::Canvas>();
        // At a scale factor of 1 a canvas unit is one pixel, so 150 pixels read as 150.
        canvasObject.addComponent<engine::CanvasScaler>().setScaleMode(
            engine::CanvasScaler::ScaleMode::ConstantPixelSize);
        engine::GameObject& panelObject = scene.createObject("AdsBannerBgPanel", &canvasObject);
        engine::GameObject& image = scene.createObject("BannerBg", &panelObject);
        // The height of 10 matches no expected result, so a change by the panel is visible.
        engine::RectTransform::of(image).setSizeDelta({1080.0f, 10.0f});
        bg = &image.addComponent<engine::UiImage>();
        panel = &panelObject.addComponent<AdsBannerBgPanel>();
        helper = &scene.createObject("BannerHelpManager").addComponent<BannerHelpManager>();
        scene.start();
        // Subscribed after the start, so updates counts only what the test itself causes.
        token = AdsBannerBgPanel::StateUpdatedListeners().subscribe([this](AdsBannerBgPanel&) { ++updates; });
    }
    void TearDown() override {
        // The list is static and the lambda holds this, so it must be gone before the fixture is.
        AdsBannerBgPanel::StateUpdatedListeners().unsubscribe(token);
        engine::DisplayMetrics::setDpiOverride(std::nullopt);
        engine::Screen::setSize(540, 960);
    }
    float height() const { return engine::RectTransform::of(bg->gameObject()).sizeDelta().y; }

    engine::Scene scene;
    // The scene owns the objects behind these pointers.
    engine::Canvas* canvas = nullptr;
    engine::UiImage* bg = nullptr;
    AdsBannerBgPanel* panel = nullptr;
    BannerHelpManager* helper = nullptr;
    std::uint64_t token = 0;
    int updates = 0;
};

TEST_F(BannerPanelTest, TheBackgroundShowsWithTheBannerAtItsHeightAndHidesWithIt) {
    EXPECT_FALSE(bg->enabled()) << "hidden when created";
    AdsManagerBase::BannerEventsGlobal.OnShown();
    EXPECT_TRUE(bg->enabled());
    EXPECT_FLOAT_EQ(height(), 150.0f) << "1080 x 1920 at 480 dpi";
    EXPECT_FLOAT_EQ(engine::RectTransform::of(bg->gameObject()).sizeDelta().x, 1080.0f) << "width unchanged";
    AdsManagerBase::BannerEventsGlobal.OnHidden();
    EXPECT_FALSE(bg->enabled());
    EXPECT_FALSE(panel->IsBannerShown());
    EXPECT_EQ(updates, 2);
}

TEST_F(BannerPanelTest, ItFollowsAChangeOfTheScreensSize) {
    scene.frame(1.0 / 60.0); // finds the camera
    scene.frame(1.0 / 60.0); // notes its size
    AdsManagerBase::BannerEventsGlobal.OnShown();
    engine::Screen::setSize(1536, 2048);
    // Both changes precede the one frame: at scale 2, 2048 pixels are 1024 units, so 90 units or
    // 180 pixels.
    engine::DisplayMetrics::setDpiOverride(320.0f);
    scene.frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(height(), 180.0f);
    AdsManagerBase::BannerEventsGlobal.OnHidden();
    engine::Screen::setSize(1080, 1920);
    scene.frame(1.0 / 60.0);
    EXPECT_FALSE(bg->enabled()) << "a hidden banner stays hidden through a resize";
}

TEST_F(BannerPanelTest, ADestroyedPanelLeavesTheGlobalBundle) {
    // Compared with an earlier count, as the global list may hold other listeners.
    const std::size_t before = AdsManagerBase::BannerEventsGlobal.ShownEvent.size();
    engine::destroy(panel->gameObject());
    EXPECT_EQ(AdsManagerBase::BannerEventsGlobal.ShownEvent.size(), before - 1);
    AdsManagerBase::BannerEventsGlobal.OnShown(); // reaches nobody freed
}

TEST_F(BannerPanelTest, TheHelperReportsTheHeightInCanvasUnitsWhileABannerShows) {
    engine::RectTransform& canvasRect = canvas->rectTransform();
    EXPECT_EQ(helper->GetBannerSize(canvasRect), 0.0f) << "before the first banner";
    AdsManagerBase::OnBannerShown().raise();
    EXPECT_FLOAT_EQ(helper->GetBannerSize(canvasRect), 150.0f);
    canvas->gameObject().getComponent<engine::CanvasScaler>()->setConstantScaleFactor(0.5f);
    // 150 pixels / 0.5 = 300 canvas units.
    EXPECT_FLOAT_EQ(helper->GetBannerSize(canvasRect), 300.0f);
    canvas->gameObject().getComponent<engine::CanvasScaler>()->setConstantScaleFactor(0.0f);
    EXPECT_EQ(helper->GetBannerSize(canvasRect), 0.0f) << "a canvas scaled to nothing";
    AdsManagerBase::OnBannerHidden().raise();
    // Back to 1, so that the 0 below comes from the hiding and not from the zero scale.
    canvas->gameObject().getComponent<engine::CanvasScaler>()->setConstantScaleFactor(1.0f);
    EXPECT_EQ(helper->GetBannerSize(canvasRect), 0.0f) << "after the banner is hidden";
}

} // namespace
