/*
 * Drives the ad adapters against the local network and checks both ends: the callbacks a bundle
 * hears and the operations in the network's journal. A test sets how the network behaves, starts
 * the scene, acts through the adapter or raises a network event by hand, and runs frames until the
 * result is due. Tests that loop over a table shut down the scene and reset the network for each
 * row, so no start-up state carries over. Two placeholder adapters are checked at the end in the
 * same scene.
 */
#include "AdapterFixture.h"

#include "ads/IronSourceAdapter.h"
#include "ads/TorvelAdapter.h"
#include "ui/screens/Screen_GDPR.h"

namespace adaptertest {
namespace {

// ---- start-up and consent -----------------------------------------------------------------

TEST_F(AdapterTest, InitStartsTheSdkWithTheKeyAndTheConsentState) {
    struct Case {
        bool required;
        bool given;
        bool consent;
    };
    // Consent is passed as true unless it is required and not yet given, which is the middle row.
    for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(std::to_string(c.required) + std::to_string(c.given));
        engine::SceneManager::shutdown();
        net().reset();
        // Each case needs an empty journal, as the check below counts exactly two entries.
        std::filesystem::remove_all(dataDir);
        config.Menus.GDPR.IsGDPRRequired = c.required;
        Start();
        // Set after Start(), which creates the storage, and before Init(), which passes the
        // consent on.
        glidepath::StorageManager::Instance().IsGDPRConsentGiven(c.given);
        initialisedCalls = 0;
        mediation->Init([this] { ++initialisedCalls; });
        // Read before a frame has run: the key comes first, then the start request, and the SDK
        // has not reported yet.
        const std::vector<nlohmann::json> start = Journal();
        ASSERT_EQ(start.size(), 2u);
        EXPECT_EQ(start[0]["op"], "setSdkKey");
        EXPECT_EQ(start[0]["value"], "****UVWX");
        EXPECT_EQ(start[1]["op"], "initialize");
        EXPECT_EQ(start[1]["value"], c.consent);
        EXPECT_FALSE(mediation->IsInit());
        Run(0.55);
        EXPECT_TRUE(mediation->IsInit());
        EXPECT_EQ(initialisedCalls, 1);
        EXPECT_EQ(JournalOf("setHasUserConsent").at(0)["value"], true) << "the adapter's flag is always true";
        EXPECT_EQ(JournalOf("loadRewardedAd").size(), 1u) << "the rewarded part loads at once";
        EXPECT_TRUE(JournalOf("loadInterstitial").empty())
            << "the ads manager asks for the first interstitial";
        EXPECT_TRUE(JournalOf("createBanner").empty());
    }
}

TEST_F(AdapterTest, AcceptingTheConsentScreenUpdatesTheConsentPassedToTheSdk) {
    config.Menus.GDPR.IsGDPRRequired = true;
    Start();
    mediation->Init(nullptr);
    glidepath::StorageManager::Instance().IsGDPRConsentGiven(true);
    glidepath::Screen_GDPR::OnAcceptButtonPressed.raise();
    // No frame has run since the button was raised, so the update must go out directly.
    const std::vector<nlohmann::json> updates = JournalOf("setConsentGiven");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0]["value"], true);
    EXPECT_TRUE(net().consentGiven());
}

TEST_F(AdapterTest, TheConsentScreenOpensAtDialogStates0And1Not2) {
    struct Case {
        int state;
        bool required;
        bool given;
        bool opens;
    };
    // The screen opens only if the state is 0 or 1, consent is required and it is not yet given.
    // The last three rows break one of these conditions each.
    const Case cases[] = {
        {0, true, false, true},  {1, true, false, true},
        {2, true, false, false}, {1, false, false, false}, // not required
        {1, true, true, false},                            // already given
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + " required " + std::to_string(c.required) +
                     " given " + std::to_string(c.given));
        engine::SceneManager::shutdown();
        net().reset();
        configure([&](engine::AdNetworkSettings& s) { s.consentDialogState = c.state; });
        config.Menus.GDPR.IsGDPRRequired = c.required;
        Start();
        glidepath::StorageManager::Instance().IsGDPRConsentGiven(c.given);
        mediation->Init(nullptr);
        Run(0.6);
        EXPECT_EQ(menus->Opened, c.opens ? Strings{"Screen_GDPR"} : Strings{});
    }
}

