/*
 * Plays placeholder ads through the ads manager and checks what the game sees of them. SetUp()
 * registers the execution orders and switches to a development build, StartGame() builds and
 * starts a scene with managers, adapter and placeholder screens, and the tests then press buttons,
 * let time run and look at the outcome. That outcome is read from the request's callbacks, the
 * global event bundles, the storage counters and the journal of network calls. The debug panel
 * tests add their panel to the same scene, and the last test reaches it through pointer input
 * instead of direct calls.
 */
#include "AdapterFixture.h"

#include <fstream>

#include "ads/AdsDebugButtons.h"
#include "ads/AdsManager.h"
#include "ads/AdsScreensDummy.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/RemoteSettingsManager.h"
#include "core/Managers.h"
#include "core/eExecutionOrder.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/services/AnalyticsJournal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "scene/AdsTestScene.h"

namespace adaptertest {
namespace {

// The ads manager over the MAX adapter with the storage, remote settings and analytics, plus
// the dummy ad screens (each a screen object with its buttons) and the test panel.
class DummyAdsTest : public AdapterTest {
  protected:
    // The execution orders have to be in place before StartGame() loads the scene. The development
    // build matters because AdsMediation::UseDummyAdsOnDevice() stays false in a release build
    // whatever the switch says.
    void SetUp() override {
        AdapterTest::SetUp();
        engine::ExecutionOrder::set<glidepath::StorageManager>(eExecutionOrder::StorageManager);
        engine::ExecutionOrder::set<glidepath::AnalyticsManager>(eExecutionOrder::AnalyticsManager);
        engine::ExecutionOrder::set<glidepath::AdsManager>(eExecutionOrder::AdsManager);
        engine::Application::setDevelopmentBuild(true);
    }
    // The development flag is static and would carry over into whichever test runs next, so it
    // goes back to false here.
    void TearDown() override {
        AdapterTest::TearDown();
        engine::Application::setDevelopmentBuild(false);
    }

