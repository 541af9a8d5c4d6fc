/*
 * Drives a simulated ad network through its public calls on a stepped clock and compares what it
 * reports with lists of expected text. A test changes settings with configure, starts the network
 * with initialise, moves time with runFor or frame, then reads recorder->take(), which hands over
 * the notes since the last call. Readiness is asked from net() directly, and the journal file
 * gives a second record of calls and notifications. The network is one shared instance, so tests
 * that repeat a session within one body reset it first.
 */
#include "AdNetworkFixture.h"

#include <algorithm>
#include <set>

#include "engine/services/AdNetworkPump.h"
#include "engine/services/AdNetworkView.h"
#include "engine/services/DisplayMetrics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace adnettest {
namespace {

using Strings = std::vector<std::string>;

// ---- start-up -----------------------------------------------------------------------------

TEST_F(AdNetworkTest, StartsAfterItsDelayOnlyWithAKeyItAccepts) {
    struct Case {
        const char* registered;
        const char* given;
        bool starts;
    };
    const Case cases[] = {
        {"", "any-key", true}, // no registered key: any non-empty key
        {"abc-key", "abc-key", true},
        {"abc-key", "abc-kez", false},
        {"", "", false}, // no key at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.registered) + " / " + c.given);
        // A second initialize on a running network changes nothing, so without the reset a case
        // would keep the start of the one before.
        net().reset();
        configure([&](engine::AdNetworkSettings& s) { s.sdkKey = c.registered; });
        net().setSdkKey(c.given);
        net().initialize(false);
        // The start delay is 0.5 s: at 0.45 s a good key must not have started yet, and at 0.55 s
        // it must have.
        runFor(0.45);
        EXPECT_FALSE(net().isInitialized());
        runFor(0.1);
        EXPECT_EQ(net().isInitialized(), c.starts);
        EXPECT_EQ(recorder->take(), c.starts ? Strings{"sdkInitialized 1"} : Strings{});
        const nlohmann::json init = [&] {
            nlohmann::json last;
            for (const nlohmann::json& l : journal())
                if (l["op"] == "initialize") last = l;
            return last;
        }();
        // A null code marks an accepted start. A refused key sends the game no notification, so
        // the cause has to be read from the journal.
        EXPECT_EQ(init["code"].is_null(), c.starts) << init.dump();
        if (!c.starts) {
            EXPECT_EQ(init["code"], engine::AdNetwork::kInvalidKeyCode);
        }
    }
}

TEST_F(AdNetworkTest, ReportsTheConsentDialogStateOfItsSettingsFromItsOwnThread) {
    configure([](engine::AdNetworkSettings& s) { s.consentDialogState = 2; });
    net().setSdkKey(kKey);
    net().initialize(true);
    net().initialize(true); // a second start changes nothing
    runFor(1.0);
    EXPECT_EQ(recorder->take(), Strings{"sdkInitialized 2"});
    EXPECT_TRUE(recorder->allOffMainThread());
    EXPECT_TRUE(net().consentGiven());
}

// ---- loading ------------------------------------------------------------------------------

TEST_F(AdNetworkTest, ALoadIsReadyAfterItsLatencyAndOneAdPerUnitAtATime) {
    initialise();
    const double start = engine::Time::realtimeAsDouble();
    net().loadInterstitial(kInterstitial);
    net().loadInterstitial(kInterstitial); // already loading: nothing more
    runFor(0.97);
    EXPECT_FALSE(net().isInterstitialReady(kInterstitial));
    runFor(0.05);
    EXPECT_TRUE(net().isInterstitialReady(kInterstitial));
    EXPECT_EQ(recorder->take(), Strings{"interstitialLoaded unit-interstitial"});
    // Notes go out at frame starts, so one may come up to a frame (1/60 s) later than the exact
    // second.
    EXPECT_NEAR(recorder->times().back() - start, 1.0, 1.0 / 60.0 + 1e-9);
    net().loadInterstitial(kInterstitial); // already loaded: nothing more
    runFor(2.0);
    EXPECT_TRUE(recorder->take().empty());
}

TEST_F(AdNetworkTest, LoadFailuresCarryTheirCause) {
    net().loadRewardedAd(kRewarded); // before the SDK is ready
    runFor(0.05);
    EXPECT_EQ(recorder->take(), Strings{"rewardedLoadFailed unit-rewarded -1"});
    // Naming a rewarded unit makes any other rewarded id an error. A fill rate of 0 makes the
    // interstitial load fail, and 777 differs from the 204 of the banner test, so it must come
    // from these settings.
    configure([](engine::AdNetworkSettings& s) {
        s.rewarded.adUnit = kRewarded;
        s.interstitial.fillRate = 0.0;
        s.noFillCode = 777;
    });
    initialise();
    net().loadRewardedAd("someone-elses-unit");
    net().loadInterstitial(kInterstitial);
    // Only the unknown unit answers this early; the load with no fill still runs its full 1 s and
    // reports in the next step, at 1.05 s.
    runFor(0.05);
    EXPECT_EQ(recorder->take(), Strings{"rewardedLoadFailed someone-elses-unit -5603"});
    runFor(1.0);
    EXPECT_EQ(recorder->take(), Strings{"interstitialLoadFailed unit-interstitial 777"})
        << "no fill after the load's latency";
    EXPECT_FALSE(net().isInterstitialReady(kInterstitial));
}

TEST_F(AdNetworkTest, TheFillRateIsDrawnFromTheSeededSource) {
    configure([](engine::AdNetworkSettings& s) { s.interstitial.fillRate = 0.5; });
    // One whole session from a fixed seed. It uses 24 different units because a unit takes only
    // one load at a time. The notes are sorted so that the comparison is about which units filled,
    // not about the order of delivery.
    auto outcomes = [&] {
        net().reset();
        recorder->take();
        engine::Random::seed(42);
        initialise();
        for (int i = 0; i < 24; ++i)
            net().loadInterstitial("unit-" + std::to_string(i));
        runFor(1.1);
        Strings notes = recorder->take();
        std::sort(notes.begin(), notes.end());
        return notes;
    };
    const Strings first = outcomes();
    EXPECT_EQ(outcomes(), first) << "the same seed fills the same loads";
    const auto filled = std::count_if(first.begin(), first.end(), [](const std::string& n) {
        return n.rfind("interstitialLoaded", 0) == 0;
    });
    EXPECT_EQ(first.size(), 24u);
    // Half of 24 is 12; the wide band of 5 to 19 leaves room for chance and still rules out a rate
    // treated as 0 or 1.
    EXPECT_GT(filled, 4);
    EXPECT_LT(filled, 20);
}

// ---- the full-screen placeholder ------------------------------------------------------------

class FullScreenTest : public AdNetworkTest {
  protected:
    // Starts the network, loads one ad, lets 1.05 s pass for the 1 s load and shows it. The load's
    // note is dropped here but the show's is not, so Displayed is the first note a test sees.
    // Settings that the start or the load depends on must be configured before this call.
    void loadAndShow(engine::AdFormat i_Format, const std::string& i_Placement) {
        initialise();
        if (i_Format == engine::AdFormat::Rewarded)
            net().loadRewardedAd(kRewarded);
        else
            net().loadInterstitial(kInterstitial);
        runFor(1.05);
        recorder->take();
        if (i_Format == engine::AdFormat::Rewarded)
            net().showRewardedAd(kRewarded, i_Placement);
        else
            net().showInterstitial(kInterstitial, i_Placement);
        shownAt = engine::Time::realtimeAsDouble();
    }
    engine::AdNetworkView& view() { return *net().view(); }
    // Press and release at one point with no frame between them. The click takes effect during
    // these two calls: tests look at its outcome straight after.
    static void tap(engine::Vec2 i_Window) {
        engine::Input::pointerDown(i_Window);
        engine::Input::pointerUp(i_Window);
    }