// ---- threads ------------------------------------------------------------------------------

TEST_F(AdapterTest, EveryNotificationReachesTheBundlesOnTheMainThread) {
    configure([](engine::AdNetworkSettings& s) {
        s.autoClose = true;
        // Without fill the requested interstitial never becomes ready, so the single "ready" below
        // can only come from the event raised by hand.
        s.interstitial.fillRate = 0.0;
    });
    StartInitialised();
    // The rewarded video was requested at start-up and takes about a second to load.
    Run(1.1);
    ASSERT_TRUE(rewardVideo->IsRewardVideoAvailable());
    int ready = 0;
    mediation->OnInterstitialAdReadyEvent().subscribe([&] {
        heard.note("ready");
        ++ready;
    });
    rewardVideo->ShowRewardVideo(heard.reward("Claim"), false);
    interstitial->LoadInterstitial(); // fails: no fill
    Run(10.2);
    // Raised by hand on another thread, as an SDK may.
    std::thread([] { engine::AdNetwork::instance().onInterstitialLoaded.raise("ios-interstitial"); }).join();
    // The other thread has been joined, so the event was raised already and is waiting for a frame
    // on the main thread.
    EXPECT_EQ(ready, 0) << "nothing runs on the SDK's thread";
    Run(0.1);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(heard.take(), (Strings{"open Claim", "success Claim", "close Claim true", "ready"}));
    EXPECT_TRUE(heard.AllOnMainThread);
}

// ---- retries ------------------------------------------------------------------------------

// The time from each failed load to the next load request.
std::vector<double> retryDelays(const std::vector<nlohmann::json>& i_Journal, const std::string& i_Load,
                                const std::string& i_Failed) {
    // Pairs a failure with the first load after it: a failure at 1.0 and a load at 3.0 give a
    // delay of 2. A load with no failure before it, such as the first, is skipped because failedAt
    // is still negative.
    std::vector<double> delays;
    double failedAt = -1;
    for (const nlohmann::json& line : i_Journal) {
        if (line["op"] == i_Failed) failedAt = line["t"].get<double>();
        if (line["op"] == i_Load && failedAt >= 0) {
            delays.push_back(line["t"].get<double>() - failedAt);
            // Used up, so a second load after the same failure adds no delay.
            failedAt = -1;
        }
    }
    return delays;
}

TEST_F(AdapterTest, FailedLoadsAreRetriedAfter2_4_8_16_16SecondsUntilOneSucceeds) {
    configure([](engine::AdNetworkSettings& s) {
        s.interstitial.fillRate = 0.0;
        s.rewarded.fillRate = 0.0;
    });
    StartInitialised();
    interstitial->LoadInterstitial();
    // Loads of about one second alternate with the waits: the first fails at 1, the retry at 3
    // fails at 4, the next starts at 8, and so on up to a sixth load at 51. The last half second
    // lets that load start but not end.
    Run(1.0 + 2 + 1 + 4 + 1 + 8 + 1 + 16 + 1 + 16 + 0.5);
    const std::vector<double> expected{2, 4, 8, 16, 16};
    for (const auto& [load, failed] :
         {std::pair<std::string, std::string>{"loadInterstitial", "interstitialLoadFailed"},
          {"loadRewardedAd", "rewardedLoadFailed"}}) {
        const std::vector<double> delays = retryDelays(Journal(), load, failed);
        ASSERT_GE(delays.size(), expected.size()) << load;
        // Timers are checked once a frame, so a delay may come out slightly long; one and a half
        // frames, or 0.025 seconds, are allowed.
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(delays[i], expected[i], 1.5 / 60.0) << load << " " << i;
    }
    // Five loads have failed and the sixth is under way: the count goes on rising while the delay
    // stays at its limit of 16.
    EXPECT_EQ(interstitial->m_RetryAttempt, 5);
    EXPECT_DOUBLE_EQ(interstitial->m_RetryDelay, 16.0);

    configure([](engine::AdNetworkSettings& s) { s.interstitial.fillRate = 1.0; });
    // Covers the rest of the load under way and, should that one still fail, another wait of 16
    // seconds and a load of one second.
    Run(17.5);
    EXPECT_EQ(interstitial->m_RetryAttempt, 0) << "a success starts the sequence again";
    EXPECT_TRUE(interstitial->IsInterstitialAvailable());
}