    // The builder runs inside loadScene() and fills the fixture's pointers, which are null until
    // then; start() is a separate step once the whole tree stands. Values that the managers should
    // find at their start, remote ones included, must be set before calling this.
    void StartGame() {
        engine::SceneManager::registerScene("Dummy", [this](engine::Scene& s) {
            engine::GameObject& root = s.createObject("Managers");
            root.addComponent<glidepath::Managers>();
            s.createObject("StorageManager", &root).addComponent<glidepath::StorageManager>();
            s.createObject("RemoteSettingsManager", &root).addComponent<RemoteSettingsManager>();
            s.createObject("AnalyticsManager", &root).addComponent<glidepath::AnalyticsManager>();
            engine::GameObject& adsObject = s.createObject("AdsManager", &root);
            ads = &adsObject.addComponent<glidepath::AdsManager>();
            // Set while the scene is still being built, so both values are there before start().
            ads->RemoteConfigTimeoutSeconds = 0;
            ads->ShowInterstitialPreview = false;
            engine::GameObject& max = s.createObject("MAXMediation", &adsObject);
            mediation = &max.addComponent<MAXMediation>();
            banner = &s.createObject("MAXBanner", &max).addComponent<MAXBanner>();
            interstitial = &s.createObject("MAXInterstitial", &max).addComponent<MAXInterstitial>();
            rewardVideo = &s.createObject("MAXRewardVideo", &max).addComponent<MAXRewardVideo>();
            root.getComponent<glidepath::Managers>()->Reset();

            engine::GameObject& screens = s.createObject("AdsScreensDummy");
            interstitialScreen = &s.createObject("InterstitialScreen", &screens);
            rewardScreen = &s.createObject("RewardVideoScreen", &screens);
            // Both screens begin hidden, so activeSelf() turning true later proves that a
            // placeholder was opened.
            interstitialScreen->setActive(false);
            rewardScreen->setActive(false);
            interstitialClose = &s.createObject("Close", interstitialScreen).addComponent<engine::Button>();
            rewardClose = &s.createObject("Close", rewardScreen).addComponent<engine::Button>();
            rewardFail = &s.createObject("Fail", rewardScreen).addComponent<engine::Button>();
            // Added after the screens and buttons it refers to, and wired completely before the
            // scene starts.
            dummy = &screens.addComponent<AdsScreensDummy>();
            dummy->InterstitialScreen = *interstitialScreen;
            dummy->RewardVideoScreen = *rewardScreen;
            dummy->InterstitialScreenCloseButton = *interstitialClose;
            dummy->RewardVideoScreenCloseButton = *rewardClose;
            dummy->RewardVideoScreenFailButton = *rewardFail;
        });
        scene = &engine::SceneManager::loadScene("Dummy");
        scene->start();
    }
    // Ready to show: initialised and a video loaded, the availability seen.
    void StartGameReady() {
        StartGame();
        Run(3.0);
        // A fatal assertion in a helper leaves the helper, not the test that called it: after a
        // failed start the failure is recorded but the test body still goes on.
        ASSERT_TRUE(ads->IsInit);
    }
    // Raises the button's event directly, so neither a pointer position nor a hit test is
    // involved.
    static void click(engine::Button* i_Button) { i_Button->onClick.raise(); }
    // The remote values live in the store, so this set reads and writes what the managers see.
    FirebaseRemoteConfig& remote() { return m_Remote; }
    glidepath::StorageManager& storage() { return glidepath::StorageManager::Instance(); }
    // Reads the whole journal into one string. A file that cannot be opened gives an empty string,
    // so a search in it simply finds nothing.
    std::string analyticsFile() const {
        std::ifstream in(engine::AnalyticsJournal::path("GameAnalytics"));
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Plain pointers into the loaded scene, which they do not own. They must not be used before
    // StartGame() or once the object behind them is destroyed.
    glidepath::AdsManager* ads = nullptr;
    AdsScreensDummy* dummy = nullptr;
    engine::GameObject* interstitialScreen = nullptr;
    engine::GameObject* rewardScreen = nullptr;
    engine::Button* interstitialClose = nullptr;
    engine::Button* rewardClose = nullptr;
    engine::Button* rewardFail = nullptr;

  private:
    // The test's own handle on the remote values, usable before any manager exists.
    FirebaseRemoteConfig m_Remote;
};

TEST_F(DummyAdsTest, OffTheScreensSubscribeNothingAndTheSwitchSubscribesThemAtOnce) {
    // The bundles are static and may already have subscribers, so their sizes are compared with a
    // count taken before the start. The buttons are new with each scene and can be checked against
    // 0 and 1.
    const std::size_t interstitialOpens = AdsManagerBase::InterstitialEventsGlobal.OpenEvent.size();
    const std::size_t rewardOpens = AdsManagerBase::RewardVideoEventsGlobal.OpenEvent.size();
    StartGame();
    EXPECT_FALSE(dummy->IsRegistered());
    EXPECT_EQ(AdsManagerBase::InterstitialEventsGlobal.OpenEvent.size(), interstitialOpens);
    EXPECT_EQ(rewardClose->onClick.size(), 0u);

    // No Run() stands between the switch and the checks: the screens have to subscribe within this
    // very call, not on a later frame.
    config.AdsMediation.SetForceUseDummyAdsOnDevice(true);
    EXPECT_TRUE(dummy->IsRegistered());
    EXPECT_EQ(AdsManagerBase::InterstitialEventsGlobal.OpenEvent.size(), interstitialOpens + 1);
    EXPECT_EQ(AdsManagerBase::RewardVideoEventsGlobal.OpenEvent.size(), rewardOpens + 1);
    EXPECT_EQ(rewardClose->onClick.size(), 1u);

    // Switching off must bring the sizes back to exactly the earlier count. A handler left behind
    // would be heard twice after the next switch-on.
    config.AdsMediation.SetForceUseDummyAdsOnDevice(false);
    EXPECT_FALSE(dummy->IsRegistered());
    EXPECT_EQ(AdsManagerBase::InterstitialEventsGlobal.OpenEvent.size(), interstitialOpens);
    EXPECT_EQ(rewardClose->onClick.size(), 0u);
}

TEST_F(DummyAdsTest, AWatchedPlaceholderVideoCountsAndStartsTheCoolDown) {
    remote().RewardVideoCoolDown.Value(45);
    config.AdsMediation.SetForceUseDummyAdsOnDevice(true);
    StartGameReady();
    Strings outcome;
    // Success here only means that the request was accepted. Whether the video was watched is told
    // later, through one of the two callbacks.
    EXPECT_EQ(ads->ShowRewardVideo([&] { outcome.push_back("success"); }, [&] { outcome.push_back("fail"); },
                                   "LevelCompleted_ClaimRV"),
              eRewardVideoCallResult::Success);
    Run(0.05);
    EXPECT_TRUE(rewardScreen->activeSelf()) << "the placeholder opens";
    EXPECT_TRUE(JournalOf("showRewardedAd").empty()) << "no real ad is asked for";
    // Closing without pressing Fail counts as watched: success is called once, the total goes to 1
    // and the cool-down counter takes the remote 45. The run after it is kept to 0.2 s, and the
    // counter is still expected at its full value.
    click(rewardClose);
    Run(0.2);
    EXPECT_EQ(outcome, Strings{"success"});
    EXPECT_EQ(storage().TotalVideosWatched(), 1);
    EXPECT_EQ(storage().InterstitialCoolDownCounter, 45);
}

TEST_F(DummyAdsTest, TheFailButtonFailsThenClosesWithoutSuccess) {
    config.AdsMediation.SetForceUseDummyAdsOnDevice(true);
    StartGameReady();
    Strings heardGlobal;
    // A refilled bundle keeps the global subscribers it was given at that moment, as BundleTest
    // shows, so these listeners join before the request is made.
    const auto failToken = AdsManagerBase::RewardVideoEventsGlobal.FailEvent.subscribe(
        [&](const std::string& p, const IAdNetworkError& e) {
            heardGlobal.push_back("fail " + p + " " + std::to_string(e.code));
        });
    const auto closeToken =
        AdsManagerBase::RewardVideoEventsGlobal.CloseEvent.subscribe([&](const std::string& p, bool ok) {
            heardGlobal.push_back("close " + p + (ok ? " true" : " false"));
        });
    Strings outcome;
    ads->ShowRewardVideo([&] { outcome.push_back("success"); }, [&] { outcome.push_back("fail"); },
                         "LevelFailedRevive_ReviveRV");
    Run(0.05);
    click(rewardFail);
    Run(0.2);
    // The listeners hold references to locals of this test while the bundle is static, so they
    // must be gone before the test returns.
    AdsManagerBase::RewardVideoEventsGlobal.FailEvent.unsubscribe(failToken);
    AdsManagerBase::RewardVideoEventsGlobal.CloseEvent.unsubscribe(closeToken);
    // One press gives two global events in this order: the failure with code 100, then a close
    // carrying false. The request itself hears a single "fail" and the watched total stays at 0.
    EXPECT_EQ(heardGlobal,
              (Strings{"fail LevelFailedRevive_ReviveRV 100", "close LevelFailedRevive_ReviveRV false"}));
    EXPECT_EQ(outcome, Strings{"fail"});
    EXPECT_EQ(storage().TotalVideosWatched(), 0);
}

TEST_F(DummyAdsTest, APlaceholderInterstitialCountsAsShown) {
    remote().IsInterstitialEnabled.Value(true);
    config.AdsMediation.SetForceUseDummyAdsOnDevice(true);
    StartGameReady();
    // The request may come without callbacks. The screen is expected to be active as soon as the
    // call returns, with no frame run in between.
    ads->ShowInterstitial(nullptr, "None", nullptr, nullptr, nullptr);
    EXPECT_TRUE(interstitialScreen->activeSelf());
    click(interstitialClose);
    Run(0.1);
    EXPECT_EQ(storage().TotalInterstitialsWatched(), 1);
}

TEST_F(DummyAdsTest, DestroyedTheScreensRestoreTheSwitchAndLeaveTheBundles) {
    const std::size_t opens = AdsManagerBase::RewardVideoEventsGlobal.OpenEvent.size();
    StartGame();
    // Switched on after the start on purpose: destroying the screens brings back the value from
    // when they were made, which is off here. Had the switch been on before StartGame(), the check
    // for false could not hold.
    config.AdsMediation.SetForceUseDummyAdsOnDevice(true);
    engine::destroy(dummy->gameObject());
    EXPECT_FALSE(config.AdsMediation.UseDummyAdsOnDevice()) << "back to its value when the screens were made";
    EXPECT_EQ(AdsManagerBase::RewardVideoEventsGlobal.OpenEvent.size(), opens);
}

// ---- the test panel -----------------------------------------------------------------------

class DebugButtonsTest : public DummyAdsTest {
  protected:
    // The panel joins a scene that is already running, so its object is kept inactive while the
    // label and the field are set. The label's "{0}" is where the panel writes the switch state,
    // as in "Dummy ads: False". Although the object is activated last, the panel is expected to be
    // hidden once this returns.
    void StartPanel() {
        StartGameReady();
        engine::GameObject& object = scene->createObject("AdsDebugButtons");
        object.setActive(false); // wakes once its fields are set
        label = &scene->createObject("Label", &object).addComponent<engine::Text>();
        label->setText("Dummy ads: {0}");
        panel = &object.addComponent<AdsDebugButtons>();
        panel->ForceDummyAds = *label;
        object.setActive(true);
    }
    // Taps the entry i_Count times, i_Gap seconds of real time apart.
    void tap(int i_Count, double i_Gap) {
        for (int i = 0; i < i_Count; ++i) {
            // The wait comes before each tap but the first, so no time passes after the last one:
            // tap(4, 0.45) takes 3 x 0.45 = 1.35 s. The method is called directly, so taps count
            // although the panel's object is inactive.
            if (i > 0) Run(i_Gap, 0.01);
            panel->TryOpenTestSuiteClicked();
        }
    }
    bool isOpen() const { return panel->gameObject().activeSelf(); }