    double shownAt = 0;
};

TEST_F(FullScreenTest, ShowsKindPlacementAndCountdownAndTakesEveryPointer) {
    // A game button filling the screen below the ad.
    engine::GameObject& canvasObject = scene.createObject("GameCanvas");
    canvasObject.addComponent<engine::Canvas>().setSortingOrder(100);
    canvasObject.addComponent<engine::CanvasScaler>();
    engine::GameObject& game = scene.createObject("GameButton", &canvasObject);
    engine::RectTransform::of(game).stretch();
    game.addComponent<engine::UiImage>();
    int gameClicks = 0;
    game.addComponent<engine::Button>().onClick.subscribe([&] { ++gameClicks; });

    loadAndShow(engine::AdFormat::Interstitial, "LevelEnd");
    frame();
    ASSERT_TRUE(net().isFullScreenAdShowing());
    EXPECT_EQ(recorder->take(), Strings{"interstitialDisplayed unit-interstitial"});
    const engine::GameObject* ad = view().gameObject().findDeep("FullScreenAd");
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->findDeep("Kind")->getComponent<engine::Text>()->text(), "Interstitial");
    EXPECT_EQ(ad->findDeep("Placement")->getComponent<engine::Text>()->text(), "LevelEnd");
    EXPECT_EQ(ad->findDeep("Countdown")->getComponent<engine::Text>()->text(), "5");
    for (engine::Vec2 p :
         {engine::Vec2(5.0f, 5.0f), engine::Vec2(270.0f, 480.0f), engine::Vec2(535.0f, 955.0f)}) {
        tap(p);
        EXPECT_TRUE(engine::EventSystem::of(scene).isPointerOverUi());
    }
    EXPECT_EQ(gameClicks, 0) << "the ad takes every pointer while it is up";
    runFor(2.0);
    EXPECT_EQ(ad->findDeep("Countdown")->getComponent<engine::Text>()->text(), "3");

