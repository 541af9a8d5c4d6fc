#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HudWorld.h"
#include "engine/render/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "plane/Tutorial.h"
#include "storage/collectables/CoinContainer.h"

namespace {

using glidepath::HUDManager;
using glidepath::testing::HudWorld;

class HUDManagerTest : public HudWorld {
  protected:
    engine::GameObject& marker() { return hud().m_Handle->gameObject(); }
    engine::GameObject& levelLabel() { return hud().m_LevelText->gameObject(); }
    float arrowY() { return hud().m_MeterArrow->transform().localPosition().y; }
};

TEST_F(HUDManagerTest, TheFuelGaugeWritesTheSegmentWhoseBandHoldsTheFuel) {
    struct Case {
        float startFuel; // the tank's size at the first frame, so the fuel it holds
        int bar;
        float fill;
    };
    // f = 1.0 fills the top segment, 0.85 empties it, 0.80 is two thirds of the second band.
    const std::vector<Case> cases = {{100.0f, 0, 1.0f}, {85.0f, 0, 0.0f}, {80.0f, 1, 0.1f / 0.15f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startFuel);
        launch(c.startFuel);
        setMaxFuel(100.0f);
        frame();
        EXPECT_NEAR(barFill(c.bar), c.fill, 1e-5f);
        for (int i = 0; i < HUDManager::k_FuelBarCount; ++i) {
            if (i == c.bar) continue;
            EXPECT_FLOAT_EQ(barFill(i), 1.0f) << "segment " << i;
        }
        engine::SceneManager::shutdown();
    }
}

TEST_F(HUDManagerTest, SegmentsKeepTheirFillOnTheWayDownAndARefuelWritesOnlyTheTopOne) {
    launch(100.0f);
    // 1.0 down to 0.3 a band at a time, a third into each.
    for (float f : {0.95f, 0.75f, 0.60f, 0.45f, 0.30f}) {
        setMaxFuel(100.0f / f);
        frame();
    }
    EXPECT_NEAR(barFill(0), 2.0f / 3.0f, 1e-4f);
    for (int i = 1; i <= 4; ++i)
        EXPECT_NEAR(barFill(i), 1.0f / 3.0f, 1e-4f) << "segment " << i;
    EXPECT_FLOAT_EQ(barFill(5), 1.0f);
    EXPECT_FLOAT_EQ(barFill(6), 1.0f);

    // Full again in one step: the segments passed on the way down keep what they had.
    setMaxFuel(100.0f);
    frame();
    EXPECT_FLOAT_EQ(barFill(0), 1.0f);
    for (int i = 1; i <= 4; ++i)
        EXPECT_NEAR(barFill(i), 1.0f / 3.0f, 1e-4f) << "segment " << i;

    // A reset fills them all.
    loop().ResetGame();
    for (int i = 0; i < HUDManager::k_FuelBarCount; ++i)
        EXPECT_FLOAT_EQ(barFill(i), 1.0f) << "segment " << i;
}

TEST_F(HUDManagerTest, BelowTheThresholdInFlightTheHudAsksForTheFuelHintEveryFrame) {
    setLevel(1);
    launch(30.0f);
    int shows = 0;
    auto token = HUDManager::OnRefuelingTutorialShow.subscribe([&shows] { ++shows; });
    startLevel();
    m_Plane->PlaneLiftOff();
    frame(3);
    EXPECT_EQ(shows, 0); // a full tank of 30

    setMaxFuel(100.0f); // 0.3 of the tank
    frame(3);
    EXPECT_EQ(shows, 3);
    EXPECT_TRUE(hud().Tutorial->m_TutorialFuel->activeSelf());

    setMaxFuel(30.0f / 0.4f);
    frame(3);
    EXPECT_EQ(shows, 3);
    HUDManager::OnRefuelingTutorialShow.unsubscribe(token);
}

TEST_F(HUDManagerTest, ThePitchMeterMapsTheNoseBetweenPlusAndMinusThreeHundred) {
    struct Case {
        float x; // of the plane's local rotation
        float arrow;
    };
    // With MaxDirectionalLimit 30 the meter spans x in [-0.3, 0.3]; beyond it the arrow stays put.
    const std::vector<Case> cases = {{0.0f, 0.0f},    {0.15f, -150.0f}, {-0.15f, 150.0f},
                                     {0.3f, -300.0f}, {0.45f, -300.0f}, {-0.6f, 300.0f}};
    launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        m_Plane->transform().setLocalRotation(engine::Quat(std::sqrt(1.0f - c.x * c.x), c.x, 0.0f, 0.0f));
        frame();
        EXPECT_NEAR(arrowY(), c.arrow, 1e-3f);
    }
}