TEST_F(AdapterTest, ASimulatedInterstitialLoadFailureSchedulesAReload) {
    StartInitialised();
    interstitial->SimulateFailedInterstitialLoad();
    // The simulated failure counts as a first one with a wait of 2 seconds: no request at 1.95,
    // one by 2.05.
    Run(1.95);
    EXPECT_TRUE(JournalOf("loadInterstitial").empty());
    Run(0.1);
    EXPECT_EQ(JournalOf("loadInterstitial").size(), 1u);
}

// ---- rewarded videos ----------------------------------------------------------------------

TEST_F(AdapterTest, ARewardWithinTheCloseWindowStillCountsALaterOneDoesNot) {
    struct Case {
        double rewardAfter; // seconds after the hidden notification
        const char* close;
    };
    // The close is held back for a short time after the hidden notification, and the limit lies
    // between these two values: a reward after 0.03 seconds still counts, one after 0.08 does not.
    for (const Case c : {Case{0.03, "close Claim true"}, Case{0.08, "close Claim false"}}) {
        SCOPED_TRACE(c.rewardAfter);
        engine::SceneManager::shutdown();
        net().reset();
        StartInitialised();
        rewardVideo->ShowRewardVideo(heard.reward("Claim"), true); // dummy: no SDK ad needed
        // Frames of 5 milliseconds keep the timing exact; at 1/60 a wait of 0.03 seconds would
        // become 0.033 and one of 0.08 would become 0.083.
        Run(0.02, 0.005);
        heard.take();
        net().onRewardedHidden.raise("ios-rewarded");
        Run(c.rewardAfter, 0.005);
        net().onRewardReceived.raise("ios-rewarded", engine::AdReward{"coins", 1});
        Run(0.2, 0.005);
        const Strings lines = heard.take();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.close), lines.end())
            << ::testing::PrintToString(lines);
    }
}

TEST_F(AdapterTest, ALateRewardNeverPaysTheNextVideo) {
    StartInitialised();
    rewardVideo->ShowRewardVideo(heard.reward("A"), true);
    net().onRewardedHidden.raise("ios-rewarded");
    Run(0.2);
    // Comes 0.2 seconds after A was hidden, when its close has been settled. If this reward were
    // kept, B would report true although it closed without one.
    net().onRewardReceived.raise("ios-rewarded", engine::AdReward{"coins", 1}); // stale
    Run(0.1);
    rewardVideo->ShowRewardVideo(heard.reward("B"), true);
    net().onRewardedHidden.raise("ios-rewarded"); // closed without reward
    Run(0.2);
    const Strings lines = heard.take();
    EXPECT_EQ(lines.back(), "close B false") << ::testing::PrintToString(lines);
}

TEST_F(AdapterTest, ASimulatedRewardedFailureFailsThenClosesWithoutSuccess) {
    StartInitialised();
    rewardVideo->ShowRewardVideo(heard.reward("Revive"), true);
    Run(0.05);
    EXPECT_EQ(heard.take(), Strings{"open Revive"});
    rewardVideo->SimulateFailedRewardVideoLoad();
    Run(0.2);
    // A failure while the video is open gives both lines; the display failure in the next test
    // gives only the first.
    EXPECT_EQ(heard.take(), (Strings{"fail Revive 100 : ios-rewarded", "close Revive false"}));
}

TEST_F(AdapterTest, ADisplayFailureReportsWithoutACloseAndReloads) {
    configure([](engine::AdNetworkSettings& s) {
        s.displayFailRate = 1.0;
        s.displayFailCode = -4205;
    });
    StartInitialised();
    // Lets the first load finish, so that the show reaches the network and fails there.
    Run(1.1);
    // Counted before the show, so the one extra load must come from the failure.
    const std::size_t loads = JournalOf("loadRewardedAd").size();
    rewardVideo->ShowRewardVideo(heard.reward("Claim"), false);
    Run(0.2);
    EXPECT_EQ(heard.take(), Strings{"fail Claim -4205 : ios-rewarded"});
    EXPECT_EQ(JournalOf("loadRewardedAd").size(), loads + 1);
}

