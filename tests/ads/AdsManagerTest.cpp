/*
 * Drives the ads manager and its countdown overlay through simulated frames and checks which
 * callbacks, network calls and stored counters result. The first group steps the overlay alone in
 * a bare scene. The largest group runs the real managers over a recording network: a test sets
 * remote values, starts the scene, lets the mediation time-out pass, then plays the network's part
 * by raising the event bundles handed over with each show request. The last group swaps in the MAX
 * adapter over the local ad network and checks the thread and order in which game code hears of
 * each outcome. Clock, time scale and the manager's events are global, so tests reset the clock
 * first and drop static subscriptions that capture their locals.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AdsFixture.h"
#include "ads/AdsInterstitialPreview.h"
#include "core/config/GameSettings.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/AdNetwork.h"
#include "engine/ui/Text.h"

namespace {

using QuarrixSDKSlim::AdsInterstitialPreview;

// The countdown overlay alone: its Root and Count children, stepped in 0.05 s frames.
class PreviewTest : public ::testing::Test {
  protected:
    // Nothing here assigns preview->Root, although the tests read it: the component takes it from
    // the hierarchy, so the Root and Count children are created before the component is added and
    // the scene started.
    void SetUp() override {
        engine::Time::setDeterministic(true); // the overlay runs on real time
        engine::Time::reset();
        engine::GameObject& object = scene.createObject("AdsInterstitialPreview");
        engine::GameObject& root = scene.createObject("Root", &object);
        count = &scene.createObject("Count", &root).addComponent<engine::Text>();
        // The overlay begins hidden, so an active Root later on can only be the work of Show().
        root.setActive(false);
        preview = &object.addComponent<AdsInterstitialPreview>();
        scene.start();
    }
    // Runs frames until i_Seconds of real time have passed since the start, noting each change
    // of the count, of the overlay's visibility and the callbacks.
    void runUntil(double i_Seconds) {
        // The small margin absorbs rounding in the summed 0.05 s steps. Without it, runUntil(1.0)
        // could see a hair under 1.0 after twenty frames and run a twenty-first.
        while (engine::Time::realtimeAsDouble() < i_Seconds - 1e-6) {
            scene.frame(0.05);
            note();
        }
    }
    // Adds an entry only when the visible state differs from the last one, so each entry carries
    // the time at which that state was first seen. A full countdown gives five entries, from "3"
    // to "hidden", however many frames ran in between.
    void note() {
        // Root's own active flag decides, since the Count text may still hold its last digit after
        // the overlay has been hidden.
        const std::string shown = preview->Root->activeSelf() ? count->text() : "hidden";
        if (seen.empty() || seen.back().second != shown)
            seen.emplace_back(engine::Time::realtimeAsDouble(), shown);
    }

    // Owns the objects behind preview and count, which are plain pointers into it and end with it.
    engine::Scene scene;
    AdsInterstitialPreview* preview = nullptr;
    engine::Text* count = nullptr;
    std::vector<std::pair<double, std::string>> seen;
    std::vector<std::pair<double, std::string>> calls;
};

TEST_F(PreviewTest, CountsDownInRealTimeAsksForTheAdAtZeroAndHidesOneStepLater) {
    engine::Time::setTimeScale(0.0f); // the game's time stands still; the overlay does not
    preview->Show([&] { calls.emplace_back(engine::Time::realtimeAsDouble(), "show"); },
                  [&] { calls.emplace_back(engine::Time::realtimeAsDouble(), "close"); });
    // Records the "3" that Show() puts up before any frame has run; its time becomes the zero
    // point for the later comparisons.
    note();
    runUntil(3.0);
    // The time scale is global and this fixture has no TearDown to restore it. It is put back
    // before the first ASSERT, because a failing ASSERT leaves the test at once and would hand
    // stopped time to the next one.
    engine::Time::setTimeScale(1.0f);
    const double start = seen.front().first;
    // Has to be an ASSERT: the loop below indexes seen by position and would read past its end if
    // a step were missing.
    ASSERT_EQ(seen.size(), 5u);
    const std::vector<std::string> texts{"3", "2", "1", "0", "hidden"};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(seen[i].second, texts[i]);
        EXPECT_NEAR(seen[i].first - start, 0.5 * static_cast<double>(i), 1e-3) << texts[i];
    }
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].second, "show");
    EXPECT_NEAR(calls[0].first - start, 1.5, 1e-3);
    EXPECT_EQ(calls[1].second, "close");
    EXPECT_NEAR(calls[1].first - start, 2.0, 1e-3);
    EXPECT_FALSE(preview->IsShowing());
}

// No frame runs between Show() and the checks, so both callbacks must have finished inside the
// call, show before close. Callers that wait for the close callback therefore carry on even with
// the overlay switched off.
TEST_F(PreviewTest, SwitchedOffRunsBothCallbacksAtOnce) {
    preview->IsEnabled = false;
    preview->Show([&] { calls.emplace_back(0.0, "show"); }, [&] { calls.emplace_back(0.0, "close"); });
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].second, "show");
    EXPECT_EQ(calls[1].second, "close");
    EXPECT_FALSE(preview->Root->activeSelf());
}

// The first countdown would ask at 1.5 s. Restarted at 1.0 s, it asks at 2.5 s and hides at 3.0 s,
// both well before the run ends at 4.0 s. Had the first request survived the restart, shows would
// be 2. The null close callback must be accepted as well.
TEST_F(PreviewTest, ASecondShowRestartsTheCountdownAndAsksOnce) {
    int shows = 0;
    preview->Show([&] { ++shows; }, nullptr);
    runUntil(1.0);
    preview->Show([&] { ++shows; }, nullptr);
    EXPECT_EQ(count->text(), "3");
    runUntil(4.0);
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(preview->Root->activeSelf());
}

} // namespace

namespace adstest {
namespace {

using Result = eRewardVideoCallResult;

// ---- start-up ------------------------------------------------------------------------------

TEST_F(AdsTest, MediationStartsOnItsTimeOutOnce) {
    // The fixture sets the time-out to 3 s, so the two checks at 2.9 s and 3.1 s bracket it.
    Start();
    Run(2.9);
    EXPECT_EQ(network->Count("Init"), 0u);
    Run(0.2);
    EXPECT_EQ(network->Count("Init"), 1u);
    // Raised by hand in place of a finished remote fetch. The mediation has already been started
    // by the time-out, so the count has to stay at 1.
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated().raise(true);
    Run(5.0);
    EXPECT_EQ(network->Count("Init"), 1u) << "a later update starts nothing";
    EXPECT_FALSE(ads->IsInit) << "initialised only when the network says so";
    // Init() on the recording network merely stores the callback. FinishInit() sets the network's
    // flag and then runs that callback, which is what turns the manager's IsInit true.
    network->FinishInit();
    EXPECT_TRUE(ads->IsInit);
}

// The update comes at 1.0 s and the Init call is expected inside raise(), with no frame in
// between. Running on to 6.0 s passes the 3 s time-out, which would show as a second Init had it
// not been cancelled.
TEST_F(AdsTest, ARemoteUpdateStartsMediationAndCancelsTheTimeOut) {
    Start();
    Run(1.0);
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated().raise(true);
    EXPECT_EQ(network->Count("Init"), 1u);
    Run(5.0);
    EXPECT_EQ(network->Count("Init"), 1u);
}

// With ads off, the time-out at 3 s passes without an Init, and a rewarded request answers that
// mediation is not initialised, not that ads are disabled. Changing the stored value is not what
// the test relies on to start mediation: the update event has to follow it.
TEST_F(AdsTest, MediationSwitchedOffRemotelyWaitsForAnUpdateThatSwitchesItOn) {
    remote.IsAdsEnabled.Value(false);
    Start();
    Run(4.0);
    EXPECT_EQ(network->Count("Init"), 0u);
    EXPECT_EQ(ads->ShowRewardVideo(nullptr, nullptr, RewardVideoPlacementIDs::LevelCompleted_ClaimRV),
              Result::AdsMediationNotInitialized);
    remote.IsAdsEnabled.Value(true);
    RemoteSettingsManager::OnFirebaseRemotConfigUpdated().raise(true);
    EXPECT_EQ(network->Count("Init"), 1u);
}

TEST_F(AdsTest, InitialisationAnnouncesAndStartsBannerAndInterstitialLoadAfterTheDelay) {
    remote.IsBannerEnabled.Value(true);
    remote.IsInterstitialEnabled.Value(true);
    int announced = 0;
    Start();
    // Subscribed after Start() but before any frame runs, hence ahead of the initialisation. The
    // handler captures a local by reference and the event is static, so it must be unsubscribed
    // before the test returns.
    const auto token = AdsManagerBase::OnAdsMediationInitialized().subscribe([&] { ++announced; });
    Run(3.1);
    network->FinishInit();
    AdsManagerBase::OnAdsMediationInitialized().unsubscribe(token);
    EXPECT_EQ(announced, 1);
    // Drops the Init entry, so that the calls checked below are the delayed ones alone.
    network->Take();
    // Checks at 0.95 s and 1.05 s after initialisation bracket a delay of one second. Banner and
    // interstitial load then come together, banner first.
    Run(0.95);
    EXPECT_TRUE(network->Calls.empty());
    Run(0.1);
    EXPECT_EQ(network->Take(), (std::vector<std::string>{"ShowBanner", "LoadInterstitial"}));
    EXPECT_EQ(network->Banner_->PlacementId, "None");
}

TEST_F(AdsTest, DefaultSwitchesLoadNeitherBannerNorInterstitial) {
    StartInitialised();
    Run(2.0);
    EXPECT_TRUE(network->Calls.empty());
}

// ---- cool-down -----------------------------------------------------------------------------

TEST_F(AdsTest, CoolDownStartsTheRunAndRestartsAfterAnInterstitialAndARewardedSuccess) {
    // Stored before the start because the manager fills the counter from InterstitialCoolDown as
    // the run begins. The two different lengths, 30 and 45, show later which kind of ad restarted
    // it.
    remote.IsInterstitialEnabled.Value(true);
    remote.InterstitialCoolDown.Value(30);
    remote.RewardVideoCoolDown.Value(45);
    StartInitialised();
    // StartInitialised() runs 3.1 s and then 1.1 s, 4.2 s in all, so four whole seconds have been
    // counted off: 30 - 4 = 26.
    EXPECT_EQ(Storage().InterstitialCoolDownCounter, 26) << "set to 30 at start, four whole seconds ago";

    // From 0, the 30 read after the interstitial can only come from a restart. No frames run from
    // here on, so the counter does not tick between the checks.
    Storage().InterstitialCoolDownCounter = 0;
    network->InterstitialLoaded = true;
    ads->ShowInterstitial(nullptr, "None", nullptr, nullptr, nullptr);
    WatchInterstitial();
    EXPECT_EQ(Storage().InterstitialCoolDownCounter, 30);
    EXPECT_EQ(Storage().TotalInterstitialsWatched(), 1);

    network->RewardLoaded = true;
    ASSERT_EQ(ads->ShowRewardVideo(nullptr, nullptr, "LevelCompleted_ClaimRV"), Result::Success);
    CloseRewardVideo(false);
    EXPECT_EQ(Storage().InterstitialCoolDownCounter, 30) << "a video closed without reward changes nothing";
    EXPECT_EQ(Storage().TotalVideosWatched(), 0);
    // The same request again, this time earning the reward: the counter goes from 30 to 45 and the
    // watched total rises to 1.
    ASSERT_EQ(ads->ShowRewardVideo(nullptr, nullptr, "LevelCompleted_ClaimRV"), Result::Success);
    CloseRewardVideo(true);
    EXPECT_EQ(Storage().InterstitialCoolDownCounter, 45);
    EXPECT_EQ(Storage().TotalVideosWatched(), 1);
}

// ---- rewarded videos -----------------------------------------------------------------------

struct RewardCase {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters, digits or underscores.
    const char* name;
    bool initialised;
    bool adsEnabled;
    bool rewardedEnabled;
    bool loaded;
    // Sets both the development build flag and the forced dummy ads setting.
    bool dummyAds;
    Result expected;
    const char* logLine;     // nullptr: nothing logged
    const char* networkCall; // nullptr: nothing asked of the network
};

// Joins the ads scene with a table row, so each row gets a freshly built scene.
class RewardAnswers : public AdsTest, public ::testing::WithParamInterface<RewardCase> {};

// Checks three things for one request: the answer, the exact log lines and the exact network
// calls. Comparing whole lists means that an extra line or call fails a case as surely as a
// missing one.
TEST_P(RewardAnswers, AnswerLogAndRequest) {
    const RewardCase& c = GetParam();
    engine::Application::setDevelopmentBuild(c.dummyAds);
    config.AdsMediation.SetForceUseDummyAdsOnDevice(c.dummyAds);
    Start();
    Run(3.1);
    if (c.initialised) network->FinishInit();
    // Removes the start-up calls, leaving only what the request itself causes.
    network->Take();
    network->RewardLoaded = c.loaded;
    // The switches change only after the time-out has passed. With IsAdsEnabled off from the
    // start, mediation would never be initialised, and the AdsOff row would get the
    // not-initialised answer instead.
    remote.IsAdsEnabled.Value(c.adsEnabled);
    remote.IsRewardVideosEnabled.Value(c.rewardedEnabled);
    // Capturing starts here so that lines written during start-up do not end up in logLines.
    CaptureLog();
    EXPECT_EQ(ads->ShowRewardVideo(nullptr, nullptr, "LevelCompleted_ClaimRV"), c.expected);
    if (c.logLine)
        EXPECT_EQ(logLines, std::vector<std::string>{c.logLine});
    else
        EXPECT_TRUE(logLines.empty());
    if (c.networkCall)
        EXPECT_EQ(network->Calls, std::vector<std::string>{c.networkCall});
    else
        EXPECT_TRUE(network->Calls.empty());
}

// "Loaded" is the row where everything is in order; the four rows before it each take away one
// condition. The last row has no video loaded, yet succeeds because dummy ads are on, and the
// request reaches the network marked as a dummy.
INSTANTIATE_TEST_SUITE_P(
    AdsTest, RewardAnswers,
    ::testing::Values(
        RewardCase{"NotInitialised", false, true, true, true, false, Result::AdsMediationNotInitialized,
                   nullptr, nullptr},
        RewardCase{"AdsOff", true, false, true, true, false, Result::AdsMediationIsDisabledByRemoteSettings,
                   "AdsManager : ShowRewardVideo() Ads Mediation is disabled by RemoteSettings", nullptr},
        RewardCase{"RewardedOff", true, true, false, true, false,
                   Result::RewardVideoIsDisabledByRemoteSettings,
                   "AdsManager : ShowRewardVideo() RewardVideo is disabled by RemoteSettings", nullptr},
        RewardCase{"NotLoaded", true, true, true, false, false, Result::RewardVideoIsNotAvailable, nullptr,
                   nullptr},
        RewardCase{"Loaded", true, true, true, true, false, Result::Success, nullptr, "ShowRewardVideo"},
        RewardCase{"DummyAdsNeedNoVideo", true, true, true, false, true, Result::Success, nullptr,
                   "ShowRewardVideo dummy"}),
    [](const ::testing::TestParamInfo<RewardCase>& i_Info) { return std::string(i_Info.param.name); });

TEST_F(AdsTest, TheActionFormRunsOneActionWhenTheVideoClosesAndNoneOnADisplayFailure) {
    StartInitialised();
    network->RewardLoaded = true;
    std::vector<std::string> ran;
    // The same pair of actions is passed on each of the three requests. If an earlier request's
    // actions stayed attached, the second close would add "fail" twice and the final list would be
    // longer than two.
    auto request = [&] {
        return ads->ShowRewardVideo([&] { ran.push_back("success"); }, [&] { ran.push_back("fail"); },
                                    "LevelFailedRevive_ReviveRV");
    };
    ASSERT_EQ(request(), Result::Success);
    CloseRewardVideo(true);
    ASSERT_EQ(request(), Result::Success);
    CloseRewardVideo(false);
    ASSERT_EQ(request(), Result::Success);
    // A display failure is not followed by a close here, and neither action runs: ran keeps its
    // two entries and the watched total stays at the 1 from the first video.
    network->Reward_->OnFailed(IAdNetworkError(5, "rewarded"));
    EXPECT_EQ(ran, (std::vector<std::string>{"success", "fail"}));
    EXPECT_EQ(Storage().TotalVideosWatched(), 1);
}

// The manager's own bundle outlives a request, so a value not replaced stays in it. "None" counts
// as no placement given, and the second show still reports the first one's id.
TEST_F(AdsTest, APlacementOfNoneKeepsTheBundlesPreviousPlacement) {
    StartInitialised();
    network->RewardLoaded = true;
    ASSERT_EQ(ads->ShowRewardVideo(nullptr, nullptr, "LevelCompleted_ClaimRV"), Result::Success);
    CloseRewardVideo(false);
    ASSERT_EQ(ads->ShowRewardVideo(nullptr, nullptr, "None"), Result::Success);
    EXPECT_EQ(network->Reward_->PlacementId, "LevelCompleted_ClaimRV");
}

TEST_F(AdsTest, WhileAFullScreenAdIsUpNoRequestRefillsItsBundle) {
    remote.IsInterstitialEnabled.Value(true);
    StartInitialised();
    network->RewardLoaded = true;
    network->InterstitialLoaded = true;
    int caller = 0;
    ASSERT_EQ(ads->ShowRewardVideo([&] { ++caller; }, nullptr, "LevelCompleted_ClaimRV"), Result::Success);
    // The handler count is compared after the refused requests: a refusal must come before
    // anything is attached to the bundle, or the video on screen would run handlers of a request
    // that was never granted.
    const std::size_t handlers = network->Reward_->CloseEvent.size();
    EXPECT_EQ(ads->ShowRewardVideo(nullptr, nullptr, "LevelFailedRevive_ReviveRV"),
              Result::RewardVideoIsNotAvailable);
    ads->ShowInterstitial(nullptr, "None", nullptr, nullptr, nullptr);
    // Three requests were made, but just the first reached the network; the interstitial was
    // dropped without even a load.
    EXPECT_EQ(network->Take(), std::vector<std::string>{"ShowRewardVideo"});
    EXPECT_EQ(network->Reward_->PlacementId, "LevelCompleted_ClaimRV");
    EXPECT_EQ(network->Reward_->CloseEvent.size(), handlers);
    CloseRewardVideo(true);
    EXPECT_EQ(caller, 1);

    // An interstitial blocks rewarded requests until it reports a display failure.
    ads->ShowInterstitial(nullptr, "None", nullptr, nullptr, nullptr);
    // The video is still loaded, so the refusal comes from the interstitial being up.
    EXPECT_EQ(ads->ShowRewardVideo(nullptr, nullptr, "LevelCompleted_ClaimRV"),
              Result::RewardVideoIsNotAvailable);
    // A failed display has to release the block just as a close does; otherwise no later
    // full-screen request could be granted.
    network->Interstitial_->OnShownFailed(IAdNetworkError(7, "interstitial"));
    EXPECT_EQ(ads->ShowRewardVideo(nullptr, nullptr, "LevelCompleted_ClaimRV"), Result::Success);
}

// ---- availability --------------------------------------------------------------------------

// Frames of 0.33 s: a 2 s poll that restarts at 2.0 comes every 7th frame; one that carried the
// overshoot over would come at the 13th frame the second time.
TEST_F(AdsTest, AvailabilityIsPolledEveryTwoSecondsOfGameTimeAndAnnouncedOnChangesOnly) {
    Start();
    Run(3.1);
    network->FinishInit(); // the watch starts counting with the next frame
    std::vector<std::pair<int, bool>> heard;
    int frame = 0;
    const auto token = AdsManagerBase::OnRewardVideoAvailabilityChange().subscribe(
        [&](bool v) { heard.emplace_back(frame, v); });
    network->RewardLoaded = true;
    auto runFrames = [&](int i_Count) {
        for (int i = 0; i < i_Count; ++i) {
            ++frame;
            Frame(0.33);
        }
    };
    // Six frames make 1.98 s, just short of the poll; the seventh reaches 2.31 s and hears the
    // change.
    runFrames(6);
    EXPECT_TRUE(heard.empty());
    runFrames(1);
    EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{7, true}}));
    network->RewardLoaded = false;
    runFrames(6);
    EXPECT_EQ(heard.size(), 1u) << "the poll restarts at 2.0 rather than carrying the overshoot";
    runFrames(1);
    EXPECT_EQ(heard.back(), std::make_pair(14, false));
    // Fourteen more frames contain two polls, at frames 21 and 28, and both find the value as it
    // was.
    runFrames(14);
    EXPECT_EQ(heard.size(), 2u) << "unchanged availability is not announced";

    // The change is made before time stops, so it is waiting through all 30 frames and would be
    // announced if the watch ran on real time.
    network->RewardLoaded = true;
    engine::Time::setTimeScale(0.0f);
    runFrames(30);
    EXPECT_EQ(heard.size(), 2u) << "the watch stands still while game time is stopped";
    engine::Time::setTimeScale(1.0f);
    runFrames(7);
    // Frame 28 was the last poll and frames 29 to 58 add no game time, so the next one falls seven
    // frames later: 58 + 7 = 65.
    EXPECT_EQ(heard.back(), std::make_pair(65, true));
    AdsManagerBase::OnRewardVideoAvailabilityChange().unsubscribe(token);
}

// ---- interstitials -------------------------------------------------------------------------

TEST_F(AdsTest, AnInterstitialNotLoadedTurnsIntoALoadAndTheShowIsDropped) {
    // StartInitialised() has already cleared the load made at start-up, so the LoadInterstitial
    // seen below is the one caused by the show request.
    remote.IsInterstitialEnabled.Value(true);
    StartInitialised();
    ads->ShowInterstitial(nullptr, "None", nullptr, nullptr, nullptr);
    EXPECT_EQ(network->Take(), std::vector<std::string>{"LoadInterstitial"});
    network->InterstitialLoaded = true;
    Run(1.0);
    EXPECT_TRUE(network->Calls.empty()) << "not queued";
}

// The overlay is added through the hook that runs after the fixture has switched the preview off
// but before the scene starts. The steps of StartInitialised() are repeated by hand because it
// calls Start() without a hook.
TEST_F(AdsTest, ThePreviewAsksForTheInterstitialWhenItShowsZero) {
    remote.IsInterstitialEnabled.Value(true);
    Start([this](engine::Scene& i_Scene) {
        ads->ShowInterstitialPreview = true;
        engine::GameObject& preview = i_Scene.createObject("AdsInterstitialPreview");
        i_Scene.createObject("Root", &preview).setActive(false);
        ads->AdsInterstitialPreview = preview.addComponent<AdsInterstitialPreview>();
    });
    Run(3.1);
    network->FinishInit();
    Run(1.1);
    network->Take();
    network->InterstitialLoaded = true;
    const double asked = engine::Time::realtimeAsDouble();
    ads->ShowInterstitial(nullptr, "None", nullptr, nullptr, nullptr);
    EXPECT_TRUE(ads->AdsInterstitialPreview->Root->activeSelf());
    // Long enough for both steps: the request at 1.5 s and the hiding at 2.0 s.
    Run(2.5);
    ASSERT_EQ(network->Calls, std::vector<std::string>{"ShowInterstitial"});
    // The countdown moves on whole frames, so the request may come up to one frame of 1/60 s late.
    EXPECT_NEAR(network->CallTimes[0] - asked, 1.5, 1.0 / 60.0 + 1e-6);
    EXPECT_FALSE(ads->AdsInterstitialPreview->Root->activeSelf());
}

// Only about four of the 100 cool-down seconds have passed and no level has been played, so an
// ordinary chance would be held back. The first ready notification still shows the ad.
TEST_F(AdsTest, TheSessionStartInterstitialShowsOnceAtTheFirstReadyIgnoringCoolDownAndPacing) {
    remote.IsInterstitialEnabled.Value(true);
    remote.InterstitalSessionStartEnabled.Value(true);
    remote.InterstitialCoolDown.Value(100);
    StartInitialised();
    network->InterstitialLoaded = true;
    network->OnInterstitialAdReadyEvent().raise();
    EXPECT_EQ(network->Take(), std::vector<std::string>{"ShowInterstitial"});
    // The ad is closed before the notification is raised again, so the silence that follows comes
    // from the once-per-session rule and not from an ad still being on screen.
    WatchInterstitial();
    network->OnInterstitialAdReadyEvent().raise();
    network->OnInterstitialAdReadyEvent().raise();
    EXPECT_TRUE(network->Calls.empty());
    EXPECT_EQ(Storage().TotalInterstitialsWatched(), 1);
}

// Counterpart of the test above, with interstitials on and one loaded: the session-start switch
// alone makes the difference.
TEST_F(AdsTest, WithoutTheSessionStartSwitchTheReadyNotificationShowsNothing) {
    remote.IsInterstitialEnabled.Value(true);
    StartInitialised();
    network->InterstitialLoaded = true;
    network->OnInterstitialAdReadyEvent().raise();
    EXPECT_TRUE(network->Calls.empty());
}

// ---- level hooks ---------------------------------------------------------------------------

TEST_F(AdsTest, NoChanceAtTheFirstLoadOfARunNorRightAfterARewardedSuccess) {
    // A counter of 1 makes each completed level enough for a chance, so any load without an ad is
    // down to the rules tested here. Chances are taken in ResetGame(), when the next level loads.
    remote.IsInterstitialEnabled.Value(true);
    remote.InterstitialLevelCompleteCounter.Value(1);
    StartInitialised();
    network->InterstitialLoaded = true;
    network->RewardLoaded = true;
    game->ResetGame();
    EXPECT_EQ(network->Count("ShowInterstitial"), 0u) << "no level finished in this run yet";

    game->StartGame();
    game->LevelCompleted();
    game->ResetGame();
    EXPECT_EQ(network->Count("ShowInterstitial"), 1u);
    // The ad must be closed here, since an interstitial still up would make the rewarded request
    // below answer that no video is available.
    WatchInterstitial();

    game->StartGame();
    game->LevelCompleted();
    ASSERT_EQ(ads->ShowRewardVideo(nullptr, nullptr, "LevelCompleted_ClaimRV"), Result::Success);
    CloseRewardVideo(true);
    game->ResetGame();
    EXPECT_EQ(network->Count("ShowInterstitial"), 1u) << "the level after a paid video";

    game->StartGame();
    game->LevelCompleted();
    game->ResetGame();
    EXPECT_EQ(network->Count("ShowInterstitial"), 2u) << "only the next load is spared";
}

// LevelCompleted() moves the stored level from 3 to 4 before ResetGame() takes the chance. Pacing
// that read the stored value would see 4, meet the minimum and show an ad one level too early; it
// has to use the 3 just finished.
TEST_F(AdsTest, PacingSeesTheNumberOfTheLevelJustCompleted) {
    remote.IsInterstitialEnabled.Value(true);
    remote.InterstitialLevelCompleteCounter.Value(1);
    remote.InterstitialMinLevel.Value(4);
    StartInitialised();
    network->InterstitialLoaded = true;
    Storage().CurrentLevel(3);
    game->StartGame();
    game->LevelCompleted();
    ASSERT_EQ(Storage().CurrentLevel(), 4);
    game->ResetGame();
    EXPECT_EQ(network->Count("ShowInterstitial"), 0u) << "level 3 is below the minimum of 4";
    EXPECT_EQ(Storage().CurrentLevel(), 4);
    game->StartGame();
    game->LevelCompleted();
    game->ResetGame();
    EXPECT_EQ(network->Count("ShowInterstitial"), 1u) << "level 4 reaches it";
}

// Failed levels have their own counter, set to 1 here, so a single GameOver(true) followed by a
// reset gives an interstitial without any level completed.
TEST_F(AdsTest, AFinalFailureOffersAFailedLevelChance) {
    remote.IsInterstitialEnabled.Value(true);
    remote.InterstitialLevelFailedCounter.Value(1);
    StartInitialised();
    network->InterstitialLoaded = true;
    game->StartGame();
    game->GameOver(true);
    game->ResetGame();
    EXPECT_EQ(network->Count("ShowInterstitial"), 1u);
}

// ---- banner and tools ----------------------------------------------------------------------

TEST_F(AdsTest, BannerRequestsFollowTheSwitchAndItsNotificationsAreAnnounced) {
    // The network is started with banners off, and the switch is turned on afterwards without an
    // update event: the manager reads it at each request.
    StartInitialised();
    ads->InvokeBannerShown();
    EXPECT_TRUE(network->Calls.empty()) << "banners are off by default";
    remote.IsBannerEnabled.Value(true);
    int shown = 0;
    int hidden = 0;
    const auto s = AdsManagerBase::OnBannerShown().subscribe([&] { ++shown; });
    const auto h = AdsManagerBase::OnBannerHidden().subscribe([&] { ++hidden; });
    ads->InvokeBannerShown();
    // The recording network raises nothing by itself, so the test reports the banner shown, and
    // later hidden, through the bundle it was handed. IsBannerShown() and the two static events
    // follow these reports.
    network->Banner_->OnShown();
    EXPECT_TRUE(ads->IsBannerShown());
    ads->InvokeBannerHidden();
    network->Banner_->OnHidden();
    EXPECT_FALSE(ads->IsBannerShown());
    ads->InvokeDestroyBanner();
    ads->ShowMediationDebugPanel();
    EXPECT_EQ(network->Take(), (std::vector<std::string>{"ShowBanner", "HideBanner", "DestroyBanner",
                                                         "ShowMediationDebugger"}));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
    AdsManagerBase::OnBannerShown().unsubscribe(s);
    AdsManagerBase::OnBannerHidden().unsubscribe(h);
}

// ---- over the local ad network -------------------------------------------------------------

// The stand-in network raises its notifications on its own worker thread; everything the game
// hears of them must arrive on the main thread.
class StandInNetworkTest : public AdsTest {
  protected:
    // Runs the base set-up first, then points the data folder elsewhere and configures the ad
    // network, all before Start() builds the adapter objects.
    void SetUp() override {
        AdsTest::SetUp();
        dataDir =
            std::filesystem::temp_directory_path() /
            ("glidepath-ads-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir);
        engine::Application::setDataDir(dataDir);
        settings.AdsMediation.MAXSDKKey = "local-test-key";
        // Hides the fixture's member of the same name. That pointer stays null in these tests, so
        // StartInitialised(), WatchInterstitial() and CloseRewardVideo() cannot be used here.
        engine::AdNetworkSettings network;
        network.initSeconds = 0.1;
        network.interstitial = {"", 0.2, 1.0, 0.5};
        network.rewarded = {"", 0.2, 1.0, 0.5};
        // The test never closes an ad itself, so the close events it waits for depend on this.
        network.autoClose = true;
        // One instance serves the whole process; the reset clears what an earlier test left before
        // the new settings go in.
        engine::AdNetwork::instance().reset();
        engine::AdNetwork::instance().configure(network);
        withStandInNetwork = true;
    }
    // The scene is shut down first, so that its managers are gone before the network is reset.
    // Default settings then go back into the shared instance for whichever test comes next.
    void TearDown() override {
        AdsTest::TearDown();
        engine::AdNetwork::instance().reset();
        engine::AdNetwork::instance().configure({});
        std::filesystem::remove_all(dataDir);
    }
    // Notes which thread ran a handler.
    void Heard(const std::string& i_What) { heard.emplace_back(i_What, std::this_thread::get_id()); }

    GameSettings settings;
    std::filesystem::path dataDir;
    std::vector<std::pair<std::string, std::thread::id>> heard;
};

// Lets initialisation, a rewarded video and an interstitial run their full course over the local
// network, noting the thread of each handler.
TEST_F(StandInNetworkTest, EveryOutcomeReachesGameCodeOnTheMainThread) {
    remote.IsInterstitialEnabled.Value(true);
    Start();
    // These two handlers are not tied to an object, so they need their tokens and are removed by
    // hand further down.
    const auto initialised =
        AdsManagerBase::OnAdsMediationInitialized().subscribe([this] { Heard("initialised"); });
    const auto availability =
        AdsManagerBase::OnRewardVideoAvailabilityChange().subscribe([this](bool) { Heard("availability"); });
    // Bound to the manager, so they go with the scene.
    auto& rv = AdsManagerBase::RewardVideoEventsGlobal;
    auto& in = AdsManagerBase::InterstitialEventsGlobal;
    rv.OpenEvent.subscribe(*ads, [this](const std::string&) { Heard("rv open"); });
    rv.SuccessEvent.subscribe(*ads, [this](const std::string&) { Heard("rv success"); });
    rv.CloseEvent.subscribe(*ads, [this](const std::string&, bool) { Heard("rv close"); });
    in.ShownEvent.subscribe(*ads, [this](const std::string&) { Heard("shown"); });
    in.CloseEvent.subscribe(*ads, [this](const std::string&) { Heard("closed"); });
    // Covers the 3 s time-out, the network's own start and the loading of the first video.
    Run(7.0);
    ASSERT_TRUE(ads->IsInit);
    ASSERT_TRUE(ads->IsRewardVideoLoaded());
    ASSERT_EQ(ads->ShowRewardVideo(nullptr, nullptr, "LevelCompleted_ClaimRV"),
              eRewardVideoCallResult::Success);
    Run(2.0);
    ASSERT_TRUE(ads->IsInterstitialLoaded());
    ads->ShowInterstitial(nullptr, "None", nullptr, nullptr, nullptr);
    Run(2.0);
    AdsManagerBase::OnAdsMediationInitialized().unsubscribe(initialised);
    AdsManagerBase::OnRewardVideoAvailabilityChange().unsubscribe(availability);

    EXPECT_EQ(Storage().TotalVideosWatched(), 1);
    EXPECT_EQ(Storage().TotalInterstitialsWatched(), 1);
    std::vector<std::string> order;
    for (const auto& [what, thread] : heard) {
        // The test body runs on the main thread, so its own id is the one to match; a handler
        // called straight from the network's worker would differ.
        EXPECT_EQ(thread, std::this_thread::get_id()) << what;
        if (what != "availability") order.push_back(what); // it changes as ads are used and reloaded
    }
    // The reward is reported before the close, so close handlers can already count on it.
    EXPECT_EQ(order, (std::vector<std::string>{"initialised", "rv open", "rv success", "rv close", "shown",
                                               "closed"}));
    // Guards the access to heard[1]. Entry 0 is the initialisation, which makes entry 1 the
    // earliest place for the availability change.
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[1].first, "availability") << "the loaded video is announced before it is shown";
}

} // namespace
} // namespace adstest