TEST_F(HUDManagerTest, TheChassisViewOpensOnlyWhilePlayingPastTheFirstLevel) {
    struct Case {
        int level;
        bool play;
        bool opens;
    };
    const std::vector<Case> cases = {{1, true, false}, {2, false, false}, {2, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SCOPED_TRACE(c.play);
        setLevel(c.level);
        launch();
        if (c.play) startLevel();
        hud().OpenChassisView();
        EXPECT_EQ(hud().IsChassisViewOpen(), c.opens);
        wait(1.0);
        if (c.opens) {
            EXPECT_NEAR(localX(hud().m_ChassisView), HUDManager::k_ChassisOpenX, 1e-3f);
        }
        engine::SceneManager::shutdown();
    }
}

TEST_F(HUDManagerTest, TheEndOfALevelHidesTheLabelAndTheViewAndAResetBringsTheLabelBack) {
    launch();
    EXPECT_EQ(hud().m_LevelText->text(), "LEVEL 2");
    EXPECT_TRUE(levelLabel().activeSelf());
    startLevel();
    hud().OpenChassisView();
    ASSERT_TRUE(hud().IsChassisViewOpen());

    loop().LevelCompleted();
    EXPECT_FALSE(levelLabel().activeSelf());
    EXPECT_FALSE(hud().IsChassisViewOpen());

    loop().ResetGame();
    EXPECT_TRUE(levelLabel().activeSelf());
    EXPECT_EQ(hud().m_LevelText->text(), "LEVEL 3");
}

TEST_F(HUDManagerTest, TheLeverMarkerShowsOverTheLeverOnlyWhilePlaying) {
    launch();
    EXPECT_FALSE(marker().activeSelf());
    startLevel();
    EXPECT_TRUE(marker().activeSelf());
    // Where the main camera shows the lever, in the overlay's pixels (y up).
    engine::GameObject& lever = *glidepath::CameraManager::Instance().AccelerationHandle();
    engine::Vec3 screen = m_Camera->worldToScreenPoint(lever.transform().drawnPosition());
    engine::Vec3 at = marker().transform().position();
    EXPECT_NEAR(at.x, screen.x, 0.5f);
    EXPECT_NEAR(at.y, 960.0f - screen.y, 0.5f);
    // On the lever's right half of the window, in its lower part.
    EXPECT_GT(at.x, 270.0f);
    EXPECT_LT(at.y, 480.0f);

    loop().LevelFailedNoContinue();
    frame();
    EXPECT_FALSE(marker().activeSelf());
}

TEST_F(HUDManagerTest, PanelSlidesTakeTheirTimeAndNeverCancelAnEarlierOne) {
    launch();
    EXPECT_FLOAT_EQ(localX(hud().m_FuelPanel), HUDManager::k_FuelClosedX);
    EXPECT_FLOAT_EQ(localX(hud().m_MeterPanel), HUDManager::k_MeterClosedX);

    hud().OpenFuelMeter();
    wait(0.2);
    float halfway = localX(hud().m_FuelPanel);
    EXPECT_GT(halfway, HUDManager::k_FuelClosedX);
    EXPECT_LT(halfway, HUDManager::k_FuelOpenX);
    wait(0.16);
    EXPECT_FLOAT_EQ(localX(hud().m_FuelPanel), HUDManager::k_FuelOpenX);

    // The meter comes in and pushes the fuel gauge out.
    hud().OpenMeter();
    wait(0.36);
    EXPECT_FLOAT_EQ(localX(hud().m_MeterPanel), HUDManager::k_MeterOpenX);
    EXPECT_FLOAT_EQ(localX(hud().m_FuelPanel), HUDManager::k_FuelClosedX);

    // A slide started during another runs beside it; the later one has the last word.
    hud().OpenFuelMeter();
    wait(0.1);
    hud().CloseFuelMeter();
    EXPECT_EQ(engine::TweenManager::count(*hud().m_FuelPanel), 2);
    wait(0.3);
    EXPECT_EQ(engine::TweenManager::count(*hud().m_FuelPanel), 1);
    wait(0.1);
    EXPECT_FLOAT_EQ(localX(hud().m_FuelPanel), HUDManager::k_FuelClosedX);

    hud().CloseMeter();
    wait(0.36);
    EXPECT_FLOAT_EQ(localX(hud().m_MeterPanel), HUDManager::k_MeterClosedX);
}

// The plane asks for the chassis view every step it rolls on the runway: one slide runs and lands
// in its time, and once there further asks start nothing.
TEST_F(HUDManagerTest, AskingForTheChassisViewEveryFrameRunsOneSlideThatArrivesInTime) {
    setLevel(2);
    launch();
    startLevel();
    wait(hud().m_SpeedChassis + 0.05); // the slide out that the start of a level makes
    ASSERT_EQ(engine::TweenManager::count(*hud().m_ChassisView), 0);
    ASSERT_NE(localX(hud().m_ChassisView), HUDManager::k_ChassisOpenX);
    double asked = 0.0;
    for (; asked < hud().m_SpeedChassis + 0.05; asked += k_Dt) {
        hud().OpenChassisView();
        EXPECT_LE(engine::TweenManager::count(*hud().m_ChassisView), 1);
        frame();
    }
    EXPECT_FLOAT_EQ(localX(hud().m_ChassisView), HUDManager::k_ChassisOpenX);
    hud().OpenChassisView();
    EXPECT_EQ(engine::TweenManager::count(*hud().m_ChassisView), 0);
    // Closing and opening again slides both ways as before.
    hud().CloseChassisView();
    wait(hud().m_SpeedChassis + 0.05);
    EXPECT_FLOAT_EQ(localX(hud().m_ChassisView), HUDManager::k_ChassisClosedX);
    hud().OpenChassisView();
    EXPECT_EQ(engine::TweenManager::count(*hud().m_ChassisView), 1);
}

TEST_F(HUDManagerTest, AFadeOutCutShortByAFadeInEndsFullyOpaque) {
    launch();
    hud().Close(true);
    wait(0.08);
    EXPECT_LT(alpha(), 1.0f);
    EXPECT_GT(alpha(), 0.0f);
    hud().Open(true);
    wait(0.3);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    // Nothing of the fade-out comes back later.
    wait(0.3);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);

    // An instant open stops the fade-out under way instead of losing to it.
    hud().Close(true);
    wait(0.04);
    hud().Open(false);
    wait(0.3);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);

    hud().Close(false);
    frame();
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    // Hidden by its opacity only: everything stays active.
    EXPECT_TRUE(hud().gameObject().activeInHierarchy());
}