TEST_F(AdapterTest, AWatchedVideoOpensPaysAndClosesThroughTheNetwork) {
    configure([](engine::AdNetworkSettings& s) { s.autoClose = true; });
    StartInitialised();
    rewardVideo->ShowRewardVideo(heard.reward("None"), false);
    Run(0.1);
    EXPECT_TRUE(heard.take().empty()) << "not loaded yet: nothing happens";
    Run(1.0);
    rewardVideo->ShowRewardVideo(heard.reward("None"), false);
    EXPECT_EQ(JournalOf("showRewardedAd").at(0)["placement"], "None")
        << "the rewarded part sends it unchanged";
    // Runs past the video's full length; autoClose then ends it without any input.
    Run(10.3);
    EXPECT_EQ(heard.take(), (Strings{"open None", "success None", "close None true"}));
}

// ---- interstitials ------------------------------------------------------------------------

TEST_F(AdapterTest, AnInterstitialShowsWithItsPlacementAndReloadsAfterItCloses) {
    configure([](engine::AdNetworkSettings& s) { s.autoClose = true; });
    StartInitialised();
    interstitial->ShowInterstitial(heard.interstitial(), false);
    EXPECT_TRUE(heard.take().empty()) << "nothing ready: a load is asked for, no notification";
    // The show without a ready ad doubles as a load request, which is why the next show a second
    // later succeeds.
    EXPECT_EQ(JournalOf("loadInterstitial").size(), 1u);
    Run(1.05);
    interstitial->ShowInterstitial(heard.interstitial(), false);
    EXPECT_EQ(heard.take(), Strings{"open None"}) << "opened at once";
    // The bundle goes on hearing "None", while the SDK is given the part's own placement in its
    // place.
    EXPECT_EQ(JournalOf("showInterstitial").at(0)["placement"], "interstitial_android");
    Run(0.05);
    EXPECT_EQ(heard.take(), Strings{"shown None"});
    Run(5.1);
    EXPECT_EQ(heard.take(), Strings{"close None"});
    // One load from the early show and one from the close.
    EXPECT_EQ(JournalOf("loadInterstitial").size(), 2u);
}

TEST_F(AdapterTest, EveryInterstitialLoadRaisesTheReadyEvent) {
    StartInitialised();
    int ready = 0;
    mediation->OnInterstitialAdReadyEvent().subscribe([&] { ++ready; });
    for (int i = 0; i < 2; ++i) {
        mediation->LoadInterstitial();
        Run(1.1);
        interstitial->ShowInterstitial(heard.interstitial(), false);
        net().closeFullScreenAd();
        // A close starts a reload of its own. After the last round 0.1 seconds are too short for
        // it to finish, so the count stays at two.
        Run(0.1);
    }
    EXPECT_EQ(ready, 2);
}

TEST_F(AdapterTest, DummyShowsAskNothingOfTheSdk) {
    StartInitialised();
    interstitial->ShowInterstitial(heard.interstitial("X"), true);
    EXPECT_EQ(heard.take(), Strings{"open X"});
    // With a dummy show only "open" comes by itself; this call supplies the shown and close steps
    // that the SDK would otherwise report.
    interstitial->SimulateShownSuccessAndClose();
    Run(0.05);
    EXPECT_EQ(heard.take(), (Strings{"shown X", "close X"}));
    EXPECT_TRUE(JournalOf("showInterstitial").empty());
}

// ---- banners ------------------------------------------------------------------------------

TEST_F(AdapterTest, TheFirstBannerShowCreatesItLaterOnesOnlyShowAndADestroyStartsAgain) {
    StartInitialised();
    banner->ShowBanner(heard.banner());
    EXPECT_EQ(heard.take(), Strings{"shown None"}) << "shown at once, before the ad loaded";
    EXPECT_EQ(JournalOf("setBannerPlacement").at(0)["placement"], "banner_android");
    EXPECT_EQ(JournalOf("setBannerBackgroundColor").at(0)["value"], "#FFFFFFFF");
    // A later show replaces the bundle, so the hide and the destroy that follow are reported with
    // "Top" and not "None".
    banner->ShowBanner(heard.banner("Top"));
    banner->HideBanner();
    EXPECT_EQ(heard.take(), (Strings{"shown Top", "hidden Top"}));
    EXPECT_EQ(JournalOf("createBanner").size(), 1u);
    banner->DestroyBanner();
    // One destroy gives two lines, the destroyed one first.
    EXPECT_EQ(heard.take(), (Strings{"destroyed Top", "hidden Top"}));
    banner->ShowBanner(heard.banner());
    EXPECT_EQ(JournalOf("createBanner").size(), 2u);
    // Three in all: one before the first creation, the explicit one, and one before the second
    // creation.
    EXPECT_EQ(JournalOf("destroyBanner").size(), 3u) << "each creation destroys what was there first";
}