    // An interstitial may be closed early: about 3 s are still on the countdown here. The view
    // gives the button's place, so the test does not depend on the layout.
    tap(view().closeButtonWindowPosition());
    EXPECT_FALSE(net().isFullScreenAdShowing());
    frame();
    EXPECT_EQ(recorder->take(), Strings{"interstitialHidden unit-interstitial"});
    tap(engine::Vec2(270.0f, 480.0f));
    EXPECT_EQ(gameClicks, 1) << "closed, the pointer reaches the game again";
}

TEST_F(FullScreenTest, ARewardedAdPaysOnlyWhenItsCountdownReachesZero) {
    loadAndShow(engine::AdFormat::Rewarded, "LevelCompleted_ClaimRV");
    runFor(9.9);
    net().closeFullScreenAd();
    frame();
    EXPECT_EQ(recorder->take(), (Strings{"rewardedDisplayed unit-rewarded", "rewardedHidden unit-rewarded"}))
        << "closed at 9.9 s of 10: no reward";

    net().loadRewardedAd(kRewarded);
    runFor(1.05);
    recorder->take();
    net().showRewardedAd(kRewarded, "LevelCompleted_ClaimRV");
    const double start = engine::Time::realtimeAsDouble();
    runFor(10.05);
    EXPECT_TRUE(net().isFullScreenAdShowing()) << "the player closes it";
    net().closeFullScreenAd();
    frame();
    EXPECT_EQ(recorder->take(),
              (Strings{"rewardedDisplayed unit-rewarded", "rewardReceived unit-rewarded coins 1",
                       "rewardedHidden unit-rewarded"}));
    // take() leaves the times in place. The last belongs to Hidden and the one before it to the
    // reward, which may be off by two frames around the 10 s mark.
    EXPECT_NEAR(recorder->times()[recorder->times().size() - 2] - start, 10.0, 2.0 / 60.0);
}

TEST_F(FullScreenTest, WithAutoCloseThePlaceholderClosesItselfAtZero) {
    configure([](engine::AdNetworkSettings& s) { s.autoClose = true; });
    loadAndShow(engine::AdFormat::Interstitial, "None");
    runFor(4.9);
    EXPECT_TRUE(net().isFullScreenAdShowing());
    runFor(0.2);
    EXPECT_FALSE(net().isFullScreenAdShowing());
    EXPECT_EQ(recorder->take(),
              (Strings{"interstitialDisplayed unit-interstitial", "interstitialHidden unit-interstitial"}));
    EXPECT_NEAR(recorder->times().back() - shownAt, 5.0, 2.0 / 60.0);
}