TEST_F(HUDManagerTest, APressOnTheInputSurfaceGoesToTheInputManagerAndClosesTheHints) {
    launch();
    startLevel();
    // The start hint shows on the first three levels.
    ASSERT_TRUE(hud().Tutorial->m_TutorialStart->activeSelf());
    engine::Input::pointerDown({120.0f, 400.0f});
    EXPECT_TRUE(input().IsInputDown());
    EXPECT_FALSE(hud().Tutorial->m_TutorialStart->activeSelf());
    engine::Input::pointerUp({120.0f, 400.0f});
    EXPECT_FALSE(input().IsInputDown());
}

TEST_F(HUDManagerTest, TheFuelFullAnimationFlashesTheGaugeAndSettles) {
    launch();
    engine::Transform& glow = hud().m_FuelPanel->findDeep("Glow")->transform();
    EXPECT_FLOAT_EQ(glow.localScale().x, 0.0f);
    hud().FuelFull();
    wait(0.16);
    EXPECT_GT(glow.localScale().x, 1.0f);
    wait(1.0);
    EXPECT_NEAR(glow.localScale().x, 0.0f, 1e-4f);
    EXPECT_EQ(hud().m_FuelFullAnim->currentState(), "Idle");
}

TEST_F(HUDManagerTest, SpentCoinsShowOnTheLegacyCounterAndPickupsCountAsAwarded) {
    m_Config.HUD.CollectableData[QuarrixSDKSlim::eCollectableType::Coin] = {};
    launch();
    engine::Text& label = *hud().m_CoinUpdater->m_CoinText;
    glidepath::StorageManager::Instance().CoinsAmount(25);
    EXPECT_EQ(label.text(), "25");
    hud().DecreaseMoney(10);
    EXPECT_EQ(glidepath::StorageManager::Instance().CoinsAmount(), 15);
    EXPECT_EQ(glidepath::StorageManager::Instance().GetCollectable(QuarrixSDKSlim::eCollectableType::Coin),
              15);
    EXPECT_EQ(label.text(), "15");
    // Without pools nothing flies, but the award is counted when the pickup pays.
    hud().BillCollected(2);
    hud().BillCollected(2);
    EXPECT_EQ(hud().CoinsAwarded(), 4);
    EXPECT_EQ(glidepath::StorageManager::Instance().CoinsAmount(), 15);
}

TEST_F(HUDManagerTest, TheJoystickShowsOnItsResetFollowsTheInputManagerAndHidesOnRelease) {
    m_Config.Input.IsUseJoystick = true;
    m_Config.Input.Joystick.IsShowVisuals = true;
    m_Config.Input.Joystick.Radius = 100.0f;
    launch();
    engine::GameObject& joystick = hud().m_Joystick->gameObject();
    engine::Input::pointerDown({200.0f, 700.0f});
    input().ResetJoystick();
    EXPECT_TRUE(joystick.activeSelf());
    frame();
    engine::RectTransform& rect = engine::RectTransform::of(joystick);
    EXPECT_EQ(rect.sizeDelta(), engine::Vec2(200.0f));
    // Window pixels from the bottom left, over the canvas's scale of 0.5.
    EXPECT_NEAR(rect.anchoredPosition().x, 400.0f, 1e-3f);
    EXPECT_NEAR(rect.anchoredPosition().y, 520.0f, 1e-3f);
    engine::Input::pointerUp({200.0f, 700.0f});
    EXPECT_FALSE(joystick.activeSelf());
}

} // namespace
