/*
 * Checks the HUD inside the full game scene, next to the menus and the camera rig, instead of in a
 * small world built around it. The tests reach the HUD through HUDManager::Instance(), so SetUp
 * has to load the scene first. Input goes in as a pointer press at the centre of a named button,
 * frames are stepped by hand, and the outcome is read back from the HUD's own objects. The engine
 * state touched here is static and outlives a test, which is why SetUp and TearDown both reset it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/GameManager.h"
#include "core/config/GameConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "plane/CameraManager.h"
#include "scene/GameScene.h"
#include "scene/HudPrefab.h"
#include "ui/hud/HUDManager.h"

namespace {

using glidepath::HUDManager;

constexpr double k_Frame = 1.0 / 60.0;

// The game scene in the default 540x960 window, with the settings button on the welcome screen.
class HudInGameSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::reset();
        engine::TweenManager::reset();
        engine::Input::reset();
        engine::PlayerPrefs::openInMemory();
        engine::Screen::setSize(540, 960);
        // Set before the scene is loaded, because the settings test taps the button that this
        // option asks for.
        m_Config.Menus.UseScreenSettings = true;
        engine::SceneManager::registerScene("Game", [](engine::Scene& s) {
            glidepath::buildGameScene(s, std::filesystem::path(GLIDEPATH_ASSETS_DIR) / "levels");
        });
        engine::SceneManager::loadScene("Game");
        step(0.5);
    }
    void TearDown() override {
        engine::SceneManager::shutdown();
        engine::TweenManager::reset();
        engine::Input::reset();
        // The notch test leaves the window at 1242x2688, so the default size is put back for
        // whatever runs next in the process.
        engine::Screen::setSize(540, 960);
        engine::Log::setEnabled(true);
    }

    engine::Scene& scene() { return *engine::SceneManager::activeScene(); }
    void step(double i_Seconds) {
        // The small margin keeps rounding in the summed t from adding a frame: 0.3 s gives 18
        // frames and step(k_Frame) exactly one.
        for (double t = 0; t < i_Seconds - 1e-9; t += k_Frame)
            scene().frame(k_Frame);
    }
    // i_Name inside i_Within (other screens have buttons of the same name).
    void tap(const char* i_Name, const char* i_Within = "Menus") {
        engine::GameObject* menus = scene().find("Menus");
        // Going through string_view compares the text; comparing the two pointers would depend on
        // equal literals sharing an address.
        engine::GameObject* within = std::string_view(i_Within) == "Menus" ? menus : menus->findDeep(i_Within);
        // A fatal assertion in a helper returns from the helper only, so the calling test carries
        // on without the tap.
        ASSERT_NE(within, nullptr) << i_Within;
        engine::GameObject* object = within->findDeep(i_Name);
        ASSERT_NE(object, nullptr) << i_Name;
        engine::Vec2 at = engine::RectTransform::of(*object).windowRect().center();
        engine::Input::pointerDown(at);
        engine::Input::pointerUp(at);
        step(k_Frame);
    }
    float hudAlpha() { return HUDManager::Instance().m_CanvasGroup->alpha(); }

    glidepath::GameConfig m_Config;
};

TEST_F(HudInGameSceneTest, TheSettingsScreenFadesTheHudOutAndClosingItFadesItBackIn) {
    EXPECT_FLOAT_EQ(hudAlpha(), 1.0f);
    tap("SettingsButton");
    step(0.3);
    EXPECT_FLOAT_EQ(hudAlpha(), 0.0f);
    tap("CloseButton", "Screen_Settings");
    step(0.3);
    EXPECT_FLOAT_EQ(hudAlpha(), 1.0f);
}

TEST_F(HudInGameSceneTest, TheGameSceneBuildsTheHudUnderTheMenusWithTheRigsGearPicture) {
    HUDManager& hud = HUDManager::Instance();
    EXPECT_EQ(hud.m_LevelText->text(), "LEVEL 1");
    // The HUD draws below the menus.
    EXPECT_LT(hud.m_Canvas->sortingOrder(),
              scene().find("Menus")->getComponent<engine::Canvas>()->sortingOrder());
    EXPECT_NE(hud.Tutorial.get(), nullptr);
    // The chassis view shows what the undercarriage camera draws.
    std::shared_ptr<engine::RenderTexture> picture = glidepath::CameraManager::Instance().ChassisTexture();
    // Without this check, a null on both sides would satisfy the comparison below.
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(hud.m_ChassisView->findDeep("Picture")->getComponent<engine::RawImage>()->texture(), picture);
}

TEST_F(HudInGameSceneTest, TheNotchOutlineShowsOnlyAtTheNotchedPhonesShape) {
    glidepath::buildIphoneXDiagram(scene());
    engine::Canvas* canvas = scene().find("IphoneXDiagram")->getComponentInChildren<engine::Canvas>(true);
    struct Case {
        int width, height;
        bool shown;
    };
    // 1125x2436 and 750x1624 have the same ratio, about 0.46182, while 1242x2688 gives about
    // 0.46205. The match therefore has to be tighter than roughly 0.0002 to tell them apart.
    const std::vector<Case> cases = {
        {1125, 2436, true}, {750, 1624, true}, {540, 960, false}, {1242, 2688, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        engine::Screen::setSize(c.width, c.height);
        step(k_Frame);
        EXPECT_EQ(canvas->enabled(), c.shown);
    }
}

} // namespace