TEST_F(FullScreenTest, TheCountdownRunsOnRealTime) {
    loadAndShow(engine::AdFormat::Rewarded, "LevelFailedRevive_ReviveRV");
    // Stops scaled game time. The 10 s countdown must still run out in the 10.1 s of real time
    // that follow.
    engine::Time::setTimeScale(0.0f);
    runFor(10.1);
    engine::Time::setTimeScale(1.0f);
    EXPECT_EQ(recorder->take(),
              (Strings{"rewardedDisplayed unit-rewarded", "rewardReceived unit-rewarded coins 1"}));
}

TEST_F(FullScreenTest, AShowThatCannotDisplayFailsWithItsCode) {
    initialise();
    net().showInterstitial(kInterstitial, "None"); // nothing loaded
    frame();
    EXPECT_EQ(recorder->take(), Strings{"interstitialDisplayFailed unit-interstitial -24"});

    net().loadInterstitial(kInterstitial);
    net().loadRewardedAd(kRewarded);
    runFor(1.05);
    recorder->take();
    net().showInterstitial(kInterstitial, "None");
    net().showRewardedAd(kRewarded, "None"); // one full-screen ad at a time
    frame();
    EXPECT_EQ(recorder->take(), (Strings{"interstitialDisplayed unit-interstitial",
                                         "rewardedDisplayFailed unit-rewarded -23"}));
    EXPECT_TRUE(net().isRewardedAdReady(kRewarded)) << "the refused video stays loaded";
    // The close's Hidden note waits for the next frame, so it heads the list checked after the
    // failed show.
    net().closeFullScreenAd();

    // A rate of 1 makes the display fail for certain, and -99 differs from the -24 and -23 above,
    // so it can only be the configured code.
    configure([](engine::AdNetworkSettings& s) {
        s.displayFailRate = 1.0;
        s.displayFailCode = -99;
    });
    net().showRewardedAd(kRewarded, "None");
    frame();
    EXPECT_EQ(recorder->take(),
              (Strings{"interstitialHidden unit-interstitial", "rewardedDisplayFailed unit-rewarded -99"}));
    EXPECT_FALSE(net().isRewardedAdReady(kRewarded)) << "a failed display uses the ad up";
    EXPECT_FALSE(net().isFullScreenAdShowing());
}

// ---- banners ------------------------------------------------------------------------------

TEST_F(AdNetworkTest, ABannerIsDrawnOnceItHasLoadedAndIsShown) {
    initialise();
    net().createBanner(kBanner);
    net().setBannerPlacement(kBanner, "banner_android");
    // The request is remembered: the banner appears by itself once its 0.5 s load is done, between
    // the two checks at 0.45 s and 0.55 s.
    net().showBanner(kBanner);
    runFor(0.45);
    EXPECT_FALSE(net().isBannerShowing()) << "shown before it loaded";
    runFor(0.1);
    EXPECT_TRUE(net().isBannerShowing());
    frame();
    EXPECT_TRUE(net().view()->isBannerDrawn());
    net().hideBanner(kBanner);
    frame();
    EXPECT_FALSE(net().view()->isBannerDrawn());
    EXPECT_EQ(recorder->take(), Strings{"bannerLoaded unit-banner"});
}

TEST_F(AdNetworkTest, ABannerLoadsOnceAndFailsOrLoadsNeverBoth) {
    configure([](engine::AdNetworkSettings& s) { s.banner.fillRate = 0.0; });
    initialise();
    net().createBanner(kBanner);
    net().showBanner(kBanner);
    runFor(3.0);
    EXPECT_EQ(recorder->take(), Strings{"bannerLoadFailed unit-banner 204"});
    EXPECT_FALSE(net().isBannerShowing());

    configure([](engine::AdNetworkSettings&) {});
    net().createBanner(kBanner);
    // Destroying drops the pending load, so 1 s, twice its length, passes with neither a
    // bannerLoaded nor a bannerLoadFailed.
    net().destroyBanner(kBanner); // gone before it loaded: nothing to report
    runFor(1.0);
    EXPECT_TRUE(recorder->take().empty());
}

