/*
 * Runs the real game scene with its menus frame by frame and plays on it with pointer presses at
 * window pixels. The fixture clears the engine's process-wide state, builds the scene and waits
 * until the welcome screen is up. A test then taps or calls the managers, steps time forward and
 * reads the outcome from the game state, the menu manager, the stored preferences or the layout
 * rectangles.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/GameManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "scene/GameScene.h"
#include "storage/StorageManager.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/MenuScreenBase.h"
#include "ui/prefabs/MenuPrefabs.h"
#include "ui/screens/Screen_GDPR.h"
#include "ui/screens/Screen_Settings.h"
#include "ui/screens/Screen_Welcome.h"
#include "ui/screens/TapHintAnimation.h"

namespace {

using glidepath::GameManager;
using QuarrixSDKSlim::eGameState;

// A fixed step keeps fades and tweens at the same point in every run, however fast the machine is.
constexpr double k_Frame = 1.0 / 60.0;

// The game scene with the menus added as the game adds them, in the default 540x960 window.
class MenusInGameSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The service stand-ins journal under the data folder: never the developer's own.
        m_DataDir = std::filesystem::temp_directory_path() /
                    ("glidepath-menus-" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that broke off may have left its folder behind, so it is cleared before use as
        // well as after.
        std::filesystem::remove_all(m_DataDir);
        engine::Application::setDataDir(m_DataDir);
        engine::Time::reset();
        engine::TweenManager::reset();
        engine::Input::reset();
        // The store starts empty, which the checks on stored keys below depend on.
        engine::PlayerPrefs::openInMemory();
        engine::Screen::setSize(540, 960);
        engine::SceneManager::registerScene("Game", [](engine::Scene& s) {
            glidepath::buildGameScene(s, std::filesystem::path(GLIDEPATH_ASSETS_DIR) / "levels");
            glidepath::RegisterMenuExecutionOrder();
            // The menus hang under the object found as "Managers", so the game scene has to be
            // built before this lookup.
            glidepath::buildMenus(s, s.find("Managers"));
        });
        engine::SceneManager::loadScene("Game");
        step(0.5); // the welcome screen fades in over the first frames
    }
    void TearDown() override {
        // The scene goes first, so that its objects are gone before the tweens are reset and the
        // data folder is deleted.
        engine::SceneManager::shutdown();
        engine::TweenManager::reset();
        engine::Log::setEnabled(true);
        std::filesystem::remove_all(m_DataDir);
    }

    std::filesystem::path m_DataDir;

    engine::Scene& scene() { return *engine::SceneManager::activeScene(); }
    // Runs whole frames until the time is covered. The small slack absorbs the rounding of
    // repeated additions: step(0.5) is 30 frames and step(k_Frame) exactly one, where a sum just
    // short of the target would otherwise add another frame.
    void step(double i_Seconds) {
        for (double t = 0; t < i_Seconds - 1e-9; t += k_Frame)
            scene().frame(k_Frame);
    }
    // Press and release both arrive before the one frame that handles them. The caller can check
    // the immediate effect afterwards, but fades need further steps.
    void tapAt(engine::Vec2 i_Window) {
        engine::Input::pointerDown(i_Window);
        engine::Input::pointerUp(i_Window);
        step(k_Frame);
    }
    engine::GameObject& welcome() {
        return glidepath::MenuManager::Instance().GetMenuScreen<glidepath::Screen_Welcome>()->gameObject();
    }
    // The window pixel at the middle of the "TAP TO START" hint.
    engine::Vec2 hint() {
        // The lookup result is used unchecked, so the hint must exist somewhere below the welcome
        // screen.
        return engine::RectTransform::of(*welcome().findDeep("Hint")).windowRect().center();
    }
    eGameState state() { return GameManager::Instance().GameState; }
};

TEST_F(MenusInGameSceneTest, TheGameLoopFindsTheMenusAndTheWelcomeScreenIsOpenWhileIdle) {
    EXPECT_EQ(state(), eGameState::Idle);
    EXPECT_TRUE(glidepath::MenuManager::Instance().IsScreenOpened("Screen_Welcome"));
    // A lookup by interface has to end at the same object as the singleton, or the game loop and
    // the tests would talk to different menus.
    EXPECT_EQ(scene().findObjectOfType<QuarrixSDKSlim::IMenuManager>(), &glidepath::MenuManager::Instance());
    // Showing the menus stores nothing: the settings are written only when the player changes them.
    for (const char* key : {"IsMusicMuted", "IsSFXMuted", "IsVibrationOn", "IsGDPRConsentGiven"})
        EXPECT_FALSE(engine::PlayerPrefs::hasKey(key)) << key;
    // The hint sits centred between the title and the plane on its runway, which shows below it.
    engine::Vec2 at = hint();
    // 270 is the middle of the 540 pixel width. Window y grows downwards, so the next two bounds
    // keep the hint near the half height of 480.
    EXPECT_NEAR(at.x, 270.0f, 1.0f);
    EXPECT_GT(at.y, 400.0f);
    EXPECT_LT(at.y, 540.0f);
}

TEST_F(MenusInGameSceneTest, ATapOnTheWelcomeScreenStartsTheLevelAndClosesTheScreen) {
    tapAt(hint());
    EXPECT_EQ(state(), eGameState::Playing);
    // The state changes in the frame of the tap, but the screen still has to fade out before it
    // counts as closed.
    step(0.3);
    EXPECT_FALSE(glidepath::MenuManager::Instance().IsScreenOpened("Screen_Welcome"));
    EXPECT_FALSE(welcome().activeSelf());

    // With the screen gone the pointer reaches no menu (only the play area's input surface).
    engine::Graphic* under = engine::EventSystem::of(scene()).raycast(hint());
    EXPECT_TRUE(under == nullptr ||
                under->gameObject().getComponentInParent<QuarrixSDKSlim::MenuManagerV1::MenuScreenBase>() ==
                    nullptr);
}

TEST_F(MenusInGameSceneTest, AfterAGameResetTheWelcomeScreenIsBackAndStartsTheNextLevel) {
    tapAt(engine::Vec2(270.0f, 480.0f)); // anywhere on the screen counts
    ASSERT_EQ(state(), eGameState::Playing);
    step(0.3);
    // No frame runs between the reset and the checks, so the reset itself must bring the screen
    // back, and at full alpha instead of at the start of a fade.
    GameManager::Instance().ResetGame();
    EXPECT_EQ(state(), eGameState::Idle);
    EXPECT_TRUE(welcome().activeSelf());
    EXPECT_FLOAT_EQ(welcome().findDeep("Canvas Group")->getComponent<engine::CanvasGroup>()->alpha(), 1.0f);

    step(k_Frame);
    tapAt(hint());
    EXPECT_EQ(state(), eGameState::Playing);
}

TEST_F(MenusInGameSceneTest, TheHandKeepsBobbingThroughAResetThatStopsEveryTween) {
    engine::GameObject& hand = *welcome().findDeep("Hand");
    auto y = [&] { return engine::RectTransform::of(hand).anchoredPosition().y; };
    const float rest = 710.0f; // as authored, above the bottom edge
    ASSERT_TRUE(hand.getComponent<glidepath::TapHintAnimation>()->IsBobbing());
    GameManager::Instance().ResetGame(); // while the welcome screen stays up
    EXPECT_TRUE(hand.getComponent<glidepath::TapHintAnimation>()->IsBobbing());
    // The bob starts afresh from the authored height, not from where the reset caught it. After
    // 0.2 s the hand must be above 710 and no higher than 746.
    EXPECT_FLOAT_EQ(y(), rest);
    step(0.2);
    EXPECT_GT(y(), rest);
    EXPECT_LE(y(), rest + 36.0f);
}

TEST_F(MenusInGameSceneTest, TheCornerSwitchTakesItsTapWithoutStartingTheLevel) {
    engine::GameObject& vibration = *welcome().findDeep("VibrationButton");
    tapAt(engine::RectTransform::of(vibration).windowRect().center());
    // Idle shows that the tap did not fall through to the start area, and the vibration setting
    // being off shows that it did reach the switch.
    EXPECT_EQ(state(), eGameState::Idle);
    EXPECT_FALSE(glidepath::StorageManager::Instance().IsVibrationOn());
}

// Finds the child at any depth below the screen. The child must exist, since the result is
// dereferenced unchecked.
engine::Rect windowRectOf(engine::GameObject& i_Screen, const char* i_Child) {
    return engine::RectTransform::of(*i_Screen.findDeep(i_Child)).windowRect();
}

TEST_F(MenusInGameSceneTest, ATappedSettingsRowKeepsNoHoverShadeUnderTheRestingPointer) {
    glidepath::MenuManager::Instance().CloseMenuScreen("Screen_Welcome", false);
    glidepath::MenuManager::Instance().OpenMenuScreen("Screen_Settings", false);
    step(0.1);
    engine::GameObject& settings =
        glidepath::MenuManager::Instance().GetMenuScreen<glidepath::Screen_Settings>()->gameObject();
    engine::GameObject& row = *settings.findDeep("MusicToggle");
    engine::Vec2 at = engine::RectTransform::of(row).windowRect().center();
    // The pointer is moved there first so that the row is hovered as well as pressed, as it would
    // be with a mouse.
    engine::Input::pointerMove(at);
    tapAt(at); // the mouse stays where the finger lifted
    step(0.1);
    // White is the tint without any shade. A tap that missed would leave the row white too, which
    // is why the stored key is checked as well.
    EXPECT_EQ(row.getComponent<engine::Graphic>()->tint(), engine::Color(1.0f));
    EXPECT_TRUE(engine::PlayerPrefs::hasKey("IsMusicMuted")) << "the tap reached the row";
}

TEST_F(MenusInGameSceneTest, TheConsentCardSitsBelowTheDimmedTitleAndTheCloseButtonClearOfItsCard) {
    glidepath::MenuManager::Instance().OpenMenuScreen("Screen_GDPR", false);
    step(0.1);
    auto& menus = glidepath::MenuManager::Instance();
    engine::GameObject& consent = menus.GetMenuScreen<glidepath::Screen_GDPR>()->gameObject();
    engine::Rect card = windowRectOf(consent, "Panel");
    // Window rectangles count y down from the top: the card starts below the tagline's box.
    EXPECT_GE(card.min().y, windowRectOf(welcome(), "Tagline").max().y);
    // 960 is the window height, so the card may not run off the bottom edge.
    EXPECT_LE(card.max().y, 960.0f);

    // The settings screen is not opened in this test: its rectangles are taken from the layout
    // alone.
    engine::GameObject& settings = menus.GetMenuScreen<glidepath::Screen_Settings>()->gameObject();
    engine::Rect panel = windowRectOf(settings, "Panel");
    engine::Rect close = windowRectOf(settings, "CloseButton");
    EXPECT_GE(close.min().y, panel.max().y + 16.0f) << "a gap between the card and its close button";
    EXPECT_NEAR(close.center().x, panel.center().x, 1.0f);
    EXPECT_LE(close.max().y, 960.0f);
    EXPECT_GE(panel.min().y, 0.0f);
}

} // namespace