TEST_F(AdapterTest, AFailedBannerLoadIsReportedOnceWithoutRetry) {
    configure([](engine::AdNetworkSettings& s) { s.banner.fillRate = 0.0; });
    StartInitialised();
    banner->ShowBanner(heard.banner());
    // Long enough for a retry to show: a load of one second, the 2-second wait of the other ad
    // kinds and a second load would end at about 4.
    Run(5.0);
    EXPECT_EQ(heard.take(), (Strings{"shown None", "failed None 204 : ios-banner"}));
    EXPECT_EQ(JournalOf("createBanner").size(), 1u);
    banner->SimulateFailedBannerLoad();
    Run(0.05);
    // Code 100 marks the simulated failure, while the load without fill above gave 204.
    EXPECT_EQ(heard.take(), Strings{"failed None 100 : ios-banner"});
}

// ---- the placeholder adapters -------------------------------------------------------------

TEST_F(AdapterTest, TheIronSourcePlaceholderNeverStartsAndHasNothing) {
    Start();
    engine::GameObject& object = scene->createObject("IronSourceMediation");
    IronSourceMediation& iron = object.addComponent<IronSourceMediation>();
    scene->createObject("Banner", &object).addComponent<IronSourceBanner>();
    // Switched off before SetRefs() runs, so the check below shows that the search also covers
    // inactive parts.
    scene->createObject("Interstitial", &object)
        .addComponent<IronSourceInterstitial>()
        .gameObject()
        .setActive(false);
    scene->createObject("RewardVideo", &object).addComponent<IronSourceRewardVideo>();
    iron.SetRefs();
    bool called = false;
    iron.Init([&] { called = true; });
    // Time for a late start-up report, which must not come.
    Run(1.0);
    EXPECT_FALSE(iron.IsInit());
    EXPECT_FALSE(called);
    EXPECT_TRUE(iron.Interstitial()) << "inactive parts are found too";
    EXPECT_FALSE(iron.IsInterstitialAvailable());
    EXPECT_FALSE(iron.IsRewardVideoAvailable());
    auto bundle = heard.banner();
    iron.ShowBanner(bundle);
    iron.ShowInterstitial(heard.interstitial(), false);
    iron.HideBanner();
    EXPECT_TRUE(heard.take().empty());
}

TEST_F(AdapterTest, ThePartnerPlaceholderStartsAtOnceAndAcceptsRequestsThatNeverFinish) {
    Start();
    engine::GameObject& object = scene->createObject("TorvelMediation");
    TorvelMediation& torvel = object.addComponent<TorvelMediation>();
    scene->createObject("Banner", &object).addComponent<TorvelBanner>();
    scene->createObject("Interstitial", &object).addComponent<TorvelInterstitial>();
    scene->createObject("RewardVideo", &object).addComponent<TorvelRewardVideo>();
    torvel.SetRefs();
    int called = 0;
    torvel.Init([&] { ++called; });
    EXPECT_TRUE(torvel.IsInit());
    // Checked before any frame has run, so the callback must come from within Init() itself.
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(torvel.IsInterstitialAvailable());
    EXPECT_TRUE(torvel.IsRewardVideoAvailable());
    torvel.ShowBanner(heard.banner("Bottom"));
    torvel.HideBanner();
    torvel.DestroyBanner();
    torvel.ShowInterstitial(heard.interstitial(), false);
    torvel.ShowRewardVideo(heard.reward(), false);
    Run(1.0);
    // Only the banner leaves lines. The interstitial and the rewarded request are accepted but
    // call nothing back, although both parts report an ad as available.
    EXPECT_EQ(heard.take(), (Strings{"shown Bottom", "destroyed Bottom", "hidden Bottom"}));
    EXPECT_EQ(torvel.LumbraneBanner->AndroidPlacementId, "banner_android");
    EXPECT_EQ(torvel.LumbraneBanner->IOSPlacementId, "banner_ios");
}

} // namespace
} // namespace adaptertest