    engine::Text* label = nullptr;
    AdsDebugButtons* panel = nullptr;
};

TEST_F(DebugButtonsTest, WithTheTestSuiteOffNoNumberOfTapsOpensThePanel) {
    StartPanel();
    EXPECT_FALSE(isOpen()) << "hidden when created";
    tap(12, 0.1);
    EXPECT_FALSE(isOpen());
}

TEST_F(DebugButtonsTest, FiveQuickTapsOpenItAndReportIt) {
    remote().IsTestSuiteEnabled.Value(true);
    StartPanel();
    // Five taps 0.45 s apart span 1.8 s in all, yet they open the panel: the 0.5 s limit holds
    // between neighbouring taps, not for the whole series.
    tap(4, 0.45);
    EXPECT_FALSE(isOpen()) << "four taps";
    Run(0.45, 0.01);
    tap(1, 0.0);
    EXPECT_TRUE(isOpen()) << "the fifth tap within 0.5 s of the fourth";
    EXPECT_EQ(panel->ClickCounter, 5);
    // Read with no frame run since the fifth tap, so the event has to be in the file by the time
    // that tap returns.
    EXPECT_NE(analyticsFile().find("TestSuite:ShowingAdsDebugButtons"), std::string::npos) << analyticsFile();
    EXPECT_EQ(label->text(), "Dummy ads: False");
    panel->Close();
    EXPECT_FALSE(isOpen());
}

TEST_F(DebugButtonsTest, APauseLongerThanTheAllowedGapStartsTheCountAgain) {
    remote().IsTestSuiteEnabled.Value(true);
    StartPanel();
    tap(4, 0.1);
    // 0.6 s is over the limit, and the first tap after it counts as 1, not 0. The four later taps
    // therefore reach 4, and one more makes the five that open the panel.
    Run(0.6, 0.01);
    tap(4, 0.1);
    EXPECT_FALSE(isOpen()) << "four, a pause, four more";
    tap(1, 0.0);
    EXPECT_TRUE(isOpen());
}

TEST_F(DebugButtonsTest, TheButtonsReachTheManagerAndTheNetwork) {
    StartPanel();
    panel->ToggleForceDummyAds(label);
    EXPECT_TRUE(config.AdsMediation.UseDummyAdsOnDevice());
    EXPECT_EQ(label->text(), "Dummy ads: True");
    // Back to off, so that the next call reaches the network instead of a placeholder.
    panel->ToggleForceDummyAds(label);
    Run(1.2); // a video loaded
    panel->TestShowRewardVideo();
    EXPECT_EQ(JournalOf("showRewardedAd").at(0)["placement"], AdsDebugButtons::k_TestPlacement);
    net().closeFullScreenAd();
    Run(0.2);
    panel->ShowMediationDebugPanel();
    EXPECT_TRUE(net().isMediationDebuggerShowing());
    remote().IsBannerEnabled.Value(true);
    panel->TestShowBanner();
    panel->TestHideBanner();
    panel->TestDestroyBanner();
    // Show, hide and destroy together leave one creation and one hide: destroying must not add a
    // second hideBanner entry.
    EXPECT_EQ(JournalOf("createBanner").size(), 1u);
    EXPECT_EQ(JournalOf("hideBanner").size(), 1u);
    panel->TestFailBanner();
    panel->TestFailInterstitial();
    // Time for the reload to come. One load in the whole journal also means that no interstitial
    // was loaded earlier in this test.
    Run(2.1);
    EXPECT_EQ(JournalOf("loadInterstitial").size(), 1u) << "the simulated failure's reload";
}

// ---- the hidden entry in the scene ---------------------------------------------------------

TEST_F(DummyAdsTest, FiveTapsOnTheWelcomeScreensTopLeftCornerOpenTheTestPanel) {
    remote().IsTestSuiteEnabled.Value(true);
    StartGame();
    // A welcome screen like the menus build: a screen object whose "Canvas Group" holds the UI.
    engine::UiSystem::of(*scene);
    engine::GameObject& menus = scene->createObject("Menus");
    menus.addComponent<engine::Canvas>();
    menus.addComponent<engine::CanvasScaler>();
    engine::GameObject& welcome = scene->createObject("Screen_Welcome", &menus);
    // The screen and its group stretch over their parents, so the corner tapped below lies within
    // them.
    engine::RectTransform::of(welcome).stretch();
    engine::GameObject& group = scene->createObject("Canvas Group", &welcome);
    engine::RectTransform::of(group).stretch();
    // Hidden while the tools are built, as the menus build their screens, and opened after.
    welcome.setActive(false);
    glidepath::buildAdsTestTools(*scene);
    welcome.setActive(true);
    Run(0.05);
    // The argument includes inactive objects, which is needed because the panel is hidden at this
    // point.
    AdsDebugButtons* debug = scene->findObjectOfType<AdsDebugButtons>(true);
    ASSERT_NE(debug, nullptr);
    engine::GameObject* panel = &debug->gameObject();
    EXPECT_FALSE(panel->activeSelf());
    // Real pointer presses, unlike tap(), so the hit area and its link to the panel are covered
    // too. The 0.2 s between them stays under the 0.5 s limit.
    for (int i = 0; i < 5; ++i) {
        engine::Input::pointerDown({20.0f, 20.0f});
        engine::Input::pointerUp({20.0f, 20.0f});
        Run(0.2);
    }
    EXPECT_TRUE(panel->activeSelf());
}

} // namespace
} // namespace adaptertest
