/*
 * Plays levels to their end in the full game and checks the completed, revive and failed screens
 * that follow. The shared fixture launches the game. Tests drive it through the game manager, taps
 * at window pixels and an ad network whose videos they load and close by hand, then read back
 * state, coins and label texts. Waiting is done by stepping frames, so delays and fades pass in
 * game frames. Launch has to come before any use of a screen, because the accessors dereference
 * what they find.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ResultsFixture.h"
#include "engine/ui/UiImage.h"
#include "ui/buttons/ExtendedButton_FadeAnim.h"
#include "ui/buttons/ExtendedButton_RV.h"
#include "ui/hud/HUDManager.h"
#include "ui/prefabs/ResultScreenPrefabs.h"
#include "ui/screens/Button_ClaimMoney_RV_1.h"
#include "ui/screens/Screen_LevelCompleted.h"
#include "ui/screens/Screen_LevelFailed.h"
#include "ui/screens/Screen_LevelFailedwithRevive.h"
#include "world/Rotator.h"
#include "world/Scaler.h"

namespace resultstest {
namespace {

using glidepath::Button_ClaimMoney_RV_1;
using glidepath::Screen_LevelCompleted;
using glidepath::Screen_LevelFailed;
using glidepath::Screen_LevelFailedwithRevive;
using QuarrixSDKSlim::eRewardVideoCallResult;

// Open, Tappable and TextOf find a screen by these names, while GetMenuScreen finds it by its
// type.
constexpr const char* k_Completed = "Screen_LevelCompleted";
constexpr const char* k_Failed = "Screen_LevelFailed";
constexpr const char* k_Revive = "Screen_LevelFailedwithRevive";

// Shortcuts to the completed screen, its claim button and the needle that chooses the multiplier.
class CompletedScreenTest : public ResultsTest {
  protected:
    Screen_LevelCompleted& screen() { return *menus().GetMenuScreen<Screen_LevelCompleted>(); }
    Button_ClaimMoney_RV_1& claim() { return *screen().m_ClaimRV; }
    engine::GameObject& needle() { return *claim().m_RewardArrow; }
    // Turns the needle directly. A playing rotator would move it on in the next frame, so tests
    // that step time after this pause the rotator first.
    void SetNeedle(float i_Degrees) {
        needle().transform().setLocalEulerAngles(engine::Vec3(0.0f, 0.0f, i_Degrees));
    }
    // Completes the playing level; the screen's opening fade is over afterwards.
    void Complete() {
        game().StartGame();
        Frame();
        game().LevelCompleted();
        // Callers therefore start about 0.3 s into the screen's life and have to count that
        // towards its delays.
        Step(0.3);
    }
    std::string ClaimText() { return TextOf(k_Completed, "Claim Button/Coin Group Reward/Coin Text"); }
    std::string NoThanksText() { return TextOf(k_Completed, "No Thanks Button/Coin Text"); }
    // The tap points follow the layout of a 540 pixel wide window, with both buttons on its middle
    // line.
    void TapNoThanks() { TapAt(270.0f, 820.0f); }
    void TapClaim() { TapAt(270.0f, 640.0f); }
};

TEST_F(CompletedScreenTest, CompletingLevelSevenShowsItAndTheHudShowsEightAfterNoThanks) {
    Launch(7);
    Complete();
    ASSERT_TRUE(Open(k_Completed));
    EXPECT_EQ(TextOf(k_Completed, "Level ID"), "LEVEL 7");
    // Storage has already moved on to level 8 while the screen still names the level just
    // finished.
    EXPECT_EQ(storage().CurrentLevel(), 8);
    EXPECT_EQ(NoThanksText(), "90");
    // The claim starts at twice the plain reward: 90 * 2 = 180.
    EXPECT_EQ(ClaimText(), "180");

    // Inert before the no-thanks delay (2 s after opening, the opening fade took 0.3).
    Step(1.55);
    EXPECT_FALSE(Tappable(k_Completed, "No Thanks Button"));
    // This tap lands 1.85 s after opening, just inside the delay, and must be lost and not
    // remembered. The next 0.2 s take the time to 2.05 s.
    TapNoThanks();
    Step(0.2);
    EXPECT_TRUE(Tappable(k_Completed, "No Thanks Button"));
    EXPECT_EQ(Coins(), 0);

    TapNoThanks();
    // The payout runs over many frames, so the test waits for the reset that ends it, with 10 s as
    // the limit.
    ASSERT_TRUE(StepUntil([&] { return state() == eGameState::Idle; }, 10.0));
    EXPECT_EQ(Coins(), 90);
    EXPECT_FALSE(Open(k_Completed));
    EXPECT_EQ(glidepath::HUDManager::Instance().m_LevelText->text(), "LEVEL 8");
}

TEST_F(CompletedScreenTest, ClosesHalfASecondOfRealTimeAfterTheLastCoinAndResetsAfterItsFade) {
    Launch();
    Complete();
    Step(2.0);
    TapNoThanks();
    ASSERT_TRUE(StepUntil([&] { return Coins() == 90; }, 10.0));
    const double landed = engine::Time::realtimeAsDouble();
    engine::CanvasGroup& fade = *screen().m_CanvasGroup;
    // The first drop in alpha marks the frame in which closing began.
    ASSERT_TRUE(StepUntil([&] { return fade.alpha() < 1.0f; }, 2.0));
    const double closing = engine::Time::realtimeAsDouble();
    // Both moments are seen only at the end of a frame, so the measured gap can be off by a frame
    // or so at each end.
    EXPECT_NEAR(closing - landed, Screen_LevelCompleted::k_CloseDelay, 2.5 * k_Frame);
    EXPECT_EQ(state(), eGameState::Finished) << "the reset waits for the closing fade";
    ASSERT_TRUE(StepUntil([&] { return state() == eGameState::Idle; }, 2.0));
    EXPECT_NEAR(engine::Time::realtimeAsDouble() - closing, config.Menus.ScreenFadeOutDuration,
                2.5 * k_Frame);
}

TEST_F(CompletedScreenTest, TheNeedlePicksTheSectorItPointsAt) {
    Launch();
    Complete();
    // The cases run in this order for a reason, since an angle outside every sector keeps the
    // multiplier of the case before: 120 and 190 keep the 6 set at -70, and the last one keeps the
    // 2 set at 60. Inside the bounds the multiplier is the sector's index plus 2, so 30 degrees
    // falls in sector 1 and pays 90 * 3 = 270.
    struct Case {
        float degrees;
        int multiplier;
        const char* shown;
    };
    // Bounds 80, 48, 16, -16, -48, -80; outside every sector the multiplier stays.
    for (const Case& c : {Case{70.0f, 2, "180"}, Case{0.0f, 4, "360"}, Case{30.0f, 3, "270"},
                          Case{-30.0f, 5, "450"}, Case{-70.0f, 6, "540"}, Case{120.0f, 6, "540"},
                          Case{190.0f, 6, "540"}, Case{60.0f, 2, "180"}, Case{-170.0f, 2, "180"}}) {
        SCOPED_TRACE(c.degrees);
        SetNeedle(c.degrees);
        // Picked directly, without running a frame, so nothing else can turn the needle in
        // between.
        claim().PickMultiplier();
        EXPECT_EQ(claim().m_MoneyMultiplier, c.multiplier);
        EXPECT_EQ(claim().m_MoneyToReceivedRV(), 90 * c.multiplier);
        EXPECT_EQ(ClaimText(), c.shown);
    }
    // Both bounds belong to a sector; a shared bound to the first.
    const std::vector<float> bounds(std::begin(glidepath::k_NeedleSectorBounds),
                                    std::end(glidepath::k_NeedleSectorBounds));
    // 48 ends sector 0 and begins sector 1, and the first match wins. Half a degree beyond either
    // outer bound gives -1.
    for (auto [angle, sector] :
         {std::pair{80.0f, 0}, std::pair{48.0f, 0}, std::pair{16.0f, 1}, std::pair{-16.0f, 2},
          std::pair{-80.0f, 4}, std::pair{80.5f, -1}, std::pair{-80.5f, -1}})
        EXPECT_EQ(Button_ClaimMoney_RV_1::SectorOf(bounds, angle), sector) << angle;
    // Folding takes a full turn off angles above 180, so 190 becomes -170 and can be compared with
    // the negative bounds. 180 itself stays as it is.
    EXPECT_FLOAT_EQ(Button_ClaimMoney_RV_1::FoldAngle(190.0f), -170.0f);
    EXPECT_FLOAT_EQ(Button_ClaimMoney_RV_1::FoldAngle(180.0f), 180.0f);
    for (int i = 0; i + 1 < int(bounds.size()); ++i) {
        // The middle of each pair of bounds must give that pair's index: (80 + 48) / 2 = 64 lies
        // in sector 0.
        const float middle = 0.5f * (bounds[std::size_t(i)] + bounds[std::size_t(i) + 1]);
        EXPECT_EQ(Button_ClaimMoney_RV_1::SectorOf(bounds, middle), i);
    }
    // Fewer than two bounds make no sector.
    EXPECT_EQ(Button_ClaimMoney_RV_1::SectorOf({}, 0.0f), -1);
    EXPECT_EQ(Button_ClaimMoney_RV_1::SectorOf({10.0f}, 10.0f), -1);
    claim().m_MultiplierAngles = {10.0f};
    SetNeedle(10.0f);
    claim().PickMultiplier();
    // A single bound makes no sector, so the 2 left by the last case of the loop above stays.
    EXPECT_EQ(claim().m_MoneyMultiplier, 2);
}

TEST_F(CompletedScreenTest, AClaimPaysTheSectorTheNeedleStoodInWhenTheVideoStarted) {
    Launch();
    // The video is loaded before the screen opens, so the needle is already swinging when the
    // first check runs.
    LoadVideo();
    Complete();
    glidepath::Rotator& swing = *claim().m_RewardArrowRotator;
    EXPECT_TRUE(swing.IsPlaying()) << "a loaded video swings the needle";
    Step(0.5);
    // Paused before it is placed, or the next frame would swing the needle out of the chosen
    // sector.
    swing.PauseAnimation();
    SetNeedle(0.0f); // the third sector
    Frame();
    EXPECT_EQ(ClaimText(), "360");
    TapClaim();
    ASSERT_EQ(network->Count("ShowRewardVideo"), 1u);
    SetNeedle(70.0f); // the needle moved on while the video played
    CloseRewardVideo(true);
    // 70 degrees would mean times two. The multiplier must stay at the 4 it had when the video
    // started, which pays 90 * 4 = 360.
    EXPECT_EQ(claim().m_MoneyMultiplier, 4);
    ASSERT_TRUE(StepUntil([&] { return state() == eGameState::Idle; }, 10.0));
    EXPECT_EQ(Coins(), 360);

    // The next opening starts over at 90 and x2.
    Complete();
    EXPECT_EQ(screen().m_MoneyToReceive, 90);
    EXPECT_EQ(NoThanksText(), "90");
    EXPECT_EQ(claim().m_MoneyMultiplier, 2);
    EXPECT_EQ(ClaimText(), "180");
}

TEST_F(CompletedScreenTest, AVideoWithoutTheRewardShowsTimesTwoAgainAndSwingsOn) {
    Launch();
    LoadVideo();
    Complete();
    claim().m_RewardArrowRotator->PauseAnimation();
    // -60 lies in the last sector, between -48 and -80, so the label shows 90 * 6 = 540.
    SetNeedle(-60.0f);
    Frame();
    EXPECT_EQ(ClaimText(), "540");
    TapClaim();
    CloseRewardVideo(false);
    // A video closed without its reward drops the chosen multiplier. The rotator was paused by
    // hand above, so its playing again comes from the screen.
    EXPECT_EQ(claim().m_MoneyMultiplier, 2);
    EXPECT_EQ(ClaimText(), "180");
    EXPECT_TRUE(claim().m_RewardArrowRotator->IsPlaying()) << "a video is still loaded";
    EXPECT_TRUE(Tappable(k_Completed, "Claim Button"));
    EXPECT_EQ(Coins(), 0);
}

TEST_F(CompletedScreenTest, OnlyASuccessfulVideoRequestBlocksTheButtonsForThreeSeconds) {
    Launch();
    Complete();
    // Waits out the no-thanks delay first, so that a blocked button below can only come from the
    // video request.
    Step(2.0);
    for (int result = 1; result <= 4; ++result) {
        SCOPED_TRACE(result);
        // The callback is called directly, which lets the test go through the unsuccessful results
        // without an ad network.
        screen().onRVButtonCallback(eRewardVideoCallResult(result));
        Frame();
        EXPECT_TRUE(Tappable(k_Completed, "No Thanks Button"));
        EXPECT_EQ(claim().m_MoneyMultiplier, 2);
    }
    screen().onRVButtonCallback(eRewardVideoCallResult::Success);
    // 2.9 s is just short of the three second block, and the 0.2 s that follow take it past the
    // end.
    Step(2.9);
    EXPECT_FALSE(Tappable(k_Completed, "No Thanks Button"));
    Step(0.2);
    EXPECT_TRUE(Tappable(k_Completed, "No Thanks Button"));
    EXPECT_EQ(Coins(), 0);
}

TEST_F(CompletedScreenTest, RefusedVideoRequestsChangeNothing) {
    Launch();
    LoadVideo();
    Complete();
    Step(2.0);
    struct Case {
        // Each case breaks one condition for a video and then restores it, because all of them
        // share one running scene.
        const char* name;
        std::function<void()> refuse;
        std::function<void()> restore;
    };
    auto& ads = glidepath::AdsManager::Instance();
    const std::vector<Case> cases = {
        {"not initialised", [&] { ads.IsInit = false; }, [&] { ads.IsInit = true; }},
        {"ads off", [&] { remote.IsAdsEnabled.Value(false); }, [&] { remote.IsAdsEnabled.Value(true); }},
        {"videos off", [&] { remote.IsRewardVideosEnabled.Value(false); },
         [&] { remote.IsRewardVideosEnabled.Value(true); }},
        {"none loaded", [&] { network->RewardLoaded = false; }, [&] { network->RewardLoaded = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Tappable(k_Completed, "Claim Button"));
        c.refuse();
        TapClaim();
        EXPECT_EQ(network->Count("ShowRewardVideo"), 0u);
        EXPECT_TRUE(Tappable(k_Completed, "No Thanks Button")) << "nothing blocked";
        // The needle may be swinging, so the exact multiplier is not known here, only that it is
        // still one of the valid ones.
        EXPECT_EQ(claim().m_MoneyMultiplier >= 2, true);
        c.restore();
        // The claim comes back with the next availability report.
        claim().m_ClaimRV->SetInteractable(true);
        Frame();
    }
    EXPECT_TRUE(Open(k_Completed));
    EXPECT_EQ(Coins(), 0);
}

TEST_F(CompletedScreenTest, EachOpeningHoldsOneSetOfHandlers) {
    Launch();
    for (int opening = 0; opening < 3; ++opening) {
        Complete();
        // One handler per event after every opening: if a second opening added to the first
        // instead of replacing it, one tap or one reward would be handled twice.
        EXPECT_EQ(claim().m_OnClaimCompleted.size(), 1u);
        EXPECT_EQ(claim().m_OnClaimSuccess.size(), 1u);
        EXPECT_EQ(claim().m_OnRewardVideoCallback.size(), 1u);
        EXPECT_EQ(claim().m_ClaimRV->onClick.size(), 1u);
        EXPECT_EQ(screen().m_NoThanks->onClick.size(), 1u);
        // The reset closes the screen, and the 0.3 s after it let the fade finish before the next
        // level begins.
        game().ResetGame();
        Step(0.3);
    }
}

TEST_F(CompletedScreenTest, ALateVideoRewardPaysNothingOnceNoThanksWasTaken) {
    Launch();
    LoadVideo();
    Complete();
    Step(2.0);
    TapClaim();
    ASSERT_EQ(network->Count("ShowRewardVideo"), 1u);
    // The video never reports back; the buttons come back after 3 s and the player leaves.
    Step(3.1);
    TapNoThanks();
    Step(0.3);
    // No thanks already has the payout. If the late reward counted too, the balance would pass the
    // plain 90.
    CloseRewardVideo(true);
    ASSERT_TRUE(StepUntil([&] { return state() == eGameState::Idle; }, 10.0));
    Step(3.0);
    EXPECT_EQ(Coins(), 90);
    // And after the screen closed.
    CloseRewardVideo(true);
    // Three seconds give coins that were wrongly sent off time to land before the balance is read.
    Step(3.0);
    EXPECT_EQ(Coins(), 90);
}

TEST_F(CompletedScreenTest, TheClaimStillPaysWhenTheVideoClosesAfterTheButtonsCameBack) {
    Launch();
    LoadVideo();
    Complete();
    TapClaim();
    // The three second block is over by now, but no thanks has not been tapped, so the claim is
    // still open. It was tapped while the multiplier stood at 2, hence 180.
    Step(3.5);
    CloseRewardVideo(true);
    ASSERT_TRUE(StepUntil([&] { return state() == eGameState::Idle; }, 10.0));
    EXPECT_EQ(Coins(), 180);
}

TEST_F(CompletedScreenTest, BothWaysPayOnTheBalanceThatShowsWithAndWithoutCollectables) {
    for (bool collectables : {true, false}) {
        SCOPED_TRACE(collectables ? "collectables" : "legacy coins");
        // Each round needs an empty store, or the second would start with the 270 coins of the
        // first.
        engine::PlayerPrefs::openInMemory();
        engine::PlayerPrefs::setString(QuarrixSDKSlim::FirebaseRemoteConfigBase::k_FlushDeviceConfigKey, "1");
        // Set before the launch, so the whole scene is built with this way of keeping coins.
        config.HUD.IsUseCollectables = collectables;
        Launch();
        LoadVideo();
        Complete();
        claim().m_RewardArrowRotator->PauseAnimation();
        SetNeedle(70.0f);
        Frame();
        TapClaim();
        CloseRewardVideo(true);
        ASSERT_TRUE(StepUntil([&] { return state() == eGameState::Idle; }, 10.0));
        EXPECT_EQ(Coins(), 180);
        Complete();
        Step(2.0);
        TapNoThanks();
        ASSERT_TRUE(StepUntil([&] { return state() == eGameState::Idle; }, 10.0));
        // The claim's 180 and the plain 90 of the second level add up on the same balance.
        EXPECT_EQ(Coins(), 270);
        // The two ways store the balance under different keys, and the one in use must hold what
        // the game shows.
        EXPECT_EQ(engine::PlayerPrefs::getInt(collectables ? "Coin" : "CoinsAmount", 0), 270);
        engine::SceneManager::shutdown();
    }
}

class ReviveScreenTest : public ResultsTest {
  protected:
    Screen_LevelFailedwithRevive& screen() { return *menus().GetMenuScreen<Screen_LevelFailedwithRevive>(); }
    // Ends a playing level with one continue allowed, which leaves the game in GamePreOver with
    // the countdown running. The allowance has to be set before the game over that reads it.
    void FailWithRevive() {
        remote.MaxContinueAmount.Value(1);
        game().StartGame();
        Frame();
        game().GameOver(false);
    }
    std::string Seconds() { return screen().m_ReviveTime->text(); }
    // The ring is filled by the fraction of the countdown that is left.
    float Fill() { return screen().m_RVCircle->fillAmount(); }
};

TEST_F(ReviveScreenTest, TheCountdownReadsTheWholeSecondsLeftRoundAShrinkingRing) {
    Launch();
    FailWithRevive();
    EXPECT_EQ(state(), eGameState::GamePreOver);
    EXPECT_EQ(Seconds(), "10");
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    glidepath::Scaler& pulse = *screen().m_ReviveTimeScaler;
    int pulses = 0;
    engine::Tween seen;
    std::vector<std::string> readings;
    // Recognises a pulse by a tween that differs from the last one seen, and notes a reading only
    // when the text changes. It has to run after every frame, or short readings and pulses would
    // be missed.
    auto watch = [&] {
        if (pulse.Tween.isActive() && !(pulse.Tween == seen)) {
            ++pulses;
            seen = pulse.Tween;
        }
        if (readings.empty() || readings.back() != Seconds()) readings.push_back(Seconds());
    };
    while (screen().m_CurrReviveDuration > 6.3f) {
        Frame();
        watch();
    }
    // Seconds are rounded up, so about 6.3 s left still reads 7 while the ring stands near 0.63.
    EXPECT_EQ(Seconds(), "7");
    EXPECT_NEAR(Fill(), screen().m_CurrReviveDuration / 10.0f, 1e-5);
    EXPECT_EQ(pulses, 3) << "10 to 9, 8 and 7";
    // Changed while the countdown runs: the setting only has to be in place by the time it ends.
    config.Menus.OpenLevelFailedScreenAfterReviveScreen = false;
    while (state() == eGameState::GamePreOver) {
        Frame();
        watch();
    }
    EXPECT_EQ(readings, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
    // The pulse of the last change starts in the frame whose game reset stops every tween.
    EXPECT_EQ(pulses, 9);
    EXPECT_EQ(state(), eGameState::Idle) << "the game reset at once";
    Step(0.3);
    EXPECT_FALSE(Open(k_Failed));
    // The failed level counts as one attempt.
    EXPECT_EQ(storage().TotalAttempts(), 1);
}

TEST_F(ReviveScreenTest, WithTheSettingOnTheEndOfTheCountdownOpensTheFailedScreen) {
    config.Menus.OpenLevelFailedScreenAfterReviveScreen = true;
    Launch();
    FailWithRevive();
    // Ten seconds of countdown and half a second for the failed screen to replace this one.
    Step(10.5);
    EXPECT_EQ(state(), eGameState::GameOver);
    EXPECT_TRUE(Open(k_Failed));
    EXPECT_FALSE(Open(k_Revive));
}

TEST_F(ReviveScreenTest, AVideoPausesTheCountdownAndItsRewardContinuesTheLevel) {
    Launch();
    LoadVideo();
    FailWithRevive();
    Step(2.0);
    // About 8 s are left here.
    const float left = screen().m_CurrReviveDuration;
    TapAt(270.0f, 640.0f);
    ASSERT_EQ(network->Count("ShowRewardVideo"), 1u);
    Step(2.0);
    EXPECT_FALSE(Tappable(k_Revive, "No Thanks Button"));
    // With the 2 s before, the video has lasted 10 s, longer than the countdown had left. Without
    // the pause the game would no longer be in GamePreOver.
    Step(8.0);
    EXPECT_NEAR(screen().m_CurrReviveDuration, left, 0.05f) << "paused through the video";
    EXPECT_TRUE(Tappable(k_Revive, "No Thanks Button")) << "the 3 s timer brought it back";
    EXPECT_EQ(state(), eGameState::GamePreOver);
    CloseRewardVideo(false);
    Step(1.0);
    EXPECT_LT(screen().m_CurrReviveDuration, left - 0.9f) << "running again";

    TapAt(270.0f, 640.0f);
    // The count runs on from the first video, so 2 means one new request.
    ASSERT_EQ(network->Count("ShowRewardVideo"), 2u);
    CloseRewardVideo(true);
    EXPECT_EQ(state(), eGameState::Playing);
    Step(0.3);
    EXPECT_FALSE(Open(k_Revive));
}

TEST_F(ReviveScreenTest, ALateRewardAfterNoThanksContinuesNothing) {
    Launch();
    LoadVideo();
    FailWithRevive();
    Step(2.0);
    TapAt(270.0f, 640.0f);
    // Outlasts the three second block, so that no thanks can be tapped while the video is still
    // open.
    Step(3.1);
    TapAt(270.0f, 820.0f);
    EXPECT_EQ(state(), eGameState::Idle);
    CloseRewardVideo(true);
    Step(0.5);
    // The player has already given up the level, so the late reward must not put the game back
    // into Playing.
    EXPECT_EQ(state(), eGameState::Idle);
}

class FailedScreenTest : public ResultsTest {};

TEST_F(FailedScreenTest, ATapBelowTheTopBarRestartsResettingTheGameBeforeClosing) {
    struct Case {
        float x, y;
        bool restarts;
    };
    // The taps at 210 and 150 lie on either side of the top bar's lower edge; the other two try
    // the sides of the window further down.
    for (const Case& c : {Case{270.0f, 210.0f, true}, Case{30.0f, 940.0f, true}, Case{510.0f, 500.0f, true},
                          Case{270.0f, 150.0f, false}}) {
        SCOPED_TRACE(c.y);
        bool wasStillOpenAtReset = false;
        engine::Event<>::Token token = 0;
        Launch(3, [&](engine::Scene&) {
            // Subscribed before the menus, so this hears the reset before they hide the screen.
            token = glidepath::GameManager::OnGameReset.subscribe([&] {
                // The restart button still being set up is taken as the sign that the screen has
                // not closed yet. Both pointers are checked because the handler can also run when
                // there is no such screen.
                if (auto* failed = glidepath::MenuManager::Instance().GetMenuScreen<Screen_LevelFailed>())
                    wasStillOpenAtReset = failed->m_TapToRestart && failed->m_TapToRestart->m_IsSetup();
            });
        });
        game().StartGame();
        Frame();
        game().GameOver(true);
        Step(0.3);
        ASSERT_TRUE(Open(k_Failed));
        EXPECT_EQ(TextOf(k_Failed, "Level ID"), "LEVEL 3");
        TapAt(c.x, c.y);
        EXPECT_EQ(state() == eGameState::Idle, c.restarts);
        // A tap that restarts has to reset the game first and close the screen after that. One on
        // the top bar causes neither.
        EXPECT_EQ(wasStillOpenAtReset, c.restarts);
        Step(0.3);
        EXPECT_EQ(Open(k_Failed), !c.restarts);
        // Failing keeps the player on the same level.
        EXPECT_EQ(storage().CurrentLevel(), 3);
        engine::SceneManager::shutdown();
        // The event is static and outlives the scene, while the handler refers to a local of this
        // loop pass, so it must be removed before that local is gone.
        glidepath::GameManager::OnGameReset.unsubscribe(token);
    }
}

} // namespace
} // namespace resultstest
