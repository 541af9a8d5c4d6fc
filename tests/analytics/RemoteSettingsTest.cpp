/*
 * Checks the remote settings manager and its typed values against the preference store, and a
 * small settings block against bad JSON. Run builds a scene, sets the build marker on the manager
 * and starts the scene; Frames then moves scene time on so that the timeout can fire. Each
 * announcement of the update event is appended to m_Updates, so a test compares the whole sequence
 * and would notice a second one. Preferences live outside the scene, which is why a second Run in
 * one test acts as a restart of the game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "analytics/RemoteSettingsGameData.h"
#include "analytics/RemoteSettingsManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;
using QuarrixSDKSlim::FirebaseRemoteConfigBase;
using QuarrixSDKSlim::RemoteSettingsManager;

namespace {

class RemoteSettingsTest : public ::testing::Test {
  protected:
    // The event is reached through a static call and outlives a test. The kept token lets TearDown
    // remove the lambda, which captures this and must not be called once the fixture is gone.
    void SetUp() override {
        engine::Time::reset();
        PlayerPrefs::openInMemory();
        m_Token = RemoteSettingsManager::OnFirebaseRemotConfigUpdated().subscribe(
            [this](bool i_IsUpdated) { m_Updates.push_back(i_IsUpdated); });
    }
    void TearDown() override { RemoteSettingsManager::OnFirebaseRemotConfigUpdated().unsubscribe(m_Token); }

    // One run of the game: a fresh scene whose manager starts up with the given build marker.
    RemoteSettingsManager& Run(const std::string& i_Marker = "1") {
        // The assignment destroys the scene of an earlier Run, so a manager reference returned by
        // that call must not be used afterwards.
        m_Scene = std::make_unique<engine::Scene>();
        auto& manager = m_Scene->createObject("Remote Settings").addComponent<RemoteSettingsManager>();
        // Must be set before start(), because start-up is where the marker is compared with the
        // stored one.
        manager.FirebaseRemoteConfig.FlushDeviceConfig = i_Marker;
        m_Scene->start();
        return manager;
    }
    void Frames(double i_Seconds) {
        // The small tolerance absorbs rounding: ten additions of 0.1 give slightly less than 1.0,
        // so without it Frames(1.0) would run an eleventh frame.
        for (double t = 0; t < i_Seconds - 1e-9; t += 0.1)
            m_Scene->frame(0.1);
    }

    std::unique_ptr<engine::Scene> m_Scene;
    std::vector<bool> m_Updates;
    engine::Event<bool>::Token m_Token = 0;
};

TEST_F(RemoteSettingsTest, FreshInstallStoresTheMarkerAndReadsEveryCodedDefault) {
    RemoteSettingsManager& manager = Run();
    EXPECT_EQ(PlayerPrefs::getString("FlushDeviceConfig", "-1"), "1");
    using V = FirebaseRemoteConfigBase::ConfigValue;
    // Variants are equal only when they hold the same alternative, so this checks the type of each
    // default as well as its value. Strings are spelled out as std::string because a bare literal
    // could select bool.
    const std::map<std::string, V> expected = {
        {"ConfigVersion", V(std::string("0.1"))},
        {"MaxContinueAmount", V(1)},
        {"ABTestVersion", V(std::string())},
        {"IsAdsEnabled", V(true)},
        {"IsBannerEnabled", V(false)},
        {"IsInterstitialEnabled", V(false)},
        {"IsRewardVideosEnabled", V(true)},
        {"InterstitalSessionStartEnabled", V(false)},
        {"InterstitialLevelCompleteCounter", V(0)},
        {"InterstitialLevelFailedCounter", V(0)},
        {"InterstitialMinLevel", V(0)},
        {"RewardVideoCoolDown", V(0)},
        {"InterstitialCoolDown", V(0)},
        {"IsTestSuiteEnabled", V(false)},
        {"IsRateUsEnabled", V(true)},
    };
    EXPECT_EQ(manager.FirebaseRemoteConfig.ConfigDefaults, expected);
    EXPECT_EQ(manager.FirebaseRemoteConfig.MaxContinueAmount.Value(), 1);
    EXPECT_TRUE(manager.FirebaseRemoteConfig.IsAdsEnabled.Value());
    EXPECT_FALSE(manager.FirebaseRemoteConfig.IsInterstitialEnabled.Value());
    EXPECT_FALSE(PlayerPrefs::hasKey("MaxContinueAmount")); // defaults are read, not written
}

TEST_F(RemoteSettingsTest, FreshDataDirectoryHoldsTheMarkerOnDiskAfterOneRun) {
    const auto file = std::filesystem::path(GLIDEPATH_TEST_BINARY_DIR) / "remote_settings_prefs.sqlite";
    std::filesystem::remove(file);
    // Replaces the in-memory store from SetUp with a file, removed beforehand so that the run
    // starts without a marker.
    PlayerPrefs::open(file);
    Run();
    // The scene goes first, while the store is still open. Closing and reopening then shows that
    // the marker is read back from disk and not from memory.
    m_Scene.reset();
    PlayerPrefs::close();
    PlayerPrefs::open(file);
    EXPECT_EQ(PlayerPrefs::getString("FlushDeviceConfig", "-1"), "1");
    PlayerPrefs::close();
    std::filesystem::remove(file);
}

// The first run stores marker "1", the second finds the same marker and keeps the stored values,
// and the third brings "2", which erases them and stores the new marker. MaxContinueAmount
// therefore reads 3 and then its coded 1 again.
TEST_F(RemoteSettingsTest, StoredValuesSurviveRestartsUntilABuildWithAnotherMarker) {
    Run();
    PlayerPrefs::setInt("MaxContinueAmount", 3);
    PlayerPrefs::setInt("IsAdsEnabled", 0);
    PlayerPrefs::setString("ConfigVersion", "2.5");
    PlayerPrefs::setInt("CoinsAmount", 40);

    RemoteSettingsManager& again = Run();
    EXPECT_EQ(again.FirebaseRemoteConfig.MaxContinueAmount.Value(), 3);
    EXPECT_FALSE(again.FirebaseRemoteConfig.IsAdsEnabled.Value());
    EXPECT_EQ(again.FirebaseRemoteConfig.ConfigVersion.Value(), "2.5");
    // ConfigDefaults is filled with what is in force at start-up, so a stored 3 replaces the coded
    // 1 here too.
    EXPECT_EQ(std::get<int>(again.FirebaseRemoteConfig.ConfigDefaults.at("MaxContinueAmount")), 3);

    RemoteSettingsManager& newBuild = Run("2");
    EXPECT_EQ(PlayerPrefs::getString("FlushDeviceConfig", "-1"), "2");
    EXPECT_EQ(newBuild.FirebaseRemoteConfig.MaxContinueAmount.Value(), 1);
    EXPECT_TRUE(newBuild.FirebaseRemoteConfig.IsAdsEnabled.Value());
    EXPECT_EQ(std::get<int>(newBuild.FirebaseRemoteConfig.ConfigDefaults.at("MaxContinueAmount")), 1);
    EXPECT_EQ(PlayerPrefs::getInt("CoinsAmount", 0), 40); // only remote values are erased
}

TEST_F(RemoteSettingsTest, TypedValuesPersistEveryWriteAndValuesReadBeforeStartUp) {
    FirebaseRemoteConfigBase set; // never started: readers still get stored values or defaults
    set.MaxContinueAmount.Value(5);
    EXPECT_EQ(PlayerPrefs::getInt("MaxContinueAmount", 0), 5);
    set.IsBannerEnabled.Value(true);
    EXPECT_EQ(PlayerPrefs::getInt("IsBannerEnabled", -1), 1);
    PlayerPrefs::setInt("IsBannerEnabled", 2); // only 1 reads as true
    EXPECT_FALSE(set.IsBannerEnabled.Value());
    // The second argument decides whether the new default is also written. With false, Value()
    // gives 4 while no key exists; with true, 6 reaches the store.
    set.InterstitialMinLevel.SetToDefaultValue(4, false);
    EXPECT_EQ(set.InterstitialMinLevel.Value(), 4);
    EXPECT_FALSE(PlayerPrefs::hasKey("InterstitialMinLevel"));
    set.InterstitialMinLevel.SetToDefaultValue(6, true);
    EXPECT_EQ(PlayerPrefs::getInt("InterstitialMinLevel", 0), 6);

    FirebaseRemoteConfigBase::FirebaseFloatValue speed{"RemoteSpeed", 1.5f};
    EXPECT_FLOAT_EQ(speed.Value(), 1.5f);
    speed.Value(2.25f);
    EXPECT_FLOAT_EQ(PlayerPrefs::getFloat("RemoteSpeed", 0.0f), 2.25f);
}

// One cool-down above zero is enough to be time based, while both must be above zero for nothing
// to count as disabled. So 30/0 is time based and disabled at once, and only 30/45 clears the
// second flag.
TEST_F(RemoteSettingsTest, InterstitialTimeBasedFollowsTheCoolDowns) {
    struct Case {
        int rewardVideoCoolDown, interstitialCoolDown;
        bool timeBased, disabled;
    };
    const Case cases[] = {
        {0, 0, false, true}, {30, 0, true, true}, {0, 45, true, true}, {30, 45, true, false}};
    FirebaseRemoteConfigBase set;
    for (const Case& c : cases) {
        set.RewardVideoCoolDown.Value(c.rewardVideoCoolDown);
        set.InterstitialCoolDown.Value(c.interstitialCoolDown);
        EXPECT_EQ(set.IsInterstitialTimeBased(), c.timeBased)
            << c.rewardVideoCoolDown << "/" << c.interstitialCoolDown;
        EXPECT_EQ(set.IsInterstitialOrRewardVideoDisabled(), c.disabled);
    }
}

TEST_F(RemoteSettingsTest, WithoutReadinessTheUpdateIsNeverAnnounced) {
    Run();
    // Ten seconds is well past the 3 s timeout, so the silence shows that the timeout does not
    // start before OnFirebaseInitialized is called.
    Frames(10.0);
    EXPECT_TRUE(m_Updates.empty());
}

TEST_F(RemoteSettingsTest, UnansweredFetchSettlesOnceByTheTimeout) {
    RemoteSettingsManager& manager = Run();
    manager.OnFirebaseInitialized();
    // 2.9 s and then 0.2 s more bracket the timeout: nothing is announced at 2.9 s, and a single
    // false has arrived by 3.1 s.
    Frames(2.9);
    EXPECT_TRUE(m_Updates.empty());
    Frames(0.2);
    EXPECT_EQ(m_Updates, std::vector<bool>{false});
    manager.onFirebaseRemotConfigUpdatedCompletion(true); // a late answer is dropped
    Frames(5.0);
    EXPECT_EQ(m_Updates, std::vector<bool>{false});
}

TEST_F(RemoteSettingsTest, EarlyAnswerIsAnnouncedAndCancelsTheTimeout) {
    RemoteSettingsManager& manager = Run();
    manager.OnFirebaseInitialized();
    Frames(1.0);
    manager.onFirebaseRemotConfigUpdatedCompletion(true);
    EXPECT_EQ(m_Updates, std::vector<bool>{true});
    // The pending call is looked up by its method name, so renaming the method means changing this
    // string, or the check would pass without testing anything.
    EXPECT_FALSE(manager.isInvoking("onFirebaseRemotConfigUpdatedCompletionDelayed"));
    Frames(5.0);
    EXPECT_EQ(m_Updates, std::vector<bool>{true});
    EXPECT_TRUE(manager.IsSettled());
}

struct TuningBlock : QuarrixSDKSlim::GameDataRemoteSettingsBase {
    int Lives = 0;
    std::string Name;
    // Supplies the values that JSON may then override: after Init with only Lives given, Name is
    // still "default".
    void LoadFromGameConfiguration() override {
        Lives = 3;
        Name = "default";
    }
    nlohmann::json ToJson() const override { return {{"Lives", Lives}, {"Name", Name}}; }
    void FromJson(const nlohmann::json& j) override {
        // Name is read before Lives on purpose. With a good Name and a Lives of the wrong type,
        // Name is already assigned when get<int> throws, which gives the half-done load that the
        // test below needs.
        if (j.contains("Name")) Name = j.at("Name").get<std::string>();
        if (j.contains("Lives")) Lives = j.at("Lives").get<int>();
    }
};

TEST(GameDataRemoteSettingsTest, BadTextLeavesEveryFieldAsItWas) {
    TuningBlock block;
    block.Init(std::string(R"({"Lives": 5})"), nullptr);
    EXPECT_EQ(block.Lives, 5);
    EXPECT_EQ(block.Name, "default");
    block.SetJson("{not json");
    block.SetJson(R"({"Name": "changed", "Lives": "many"})"); // fails half-way through
    EXPECT_EQ(block.Lives, 5);
    EXPECT_EQ(block.Name, "default");
    // nlohmann::json keeps object keys sorted, so the text is the same whatever order ToJson lists
    // them in.
    EXPECT_EQ(block.SettingsJsonParsedNonPretty(), R"({"Lives":5,"Name":"default"})");
}

} // namespace