// ---- delivery and the journal -------------------------------------------------------------

// Reads the network at the start of its update, like game code.
class ReadyWatcher : public engine::Behaviour {
  public:
    // Real time of the first update that found the ad ready. It gets one entry at most, because
    // update adds only while it is empty.
    std::vector<double> seenReady;

  protected:
    void update() override {
        if (engine::AdNetwork::instance().isInterstitialReady("unit-interstitial") && seenReady.empty())
            seenReady.push_back(engine::Time::realtimeAsDouble());
    }
};

TEST_F(AdNetworkTest, NotificationsAreDeliveredAtTheStartOfTheFrameTheyFallDue) {
    ReadyWatcher& watcher = scene.createObject("Watcher").addComponent<ReadyWatcher>();
    initialise();
    // 0.5 s load on a 1/60 s clock: due exactly at a frame start.
    configure([](engine::AdNetworkSettings& s) { s.interstitial.loadSeconds = 0.5; });
    const double start = engine::Time::realtimeAsDouble();
    net().loadInterstitial(kInterstitial);
    runFor(1.0);
    ASSERT_EQ(watcher.seenReady.size(), 1u);
    // 0.5 s is 30 frames of 1/60 s. The tolerance of 1e-6 s is far below one frame, so a network
    // that ran after the watcher's update would be seen a frame late and fail.
    EXPECT_NEAR(watcher.seenReady[0] - start, 0.5, 1e-6) << "the frame at the due time already sees it";
}

TEST_F(AdNetworkTest, EveryCallAndNotificationIsOneJournalLineWithTheKeyMasked) {
    initialise();
    net().loadInterstitial(kInterstitial);
    runFor(1.05);
    net().showInterstitial(kInterstitial, "Placement");
    frame();
    net().closeFullScreenAd();
    frame();
    const std::vector<nlohmann::json> lines = journal();
    // Calls and notifications share one file in the order they happened. closeFullScreenAd has no
    // line of its own; only the interstitialHidden it leads to is written. The indexes used
    // further down follow this list: 0 is setSdkKey, 1 initialize, 2 sdkInitialized and 5
    // showInterstitial.
    EXPECT_EQ(journalOps(),
              (Strings{"setSdkKey", "initialize", "sdkInitialized", "loadInterstitial", "interstitialLoaded",
                       "showInterstitial", "interstitialDisplayed", "interstitialHidden"}));
    for (const nlohmann::json& line : lines) {
        std::set<std::string> keys;
        for (const auto& [key, value] : line.items())
            keys.insert(key);
        EXPECT_EQ(keys, (std::set<std::string>{"t", "op", "format", "placement", "code", "value"}))
            << line.dump();
    }
    EXPECT_EQ(lines[0]["value"], "****6789");
    EXPECT_EQ(lines[5]["format"], "interstitial");
    EXPECT_EQ(lines[5]["placement"], "Placement");
    EXPECT_EQ(lines[5]["value"], kInterstitial);
    EXPECT_NEAR(lines[2]["t"].get<double>() - lines[1]["t"].get<double>(), 0.5, 1e-3);
    // Searches the raw text rather than the parsed values, so the key would be found in any field.
    // The first 20 characters are enough, and leave aside the last four, which may appear.
    std::ifstream in(dataDir / "ads" / "mediation.jsonl");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find(std::string(kKey).substr(0, 20)), std::string::npos)
        << "the key never reaches the file";
}

TEST_F(AdNetworkTest, MaskingKeepsOnlyTheLastFourCharacters) {
    EXPECT_EQ(engine::AdNetworkLog::mask("abcdefgh"), "****efgh");
    EXPECT_EQ(engine::AdNetworkLog::mask("abcd"), "****");
    EXPECT_EQ(engine::AdNetworkLog::mask(""), "****");
}

