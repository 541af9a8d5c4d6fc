/*
 * Checks the parts the ads code is built on: the error record, the event bundles and the ads
 * configuration. A bundle holds one event per slot and a placement, and raising a slot passes that
 * placement to its subscribers; a request's bundle is refilled from a global one plus the caller's
 * own callbacks. The bundle tests therefore work on local objects and compare the lines their
 * callbacks wrote. The configuration tests need a loaded scene, because the values they read and
 * write live in the remote settings manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/MediationError.h"
#include "ads/MediationEvents.h"
#include "analytics/RemoteSettingsManager.h"
#include "core/config/AdsMediation.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/SceneManager.h"

namespace {

using namespace QuarrixSDKSlim;
using Strings = std::vector<std::string>;

// ---- the error record ---------------------------------------------------------------------

TEST(AdNetworkErrorTest, ReadsItsCodeFromTextAndPrintsCodeThenDescription) {
    struct Case {
        const char* code;
        int expected;
    };
    // The whole text has to be a number. Spaces around it and a leading sign are accepted, but
    // "12x" gives 0 rather than 12, and a value too large for an int gives 0 rather than the
    // largest int.
    const Case cases[] = {{"42", 42}, {"-23", -23}, {" 7 ", 7}, {"+5", 5},
                          {"abc", 0}, {"", 0},      {"12x", 0}, {"99999999999", 0}};
    for (const Case& c : cases) {
        const IAdNetworkError error(std::string(c.code), "unit");
        EXPECT_EQ(error.getCode(), c.expected) << c.code;
        EXPECT_EQ(error.getErrorCode(), c.expected) << c.code;
    }
    const IAdNetworkError fromText(std::string("abc"), "ad-unit-1");
    // The text form prints the parsed code, so the original "abc" is lost and appears as 0.
    EXPECT_EQ(fromText.ToString(), "0 : ad-unit-1");
    const IAdNetworkError fromInt(204, "ad-unit-2");
    EXPECT_EQ(fromInt.ToString(), "204 : ad-unit-2");
    EXPECT_EQ(fromInt.getDescription(), "ad-unit-2");
}

// ---- bundles ------------------------------------------------------------------------------

// Every callback writes "<who>:<slot>:<placement>[:extra]".
struct Journal {
    // The callbacks made below hold a pointer to this object, so it must stay in place for as long
    // as a bundle may still raise them.
    Strings lines;
    // Serves any slot that passes just the placement, in all three kinds of bundle. banner("a",
    // "shown") raised for "Top" writes "a:shown:Top". i_Who is copied into the callback but i_Slot
    // is kept as a pointer, so pass a literal.
    BannerShown banner(const std::string& i_Who, const char* i_Slot) {
        return
            [this, i_Who, i_Slot](const std::string& p) { lines.push_back(i_Who + ":" + i_Slot + ":" + p); };
    }
    BannerFailed failed(const std::string& i_Who) {
        return [this, i_Who](const std::string& p, const IAdNetworkError& e) {
            lines.push_back(i_Who + ":failed:" + p + ":" + std::to_string(e.code));
        };
    }
    RewardVideoClose closed(const std::string& i_Who) {
        return [this, i_Who](const std::string& p, bool ok) {
            lines.push_back(i_Who + ":closed:" + p + ":" + (ok ? "1" : "0"));
        };
    }
    // Hands over the lines and leaves the journal empty, so each check sees just what was raised
    // since the previous one.
    Strings take() { return std::exchange(lines, {}); }
};

TEST(BundleTest, ARaiseWithoutSubscribersDoesNothingAndEveryRaiseCarriesThePlacement) {
    BannerEvents banner;
    banner.OnShown();
    banner.OnFailed(IAdNetworkError(1, "x"));
    Journal j;
    banner.ShownEvent.subscribe(j.banner("a", "shown"));
    banner.FailedEvent.subscribe(j.failed("a"));
    banner.OnShown();
    // The placement is read when an event is raised, not when a handler subscribes: the same two
    // subscribers hear "None" before this line and "Top" after it.
    banner.PlacementId = "Top";
    banner.OnFailed(IAdNetworkError(3, "x"));
    banner.OnHidden(); // nobody listens
    EXPECT_EQ(j.take(), (Strings{"a:shown:None", "a:failed:Top:3"}));

    RewardVideoEvents reward;
    reward.CloseEvent.subscribe(j.closed("b"));
    reward.OnClosed(true);
    EXPECT_EQ(j.take(), Strings{"b:closed:None:1"});
}

TEST(BundleTest, RefillingHearsTheGlobalSubscribersFirstAndEachOnceHoweverOften) {
    Journal j;
    InterstitialEvents global;
    global.OpenEvent.subscribe(j.banner("global1", "open"));
    global.OpenEvent.subscribe(j.banner("global2", "open"));
    InterstitialEvents request;
    for (int i = 0; i < 3; ++i)
        request.ResetCallbacks(global, nullptr, nullptr, nullptr, nullptr, "None");
    // Three refills still leave two subscribers, not six, because a refill replaces what the
    // bundle held instead of adding to it.
    EXPECT_EQ(request.OpenEvent.size(), 2u);
    EXPECT_TRUE(request.ShownEvent.empty());
    request.OnOpened();
    EXPECT_EQ(j.take(), (Strings{"global1:open:None", "global2:open:None"}));

    // The caller's callbacks go behind the global ones, so on a raise the global subscribers are
    // heard first.
    request.ResetCallbacks(global, j.banner("mine", "shown"), j.banner("mine", "open"), nullptr, nullptr,
                           "LevelEnd");
    request.OnOpened();
    request.OnShownSuccess();
    EXPECT_EQ(j.take(), (Strings{"global1:open:LevelEnd", "global2:open:LevelEnd", "mine:open:LevelEnd",
                                 "mine:shown:LevelEnd"}));
    request.ResetCallbacks(global, nullptr, nullptr, nullptr, nullptr, "None");
    request.OnOpened();
    EXPECT_EQ(j.take(), (Strings{"global1:open:LevelEnd", "global2:open:LevelEnd"}))
        << "\"None\" keeps the previous placement; the old callbacks are gone";
}

TEST(BundleTest, ResetCallbacksPutsEachCallbackInItsOwnSlot) {
    Journal j;
    BannerEvents global;
    BannerEvents banner;
    // Shown, hidden and destroyed callbacks share one type, so the compiler would accept them in
    // the wrong order. Each one names its slot, and the events are raised in another order than
    // the parameters, so a mix-up shows in the lines.
    banner.ResetCallbacks(global, j.banner("r", "shown"), j.banner("r", "hidden"), j.failed("r"),
                          j.banner("r", "destroyed"), "B");
    banner.OnDestroyed();
    banner.OnHidden();
    banner.OnShown();
    banner.OnFailed(IAdNetworkError(9, ""));
    EXPECT_EQ(j.take(), (Strings{"r:destroyed:B", "r:hidden:B", "r:shown:B", "r:failed:B:9"}));

    RewardVideoEvents rglobal;
    RewardVideoEvents reward;
    reward.ResetCallbacks(
        rglobal, j.banner("v", "success"), j.banner("v", "open"), j.closed("v"),
        [&](const std::string& p, const IAdNetworkError&) { j.lines.push_back("v:fail:" + p); }, "Claim");
    reward.OnOpened();
    reward.OnSuccess();
    reward.OnClosed(false);
    reward.OnFailed(IAdNetworkError(1, ""));
    EXPECT_EQ(j.take(), (Strings{"v:open:Claim", "v:success:Claim", "v:closed:Claim:0", "v:fail:Claim"}));
}

TEST(BundleTest, InjectingReplacesOrAppendsAndNeverCopiesThePlacement) {
    Journal j;
    RewardVideoEvents source;
    source.PlacementId = "Source";
    source.SuccessEvent.subscribe(j.banner("source", "success"));
    RewardVideoEvents target;
    target.SuccessEvent.subscribe(j.banner("target", "success"));
    // With true the source's subscribers are added behind the target's own.
    target.InjectCallBacks(source, true);
    target.OnSuccess();
    EXPECT_EQ(j.take(), (Strings{"target:success:None", "source:success:None"}));
    // With false the target is emptied first. That drops its own handler and also the copy from
    // the call before, which is why "source" is heard once and not twice.
    target.InjectCallBacks(source, false);
    target.OnSuccess();
    EXPECT_EQ(j.take(), Strings{"source:success:None"});
    // Only subscribers travel. The lines above already say "None" although the source's placement
    // is "Source".
    EXPECT_EQ(target.PlacementId, "None");
}

TEST(BundleTest, ACopyIsIndependentAndAMemberIsUnsubscribedByIdentity) {
    struct Listener {
        Strings heard;
        void onShown(const std::string& p) { heard.push_back(p); }
    } listener;
    BannerEvents global;
    global.ShownEvent.subscribe(&listener, &Listener::onShown);
    // A member handler is identified by its object and method together, so this second call adds
    // nothing and a single unsubscribe removes it.
    global.ShownEvent.subscribe(&listener, &Listener::onShown); // held once
    BannerEvents request;
    request.ResetCallbacks(global, nullptr, nullptr, nullptr, nullptr, "R");
    global.ShownEvent.unsubscribe(&listener, &Listener::onShown);
    global.OnShown();
    request.OnShown();
    // One entry proves three things: the global bundle no longer calls the listener (that would
    // add "None"), the request's copy still does, and it holds the handler once.
    EXPECT_EQ(listener.heard, Strings{"R"}) << "the refilled bundle keeps what it was given";
}

TEST(BundleTest, AHandlerOfADestroyedObjectIsNeverCalled) {
    engine::Scene scene;
    engine::GameObject& owner = scene.createObject("Owner");
    engine::Behaviour& component = owner.addComponent<engine::Behaviour>();
    int calls = 0;
    InterstitialEvents events;
    // Subscribed with a component as owner, which ties the handler to that component's life.
    events.CloseEvent.subscribe(component, [&](const std::string&) { ++calls; });
    events.OnClosed();
    engine::destroy(owner);
    events.OnClosed();
    EXPECT_EQ(calls, 1);
    // The dead handler is removed from the event, not merely skipped.
    EXPECT_TRUE(events.CloseEvent.empty());
}

// ---- the ads configuration ----------------------------------------------------------------

class AdsMediationTest : public ::testing::Test {
  protected:
    // Preferences are held in memory, so the values written here stay out of any stored ones. The
    // scene is needed because RemoteSettingsManager::Instance() is used by the tests.
    void SetUp() override {
        engine::PlayerPrefs::openInMemory();
        engine::SceneManager::registerScene("Mirrors", [](engine::Scene& s) {
            s.createObject("RemoteSettingsManager").addComponent<RemoteSettingsManager>();
        });
        engine::SceneManager::loadScene("Mirrors");
    }
    // The development flag is static, so it is put back here, which also covers a test that ends
    // early.
    void TearDown() override {
        engine::SceneManager::shutdown();
        engine::Application::setDevelopmentBuild(false);
    }
};

TEST_F(AdsMediationTest, MirrorsReadAndWriteTheRemoteValues) {
    AdsMediation ads;
    FirebaseRemoteConfig& remote = RemoteSettingsManager::Instance().FirebaseRemoteConfig;
    EXPECT_TRUE(ads.IsAdsEnabled());
    EXPECT_FALSE(ads.IsBannerEnabled());
    remote.IsBannerEnabled.Value(true);
    EXPECT_TRUE(ads.IsBannerEnabled()) << "reads the remote value";
    // Without an argument a mirror reads, with one it writes. Writing sets both the current value
    // and the default, so 40 is expected in each.
    ads.InterstitialCoolDown(40);
    EXPECT_EQ(remote.InterstitialCoolDown.Value(), 40);
    EXPECT_EQ(remote.InterstitialCoolDown.DefaultValue(), 40) << "writes the local default too";
    ads.IsRewardVideosEnabled(false);
    EXPECT_FALSE(remote.IsRewardVideosEnabled.Value());
    EXPECT_FALSE(remote.IsRewardVideosEnabled.DefaultValue());
    // Each number differs from the others, so a mirror tied to the wrong remote value would be
    // noticed.
    ads.RewardVideoCoolDown(12);
    ads.InterstitialMinLevel(3);
    ads.IsInterstitialEnabled(true);
    ads.IsAdsEnabled(false);
    EXPECT_EQ(ads.RewardVideoCoolDown(), 12);
    EXPECT_EQ(ads.InterstitialMinLevel(), 3);
    EXPECT_TRUE(ads.IsInterstitialEnabled());
    EXPECT_FALSE(ads.IsAdsEnabled());
}

TEST_F(AdsMediationTest, DummyAdsNeedADevelopmentBuildAndEveryChangeIsAnnounced) {
    AdsMediation ads;
    Strings heard;
    const auto token = AdsMediation::OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent().subscribe(
        [&](bool v) { heard.push_back(v ? "on" : "off"); });
    engine::Application::setDevelopmentBuild(false);
    // The switch is remembered and announced even in a release build; only its effect is held
    // back. Turning the development build on afterwards is enough to make it count, with no second
    // call and no second announcement, so just "on" and "off" are heard.
    ads.SetForceUseDummyAdsOnDevice(true);
    EXPECT_FALSE(ads.UseDummyAdsOnDevice()) << "a release build never uses dummy ads";
    engine::Application::setDevelopmentBuild(true);
    EXPECT_TRUE(ads.UseDummyAdsOnDevice());
    ads.ToggleForceUseDummyAdsOnDevice();
    EXPECT_FALSE(ads.UseDummyAdsOnDevice());
    // The event is static and the handler refers to a local list, so it has to be removed before
    // the test ends.
    AdsMediation::OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent().unsubscribe(token);
    EXPECT_EQ(heard, (Strings{"on", "off"}));
}

} // namespace