// Lines asked for every few frames are written from a kept buffer; whatever a line holds, the
// text must be the one nlohmann writes.
TEST_F(AdNetworkTest, KeptBufferWritesTheJournalsOwnText) {
    using Line = engine::AdNetworkLog::Line;
    auto make = [](double t, std::string op, std::optional<std::string> format,
                   std::optional<std::string> placement, std::optional<int> code,
                   nlohmann::ordered_json value) {
        Line l;
        l.t = t;
        l.op = std::move(op);
        l.format = std::move(format);
        l.placement = std::move(placement);
        l.code = code;
        l.value = std::move(value);
        return l;
    };
    // The first seven lines can be written from the buffer, the last two cannot. They cover times
    // with more than three decimals, quotes, a backslash, control characters, a negative and a
    // zero code, and 18446744073709551615, the largest unsigned 64-bit number, which a signed
    // 64-bit type cannot hold.
    const std::vector<Line> lines = {
        make(0.0, "isRewardedAdReady", "rewarded", std::nullopt, std::nullopt, true),
        make(12.3456, "isInterstitialReady", "interstitial", std::nullopt, std::nullopt, false),
        make(3.0, "rewardedLoadFailed", "rewarded", std::nullopt, -1003, "ad-unit-7"),
        make(1234567.0005, "showRewardedAd", "rewarded", "Double \"coins\"\\end", std::nullopt, nullptr),
        make(0.0004, "setBannerPlacement", "banner", "tab\there\nnew\x01\x1f\x7f", 0, 42),
        make(7.5, "rewardReceived", "rewarded", std::nullopt, std::nullopt, 2.5),
        make(7.5, "sdkInitialized", std::nullopt, std::nullopt, std::nullopt, 18446744073709551615ull),
        make(1.0, "showInterstitial", "interstitial", "caf\xc3\xa9", std::nullopt, nullptr),
        make(2.0, "initialize", std::nullopt, std::nullopt, std::nullopt, {{"consent", true}}),
    };
    // Starts with old content, because the text must replace what the buffer holds and not be
    // added to it.
    std::string buffer = "left over from the last line";
    // The bound 7 depends on the order of the list, so a new line that the buffer can write
    // belongs before the two refused ones and raises it.
    for (std::size_t i = 0; i < 7; ++i) {
        ASSERT_TRUE(engine::AdNetworkLog::formatInto(buffer, lines[i])) << i;
        EXPECT_EQ(buffer, engine::AdNetworkLog::toJson(lines[i])) << i;
    }
    EXPECT_FALSE(engine::AdNetworkLog::formatInto(buffer, lines[7])) << "text outside ASCII goes to nlohmann";
    EXPECT_FALSE(engine::AdNetworkLog::formatInto(buffer, lines[8])) << "so does a structured value";
}

TEST_F(AdNetworkTest, TheSameCallsWriteTheSameJournal) {
    // Half the loads fail by chance, so the journal depends on the seed, and ads that do show
    // close themselves because the session never does it.
    configure([](engine::AdNetworkSettings& s) {
        s.rewarded.fillRate = 0.5;
        s.autoClose = true;
    });
    // Everything the file depends on goes back to its start: the network, the old journal, the
    // clock that stamps the lines and the random source. Missing one of them could make the second
    // text differ.
    auto session = [&] {
        net().reset();
        std::filesystem::remove_all(dataDir);
        engine::Time::reset();
        engine::Random::seed(9);
        initialise();
        for (int i = 0; i < 6; ++i) {
            net().loadRewardedAd(kRewarded);
            runFor(1.05);
            net().showRewardedAd(kRewarded, "P" + std::to_string(i));
            runFor(10.1);
        }
        std::ifstream in(dataDir / "ads" / "mediation.jsonl");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string first = session();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(session(), first);
}

TEST(DisplayMetricsTest, WithoutADisplayTheDensityIsTheBaseline) {
    // The override is static and outlives a test, so it is cleared before the first check and
    // again at the end.
    engine::DisplayMetrics::setDpiOverride(std::nullopt);
    EXPECT_EQ(engine::DisplayMetrics::dpi(), 160.0f);
    engine::DisplayMetrics::setDpiOverride(480.0f);
    EXPECT_EQ(engine::DisplayMetrics::dpi(), 480.0f);
    engine::DisplayMetrics::setDpiOverride(std::nullopt);
}

} // namespace
} // namespace adnettest
