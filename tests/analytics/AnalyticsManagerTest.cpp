/*
 * Checks what the analytics manager sends to the analytics services, in which order and under
 * which flags. Start builds a scene with the real managers; a test then runs frames in
 * deterministic time or calls the manager directly, and reads the result back from the journal
 * files the services write. Journal lines carry a sequence number shared by the services, so a
 * test notes Seq, acts, and passes that number to Calls to get just the new lines in order. The
 * start-up steps and the launch event depend on elapsed frames and seconds, so the length of a Run
 * decides which lines are already there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdsManagerBase.h"
#include "ads/MediationError.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/RemoteSettingsManager.h"
#include "core/GameLoopServices.h"
#include "core/GameManager.h"
#include "core/Managers.h"
#include "core/config/GameSettings.h"
#include "core/eExecutionOrder.h"
#include "core/utils/Utils.h"
#include "engine/core/Application.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/SceneManager.h"
#include "engine/services/AnalyticsJournal.h"
#include "engine/services/AppsFlyerService.h"
#include "engine/services/FacebookService.h"
#include "engine/services/GameAnalyticsService.h"
#include "storage/StorageManager.h"

namespace {

using glidepath::AnalyticsManager;
using glidepath::StorageManager;
using QuarrixSDKSlim::AdsManagerBase;
using QuarrixSDKSlim::eAnalyticsServices;
using QuarrixSDKSlim::ePopupMode;
using QuarrixSDKSlim::IAdNetworkError;
using QuarrixSDKSlim::kv;

// The registry's rate-us host, writing down each request.
class RecordingInteraction : public engine::Behaviour, public QuarrixSDKSlim::IInteractionManager {
  public:
    bool TryShowRateUsOnSpecificLevel(int i_LevelId, ePopupMode i_PopupMode) override {
        // Stores the journal's last sequence number with the request, so a test can tell which
        // analytics lines were written before the ask. A request for level 2 on completion with 12
        // lines written becomes "2 complete after seq 12".
        Requests.push_back(std::to_string(i_LevelId) +
                           (i_PopupMode == ePopupMode::LevelLoad ? " load" : " complete") + " after seq " +
                           std::to_string(engine::AnalyticsJournal::instance().lastSeq()));
        return false;
    }
    std::vector<std::string> Requests;
};

// The registry with the real storage, remote settings, analytics manager and game loop, over a
// fresh journal folder and fresh service stand-ins, in deterministic time. Levels are stored
// from 1 unless a test says otherwise.
class AnalyticsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Time is made deterministic and set back to zero before a scene exists, so the second
        // counts in the tests do not depend on the machine or on an earlier test.
        engine::Time::setDeterministic(true);
        engine::Time::reset();
        // Preferences live in memory, so stored levels and counters do not carry over from one
        // test to the next.
        engine::PlayerPrefs::openInMemory();
        engine::PlayerPrefs::setString(QuarrixSDKSlim::FirebaseRemoteConfigBase::k_FlushDeviceConfigKey, "1");
        engine::ExecutionOrder::set<StorageManager>(QuarrixSDKSlim::eExecutionOrder::StorageManager);
        engine::ExecutionOrder::set<AnalyticsManager>(QuarrixSDKSlim::eExecutionOrder::AnalyticsManager);
        engine::ExecutionOrder::set<glidepath::GameManager>(QuarrixSDKSlim::eExecutionOrder::GameManager);
        // The folder is named after the running test, so tests of this fixture do not share
        // journal files. It is emptied here as well as in TearDown, because a run that was cut
        // short can leave its files behind.
        dataDir = std::filesystem::temp_directory_path() /
                  ("glidepath-analytics-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir);
        engine::Application::setDataDir(dataDir);
        // Opened addresses go to a list, where a test can count them. The recorder captures this
        // fixture, so TearDown has to take it out again.
        engine::Application::setUrlRecorder(
            [this](const std::string& i_Url) { openedUrls.push_back(i_Url); });
        engine::AnalyticsJournal::instance().reset();
        // The journal is configured after the data folder is set and after its own reset, ahead of
        // any scene that writes to it.
        engine::AnalyticsJournal::instance().configure(engine::AnalyticsSettings{}, "");
        engine::GameAnalyticsService::instance().reset();
        engine::AppsFlyerService::instance().reset();
        engine::FacebookService::instance().reset();
        // These values come back in the expectations: the last four characters of the developer
        // key in its masked form, the store id as the attribution app id, the two Facebook ids in
        // the launch text and the dimensions in the GameAnalytics init line.
        settings.General.AppsFlyerId = "af-developer-key-7Q2x";
        settings.General.GooglePlayId = "com.glidepath.test";
        settings.General.FacebookAppIds = {"1111", "2222"};
        settings.Analytics.GameAnalyticsCustomDimensions01 = {"a", "b"};
    }
    void TearDown() override {
        // The scene goes first, while the journal and its folder still exist, so whatever the
        // managers do on shutdown does not meet a removed folder.
        engine::SceneManager::shutdown();
        engine::Application::setUrlRecorder(nullptr);
        engine::Log::setEnabled(true);
        engine::AnalyticsJournal::instance().reset();
        std::filesystem::remove_all(dataDir);
    }

    // Builds and starts the scene; i_BeforeStart sets the manager's scene fields.
    void Start(std::function<void(AnalyticsManager&)> i_BeforeStart = nullptr) {
        // The builder runs inside loadScene and fills the fixture's pointers, which are null
        // before Start. The hook is captured by value, so the registered builder holds its own
        // copy.
        engine::SceneManager::registerScene("Analytics", [this, i_BeforeStart](engine::Scene& s) {
            engine::GameObject& root = s.createObject("Managers");
            glidepath::Managers& registry = root.addComponent<glidepath::Managers>();
            storage = &s.createObject("StorageManager", &root).addComponent<StorageManager>();
            s.createObject("RemoteSettingsManager", &root)
                .addComponent<QuarrixSDKSlim::RemoteSettingsManager>();
            analytics = &s.createObject("AnalyticsManager", &root).addComponent<AnalyticsManager>();
            // Defaults for the tests: stored levels are taken as they are, and GameAnalytics and
            // Facebook are on without the Firebase bit. They are set before the hook runs, so a
            // test can override them.
            analytics->IsCurrentLevelZeroBased = false;
            analytics->AnalyticsServices = eAnalyticsServices::GameAnalytics | eAnalyticsServices::Facebook;
            game = &s.createObject("GameManager", &root).addComponent<glidepath::GameManager>();
            interaction = &s.createObject("InteractionManager", &root).addComponent<RecordingInteraction>();
            // Called once the managers and the recording rate-us host exist, and before the hook
            // changes the analytics manager.
            registry.Reset();
            if (i_BeforeStart) i_BeforeStart(*analytics);
        });
        scene = &engine::SceneManager::loadScene("Analytics");
    }
    void Frame() { scene->frame(1.0 / 60.0); }
    void Run(double i_Seconds) {
        // The small margin absorbs rounding in the summed frame times. Run(0.1) is meant to be 6
        // frames of 1/60 s; without the margin, a sum just below 0.1 would add a seventh.
        const double end = engine::Time::realtimeAsDouble() + i_Seconds - 1e-6;
        while (engine::Time::realtimeAsDouble() < end)
            Frame();
    }

    // Reads the service's file again on each call, so lines written since the last call are
    // included. A service that has written nothing has no file to open, and the result is then
    // empty. The ordered JSON type keeps the keys as written, which the text comparisons of params
    // rely on.
    static std::vector<nlohmann::ordered_json> Lines(const std::string& i_Service) {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream in(engine::AnalyticsJournal::path(i_Service));
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }
    // Every line of every service after seq i_After, in seq order, each as
    // "<service> <call> <id or name> <value or params>".
    static std::vector<std::string> Calls(std::uint64_t i_After = 0) {
        // Each service has a file of its own, so the lines are gathered with their sequence
        // numbers first and sorted afterwards.
        std::vector<std::pair<std::uint64_t, std::string>> all;
        for (const char* service : engine::AnalyticsJournal::kServices) {
            for (const nlohmann::ordered_json& line : Lines(service)) {
                // The bound is exclusive: with i_After at 8 the first line returned is number 9.
                // The default 0 lets through the lines from number 1 on.
                if (line["seq"].get<std::uint64_t>() <= i_After) continue;
                std::string text = std::string(service) + " " + line["call"].get<std::string>();
                // A field is added just when the line has it, so an event without a value ends at
                // its id. Values and params are dumped as JSON: a zero value reads 0.0 and a text
                // value keeps its quotes.
                if (line.contains("id")) text += " " + line["id"].get<std::string>();
                if (line.contains("status")) text += " " + line["status"].get<std::string>();
                if (line.contains("name")) text += " " + line["name"].get<std::string>();
                if (line.contains("value")) text += " " + line["value"].dump();
                if (line.contains("params")) text += " " + line["params"].dump();
                all.emplace_back(line["seq"].get<std::uint64_t>(), text);
            }
        }
        std::sort(all.begin(), all.end());
        std::vector<std::string> calls;
        for (auto& [seq, text] : all)
            calls.push_back(std::move(text));
        return calls;
    }
    // Ids of the design events alone, in file order, for tests where the other GameAnalytics lines
    // do not matter.
    static std::vector<std::string> DesignIds() {
        std::vector<std::string> ids;
        for (const nlohmann::ordered_json& line : Lines("GameAnalytics"))
            if (line["call"] == "design") ids.push_back(line["id"]);
        return ids;
    }
    // Take this before the action under test and give it to Calls afterwards; start-up lines then
    // drop out of the comparison.
    static std::uint64_t Seq() { return engine::AnalyticsJournal::instance().lastSeq(); }

    std::filesystem::path dataDir;
    QuarrixSDKSlim::GameSettings settings;
    std::vector<std::string> openedUrls;
    engine::Scene* scene = nullptr;
    StorageManager* storage = nullptr;
    AnalyticsManager* analytics = nullptr;
    glidepath::GameManager* game = nullptr;
    RecordingInteraction* interaction = nullptr;
};

TEST(KvTest, EachSetterClearsTheOtherValuesAndBooleansTravelAsText) {
    kv pair("Key", std::string("text"));
    // The pair changes type three times, from text to long to double and back to text. After each
    // change the flag of the old type must be off and its value back at empty or zero, while the
    // key stays.
    pair.SetValueLong(7);
    EXPECT_TRUE(pair.IsLong);
    EXPECT_FALSE(pair.IsString);
    EXPECT_TRUE(pair.valueString.empty());
    pair.SetValueDouble(2.5);
    EXPECT_TRUE(pair.IsDouble);
    EXPECT_FALSE(pair.IsLong);
    EXPECT_EQ(pair.valueLong, 0);
    pair.SetValueString("again");
    EXPECT_TRUE(pair.IsString);
    EXPECT_FALSE(pair.IsDouble);
    EXPECT_EQ(pair.valueDouble, 0.0);
    EXPECT_EQ(pair.key, "Key");

    // An int is stored as a long and a float as a double. 0.5 is exact in both floating types, so
    // widening does not change it. A boolean becomes the text True or False with a capital, and so
    // counts as a string.
    const kv yes("Flag", true), no("Flag", false), number("Level", 3), ratio("Ratio", 0.5f);
    EXPECT_TRUE(yes.IsString);
    EXPECT_EQ(yes.valueString, "True");
    EXPECT_EQ(no.valueString, "False");
    EXPECT_TRUE(number.IsLong);
    EXPECT_EQ(number.valueLong, 3);
    EXPECT_TRUE(ratio.IsDouble);
    EXPECT_DOUBLE_EQ(ratio.valueDouble, 0.5);
}

TEST(AnalyticsTextTest, DesignIdsJoinOnlyThePartsThatArePresent) {
    // An empty part ends the id: with the action missing, the label "ignored" is left out although
    // it is present, and an empty category gives an empty id.
    struct Case {
        const char *category, *action, *label, *id;
    };
    for (const Case& c : {Case{"ad_show", "banner", "true", "ad_show:banner:true"},
                          Case{"RateUs", "Later", "", "RateUs:Later"}, Case{"Tools", "", "ignored", "Tools"},
                          Case{"", "", "", ""}})
        EXPECT_EQ(AnalyticsManager::DesignEventId(c.category, c.action, c.label), c.id) << c.id;
}

// The ids are joined by one space, a single id gets no trailing space, and a third id is dropped.
TEST(AnalyticsTextTest, FacebookAppIdsNameTheFirstTwo) {
    EXPECT_EQ(AnalyticsManager::FacebookAppIdsText({}), "");
    EXPECT_EQ(AnalyticsManager::FacebookAppIdsText({"111"}), "111");
    EXPECT_EQ(AnalyticsManager::FacebookAppIdsText({"111", "222"}), "111 222");
    EXPECT_EQ(AnalyticsManager::FacebookAppIdsText({"111", "222", "333"}), "111 222");
}

TEST_F(AnalyticsManagerTest, LevelsAreReportedWithAtLeastTwoDigitsAndOneHigherWhenZeroBased) {
    Start();
    struct Case {
        int stored;
        bool zeroBased;
        int level;
        const char* label;
    };
    // With the zero-based flag a stored 7 is reported as 8 and written "08"; without it the same 7
    // stays 7. Padding goes up to two digits and cuts nothing off, so 123 keeps its three.
    for (const Case& c : {Case{0, true, 1, "01"}, Case{7, true, 8, "08"}, Case{7, false, 7, "07"},
                          Case{123, false, 123, "123"}}) {
        storage->CurrentLevel(c.stored);
        // Changed after Start on purpose: the flag is applied when the level is asked for, not
        // once at start-up.
        analytics->IsCurrentLevelZeroBased = c.zeroBased;
        EXPECT_EQ(analytics->CurrentLevel(), c.level);
        EXPECT_EQ(analytics->LevelLabel(), c.label);
    }
    // The high score follows the same flag, so a stored 4 is reported as 5.
    storage->HighScoreLevel(4);
    analytics->IsCurrentLevelZeroBased = true;
    EXPECT_EQ(analytics->HighScoreLevel(), 5);
}

TEST_F(AnalyticsManagerTest, TheLaunchDetailsNameTheCountersTheFacebookIdsTheProductAndTheConfig) {
    Start();
    storage->GameLaunchCount(3);
    storage->HighScoreLevel(6);
    storage->TotalAttempts(9);
    storage->TotalVideosWatched(2);
    EXPECT_EQ(analytics->LaunchDetailsText(),
              "GameLaunch: 3 HighScoreLevel: 6 TotalAttempts: 9 TotalVideosWatched: 2 "
              "FbIds: 1111 2222 Name: Glidepath Config: 0.1");
    // The settings are read again for the second text. With one id left, the space before the
    // missing second id stays, so two spaces stand before Name; FacebookAppIdsText on its own does
    // not leave such a gap.
    settings.General.FacebookAppIds = {"1111"};
    EXPECT_EQ(analytics->LaunchDetailsText(),
              "GameLaunch: 3 HighScoreLevel: 6 TotalAttempts: 9 TotalVideosWatched: 2 "
              "FbIds: 1111  Name: Glidepath Config: 0.1");
}

TEST_F(AnalyticsManagerTest, StartUpInitialisesTheServicesItIsSetUpFor) {
    Start([](AnalyticsManager& a) { a.AnalyticsServices = eAnalyticsServices::ALL; });
    // Two frames are needed, because the attribution service starts in the frame after the first.
    // The launch event is seconds away and cannot appear in this list.
    Frame();
    Frame();
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "Facebook init",
                           "Facebook activate",
                           "GameAnalytics init",
                           "GameAnalytics maxErrorCount 100",
                           "AppsFlyer debug false",
                           "AppsFlyer init",
                           "AppsFlyer start",
                       }));
    // The GameAnalytics file begins with its init line. In the AppsFlyer file the debug line comes
    // first, so init is at index 1.
    const nlohmann::ordered_json init = Lines("GameAnalytics")[0];
    EXPECT_EQ(init["customDimensions01"], nlohmann::json::array({"a", "b"}));
    const nlohmann::ordered_json appsFlyer = Lines("AppsFlyer")[1];
    EXPECT_EQ(appsFlyer["devKey"], "****7Q2x") << "keys are written masked";
    EXPECT_EQ(appsFlyer["appId"], "com.glidepath.test");
}

TEST_F(AnalyticsManagerTest, WithoutGameAnalyticsNeitherItsStartNorTheGenericEventsHappen) {
    Start([](AnalyticsManager& a) { a.AnalyticsServices = eAnalyticsServices::Facebook; });
    // LogEvent is the generic design event, which is held back when the GameAnalytics bit is
    // missing. Progression and placement events are not, as a later test shows.
    analytics->LogEvent("TestSuite", "ShowingAdsDebugButtons", "None", 0);
    EXPECT_TRUE(Lines("GameAnalytics").empty());
}

TEST_F(AnalyticsManagerTest, TheLaunchEventGoesOut2SecondsAfterTheFirstFrameWithoutTheFirebaseBit) {
    Start();
    // Stored after Start but before the first frame, and still the value that the launch event
    // carries.
    storage->TotalAttempts(4);
    // 1.95 s is just short of the 2 s delay, and the next 0.1 s takes the clock to 2.05 s, just
    // past it. A change of the delay by more than 0.05 s in either direction fails one of the two
    // checks.
    Run(1.95);
    EXPECT_TRUE(DesignIds().empty());
    Run(0.1);
    EXPECT_EQ(DesignIds(), (std::vector<std::string>{"LogAppLaunchEvent:GameLaunchCount:1"}));
    EXPECT_EQ(Lines("GameAnalytics").back()["value"], 4.0) << "the stored attempts";
    // A further 5 s would show a second launch event if the delay were repeating.
    Run(5.0);
    EXPECT_EQ(DesignIds().size(), 1u);
}

TEST_F(AnalyticsManagerTest, WithTheFirebaseBitTheLaunchEventWaitsForItsReadiness) {
    Start([](AnalyticsManager& a) { a.AnalyticsServices = eAnalyticsServices::ALL; });
    // Three times the normal delay passes without an event, so it is the missing signal that holds
    // it back and not the clock.
    Run(6.0);
    EXPECT_TRUE(DesignIds().empty());
    analytics->OnFirebaseInitialized();
    // The 2 s count from the signal, not from the first frame.
    Run(2.05);
    EXPECT_EQ(DesignIds(), (std::vector<std::string>{"LogAppLaunchEvent:GameLaunchCount:1"}));
    // The same signal started the remote settings' fetch, which settles by its time-out.
    EXPECT_FALSE(QuarrixSDKSlim::RemoteSettingsManager::Instance().IsSettled());
    // About 2.05 s after the signal the fetch is still open, and at about 3.05 s it has settled,
    // so its time-out lies between the two.
    Run(1.0);
    EXPECT_TRUE(QuarrixSDKSlim::RemoteSettingsManager::Instance().IsSettled());
}

TEST_F(AnalyticsManagerTest, AttributionEventsAreDroppedUntilTheFrameAfterTheFirst) {
    // The flag lets events through to the attribution service, so the loss of the early one comes
    // from its timing alone.
    Start([](AnalyticsManager& a) { a.SendAdsEventsAppsFlyer = true; });
    Frame();
    EXPECT_FALSE(analytics->IsAppsFlyerInitialized());
    // Sent between the first and second frame. The event is dropped and not queued, because only
    // "late" is found afterwards.
    analytics->LogAppsFlyerEvent("early", {{"k", "v"}});
    Frame();
    EXPECT_TRUE(analytics->IsAppsFlyerInitialized());
    analytics->LogAppsFlyerEvent("late", {{"k", "v"}});
    std::vector<std::string> events;
    for (const nlohmann::ordered_json& line : Lines("AppsFlyer"))
        if (line["call"] == "event") events.push_back(line["name"]);
    EXPECT_EQ(events, (std::vector<std::string>{"late"}));
}

// Each outcome raised on a request bundle refilled from the global one, as the adapters raise it.
struct AdOutcome {
    // Shown by the trace when an expectation fails, since the six outcomes run through the same
    // check.
    const char* name;
    std::function<void(const std::string& i_Placement)> raise;
    // Compared with the whole list of new lines, so an extra event or a changed order fails as
    // well as a missing one.
    std::vector<std::string> expected;
};

TEST_F(AnalyticsManagerTest, EachAdHandlerSendsItsEventsInOrderWithTheirOwnTextForms) {
    Start([](AnalyticsManager& a) {
        a.SendAdsBannersEvents = true;
        a.SendAdsEventsAppsFlyer = true;
    });
    // Long enough for the attribution service to be initialised, without which its events would be
    // dropped, and far short of the launch event's 2 s.
    Run(0.1);
    // Gives the "level":3 of the AppMetrica params. That number is sent unpadded, unlike the
    // two-digit label in design ids.
    storage->CurrentLevel(3);
    // Shared by the three failures, whose lambdas hold it by reference; it is declared before the
    // list and so outlives them. The code -4205 must arrive as text in ErrCode, and the
    // description unchanged in ErrDesc.
    const IAdNetworkError error(-4205, "local-rewarded-ios");
    // The forms differ by ad type and must be kept apart: banners and interstitials write true and
    // false in small letters in the design id, rewarded videos write True and False. The ad_show
    // event has a Type for banners and rewarded videos but none for interstitials. Banners send
    // nothing to AppMetrica. A failure leaves out the placement design event and the separate
    // attribution event, and adds the error's code and text to ad_show.
    const std::vector<AdOutcome> outcomes = {
        {"banner shown",
         [](const std::string& p) {
             QuarrixSDKSlim::BannerEvents b;
             // The local bundle takes the global handlers and the placement here; without this
             // step raising the outcome would not reach the analytics manager.
             b.ResetCallbacks(AdsManagerBase::BannerEventsGlobal, nullptr, nullptr, nullptr, nullptr, p);
             b.OnShown();
         },
         {"GameAnalytics design ad_show:banner:true 0.0",
          R"(AppsFlyer event ad_banner {"Network":"ironSource","Placement":"P"})",
          R"(AppsFlyer event ad_show {"Network":"ironSource","Type":"banner","Placement":"P","Success":"true"})"}},
        {"banner failed",
         [&error](const std::string& p) {
             QuarrixSDKSlim::BannerEvents b;
             b.ResetCallbacks(AdsManagerBase::BannerEventsGlobal, nullptr, nullptr, nullptr, nullptr, p);
             b.OnFailed(error);
         },
         {"GameAnalytics design ad_show:banner:false 0.0",
          R"(AppsFlyer event ad_show {"Network":"ironSource","Type":"banner","Placement":"P","Success":"false","ErrCode":"-4205","ErrDesc":"local-rewarded-ios"})"}},
        {"interstitial shown",
         [](const std::string& p) {
             QuarrixSDKSlim::InterstitialEvents b;
             b.ResetCallbacks(AdsManagerBase::InterstitialEventsGlobal, nullptr, nullptr, nullptr, nullptr,
                              p);
             b.OnShownSuccess();
         },
         {"GameAnalytics design ad_show:interstitial:true 0.0", "GameAnalytics design ad_show:interstitial:P",
          R"(AppsFlyer event ad_intersititial {"Network":"ironSource","Placement":"P"})",
          R"(AppsFlyer event ad_show {"Network":"ironSource","Placement":"P","Success":"true"})",
          R"(AppMetrica event video_ads_watch {"level":3,"ad_type":"interstitial","placement":"P","result":"watched"})",
          "AppMetrica send"}},
        {"interstitial failed",
         [&error](const std::string& p) {
             QuarrixSDKSlim::InterstitialEvents b;
             b.ResetCallbacks(AdsManagerBase::InterstitialEventsGlobal, nullptr, nullptr, nullptr, nullptr,
                              p);
             b.OnShownFailed(error);
         },
         {"GameAnalytics design ad_show:interstitial:false 0.0",
          R"(AppsFlyer event ad_show {"Network":"ironSource","Placement":"P","Success":"false","ErrCode":"-4205","ErrDesc":"local-rewarded-ios"})",
          R"(AppMetrica event video_ads_watch {"level":3,"ad_type":"interstitial","placement":"P","result":"failed"})",
          "AppMetrica send"}},
        {"rewarded video earned",
         [](const std::string& p) {
             QuarrixSDKSlim::RewardVideoEvents b;
             b.ResetCallbacks(AdsManagerBase::RewardVideoEventsGlobal, nullptr, nullptr, nullptr, nullptr, p);
             b.OnSuccess();
         },
         {"GameAnalytics design ad_show:rewardVideo:True 0.0", "GameAnalytics design ad_show:rewardVideo:P",
          R"(AppsFlyer event ad_reward {"Network":"ironSource","Placement":"P"})",
          R"(AppsFlyer event ad_show {"Network":"ironSource","Type":"reward","Placement":"P","Success":"true"})",
          R"(AppMetrica event video_ads_watch {"level":3,"ad_type":"rewarded","placement":"P","result":"watched"})",
          "AppMetrica send"}},
        {"rewarded video failed",
         [&error](const std::string& p) {
             QuarrixSDKSlim::RewardVideoEvents b;
             b.ResetCallbacks(AdsManagerBase::RewardVideoEventsGlobal, nullptr, nullptr, nullptr, nullptr, p);
             b.OnFailed(error);
         },
         {"GameAnalytics design ad_show:rewardVideo:False 0.0",
          R"(AppsFlyer event ad_show {"Network":"ironSource","Type":"reward","Placement":"P","Success":"false","ErrCode":"-4205","ErrDesc":"local-rewarded-ios"})",
          R"(AppMetrica event video_ads_watch {"level":3,"ad_type":"rewarded","placement":"P","result":"failed"})",
          "AppMetrica send"}},
    };
    for (const AdOutcome& outcome : outcomes) {
        SCOPED_TRACE(outcome.name);
        // Taken anew for each outcome, so the lines of one do not show up in the next comparison.
        const std::uint64_t before = Seq();
        outcome.raise("P");
        EXPECT_EQ(Calls(before), outcome.expected);
    }
}

TEST_F(AnalyticsManagerTest, BannerOutcomesAreSilentWithTheirFlagOffAndAppsFlyerWaitsForItsFlag) {
    Start();
    Run(0.1);
    // Used for both halves of the test. That works because the banner outcomes write nothing, so
    // the later list holds the interstitial's lines alone.
    const std::uint64_t before = Seq();
    QuarrixSDKSlim::BannerEvents banner;
    banner.ResetCallbacks(AdsManagerBase::BannerEventsGlobal, nullptr, nullptr, nullptr, nullptr, "None");
    banner.OnShown();
    banner.OnFailed(IAdNetworkError(204, "local-banner-ios"));
    EXPECT_TRUE(Calls(before).empty());

    // Without SendAdsEventsAppsFlyer the other outcomes still reach GameAnalytics and AppMetrica.
    QuarrixSDKSlim::InterstitialEvents interstitial;
    interstitial.ResetCallbacks(AdsManagerBase::InterstitialEventsGlobal, nullptr, nullptr, nullptr, nullptr,
                                "None");
    interstitial.OnShownSuccess();
    EXPECT_EQ(
        Calls(before),
        (std::vector<std::string>{
            "GameAnalytics design ad_show:interstitial:true 0.0",
            "GameAnalytics design ad_show:interstitial:None",
            R"(AppMetrica event video_ads_watch {"level":1,"ad_type":"interstitial","placement":"None","result":"watched"})",
            "AppMetrica send",
        }));
}

TEST_F(AnalyticsManagerTest, TheLevelReportsComeInTheirOrderAndTheRateUsAsksFollowLoadAndCompletion) {
    Start();
    Run(0.1); // the game loop's first frame loaded level 1
    // Level 2 sets these reports apart from the level 1 that the game loop loaded in its first
    // frame.
    storage->CurrentLevel(2);
    const std::uint64_t before = Seq();
    analytics->LevelStarted();
    analytics->LevelCompleted();
    analytics->LevelFailed();
    analytics->LevelContinued();
    // Start, completion and failure write a generic design event, a progression, and an AppMetrica
    // event followed by a send. Completion and failure share the name level_finish and differ in
    // the result. Continuing a level writes its design event and nothing more.
    EXPECT_EQ(Calls(before), (std::vector<std::string>{
                                 "GameAnalytics design LevelStarted:LevelId:02 0.0",
                                 "GameAnalytics progression start 02",
                                 R"(AppMetrica event level_start {"level":2})",
                                 "AppMetrica send",
                                 "GameAnalytics design LevelCompleted:LevelId:02 0.0",
                                 "GameAnalytics progression complete 02",
                                 R"(AppMetrica event level_finish {"level":2,"result":"win"})",
                                 "AppMetrica send",
                                 "GameAnalytics design LevelFailed:LevelId:02 0.0",
                                 "GameAnalytics progression fail 02",
                                 R"(AppMetrica event level_finish {"level":2,"result":"lose"})",
                                 "AppMetrica send",
                                 "GameAnalytics design LevelContinued:LevelId:02 0.0",
                             }));
    // The first frame's load asked once the four start-up lines were written; completing asks
    // after its AppMetrica event.
    EXPECT_EQ(interaction->Requests,
              (std::vector<std::string>{"1 load after seq 4",
                                        "2 complete after seq " + std::to_string(before + 8)}));
}

TEST_F(AnalyticsManagerTest, ProgressionAndNamedLevelEventsGoOutWhateverTheFlags) {
    // Without the GameAnalytics bit the generic design events disappear from the lists, which
    // makes the ungated ones visible.
    Start([](AnalyticsManager& a) { a.AnalyticsServices = eAnalyticsServices::Facebook; });
    Run(0.1);
    const std::uint64_t before = Seq();
    analytics->LevelStarted();
    analytics->LevelFailed();
    // Adds no line here, because its single event is a generic one.
    analytics->LevelContinued();
    // The placement design events are not gated either; the generic one is.
    QuarrixSDKSlim::RewardVideoEvents reward;
    reward.ResetCallbacks(AdsManagerBase::RewardVideoEventsGlobal, nullptr, nullptr, nullptr, nullptr,
                          "LevelCompleted_ClaimRV");
    reward.OnSuccess();
    EXPECT_EQ(
        Calls(before),
        (std::vector<std::string>{
            "GameAnalytics progression start 01",
            R"(AppMetrica event level_start {"level":1})",
            "AppMetrica send",
            "GameAnalytics progression fail 01",
            R"(AppMetrica event level_finish {"level":1,"result":"lose"})",
            "AppMetrica send",
            "GameAnalytics design ad_show:rewardVideo:LevelCompleted_ClaimRV",
            R"(AppMetrica event video_ads_watch {"level":1,"ad_type":"rewarded","placement":"LevelCompleted_ClaimRV","result":"watched"})",
            "AppMetrica send",
        }));
}

TEST_F(AnalyticsManagerTest, PausesAreReportedAndAResumeActivatesTheApp) {
    Start();
    Run(0.1);
    const std::uint64_t before = Seq();
    // The pause goes out as text, True or False. The resume is reported first and then activates
    // Facebook; the pause does not activate it.
    scene->notifyApplicationPause(true);
    scene->notifyApplicationPause(false);
    EXPECT_EQ(Calls(before), (std::vector<std::string>{
                                 "GameAnalytics design OnApplicationPause:True:None 0.0",
                                 "GameAnalytics design OnApplicationPause:False:None 0.0",
                                 "Facebook activate",
                             }));
}

TEST_F(AnalyticsManagerTest, TheRemoteUpdateReportsTheConfigVersionAsDimensionAndEvent) {
    Start();
    const std::uint64_t before = Seq();
    // Called directly, so no fetch or frame is involved. The dimension is set before the event of
    // the same name; its value is a JSON text and so keeps its quotes, while the event has no
    // value and ends at its id.
    analytics->OnFirebaseRemotConfigUpdated(true);
    EXPECT_EQ(Calls(before), (std::vector<std::string>{
                                 R"(GameAnalytics customDimension01 "ConfigVersion_0.1")",
                                 "GameAnalytics design ConfigVersion_0.1",
                             }));
}

TEST_F(AnalyticsManagerTest, StorePagesCatalogueCallsAndExceptionsReachGameAnalytics) {
    Start();
    const std::uint64_t before = Seq();
    QuarrixSDKSlim::Utils::OpenUrlStore("com.glidepath.test", "");
    // With an empty id no address is opened and no event sent, which is why three store calls give
    // two opened addresses and two events.
    QuarrixSDKSlim::Utils::OpenCrossPromoUrlStore("", "");
    QuarrixSDKSlim::Utils::OpenCrossPromoUrlStore("com.other.game", "");
    // With a number given, rate_result is that number, here 4. Without one, as in the next call,
    // it is the answer's text.
    analytics->LogRateUsEvent("Yes", 4);
    analytics->LogRateUsEvent("Later");
    analytics->LogOpenUrlEvent();
    analytics->LogOpenFromNotification("daily");
    // The design event names the level, 01; the Step pair does not appear in its line.
    analytics->LogLevelProgress({kv("Step", 2)});
    // An exception first raises the error limit, from the 100 set at start-up to 105, and then
    // writes the error. The message is put together as the name, " Error: " and the text.
    analytics->LogGAException("Spawn", "no pool", "at Spawn()");
    EXPECT_EQ(Calls(before), (std::vector<std::string>{
                                 "GameAnalytics design OpenStoreURL:com.glidepath.test:None 0.0",
                                 "GameAnalytics design OpenCrossPromoUrlStore:com.other.game:None 0.0",
                                 "GameAnalytics design RateUs:Yes:None 0.0",
                                 R"(AppMetrica event rate_us {"level":1,"rate_result":4})",
                                 "AppMetrica send",
                                 "GameAnalytics design RateUs:Later:None 0.0",
                                 R"(AppMetrica event rate_us {"level":1,"rate_result":"Later"})",
                                 "AppMetrica send",
                                 "GameAnalytics design OpenUrlAppPage:None:None 0.0",
                                 "GameAnalytics design LogOpenFromNotification:daily:None 0.0",
                                 "GameAnalytics design LogLevelProgress:LevelId:01 0.0",
                                 "GameAnalytics maxErrorCount 105",
                                 "GameAnalytics error",
                             }));
    EXPECT_EQ(Lines("GameAnalytics").back()["message"], "Spawn Error: no pool");
    EXPECT_EQ(Lines("GameAnalytics").back()["stack"], "at Spawn()");
    EXPECT_EQ(openedUrls.size(), 2u);
    EXPECT_EQ(analytics->AppMetricaTupleLogs(), " (rate_result: Later) ") << "the last event's pairs only";
}

TEST_F(AnalyticsManagerTest, ConversionCallbacksAreLoggedToTheAttributionService) {
    Start();
    const std::uint64_t before = Seq();
    // The four callbacks are logged with the default services, so they need neither the AppsFlyer
    // bit nor the flag for ad events. The payload is written as received, JSON or plain text.
    analytics->onConversionDataSuccess(R"({"af_status":"Organic"})");
    analytics->onConversionDataFail("timeout");
    analytics->onAppOpenAttribution(R"({"link":"x"})");
    analytics->onAppOpenAttributionFailure("none");
    std::vector<std::string> labels;
    for (const nlohmann::ordered_json& line : Lines("AppsFlyer"))
        if (line["seq"].get<std::uint64_t>() > before)
            labels.push_back(line["label"].get<std::string>() + " " + line["text"].get<std::string>());
    EXPECT_EQ(labels, (std::vector<std::string>{R"(didReceiveConversionData {"af_status":"Organic"})",
                                                "didReceiveConversionDataWithError timeout",
                                                R"(onAppOpenAttribution {"link":"x"})",
                                                "onAppOpenAttributionFailure none"}));
}

TEST_F(AnalyticsManagerTest, ADestroyedManagerLeavesTheStaticBundlesAndEvents) {
    // Switches on the services and the banner events, so the silence checked below cannot come
    // from a flag that is off.
    Start([](AnalyticsManager& a) {
        a.AnalyticsServices = eAnalyticsServices::ALL;
        a.SendAdsBannersEvents = true;
    });
    Run(0.1);
    // The count is compared before and after, instead of with zero, because other handlers may be
    // attached to the global bundle. Exactly one must go, the manager's own.
    const std::size_t interstitialHandlers = AdsManagerBase::InterstitialEventsGlobal.ShownEvent.size();
    engine::destroy(analytics->gameObject());
    Frame();
    EXPECT_EQ(AdsManagerBase::InterstitialEventsGlobal.ShownEvent.size(), interstitialHandlers - 1);
    const std::uint64_t before = Seq();
    // From here the test raises the things the manager reported while it lived: ad outcomes, a
    // store page, and the two static events. A handler left behind would write a line or call into
    // a destroyed object.
    QuarrixSDKSlim::InterstitialEvents interstitial;
    interstitial.ResetCallbacks(AdsManagerBase::InterstitialEventsGlobal, nullptr, nullptr, nullptr, nullptr,
                                "None");
    interstitial.OnShownSuccess();
    QuarrixSDKSlim::BannerEvents banner;
    banner.ResetCallbacks(AdsManagerBase::BannerEventsGlobal, nullptr, nullptr, nullptr, nullptr, "None");
    banner.OnShown();
    QuarrixSDKSlim::Utils::OpenUrlStore("com.glidepath.test", "");
    AnalyticsManager::OnFirebaseInitializedEvent().raise();
    QuarrixSDKSlim::RemoteSettingsManager::OnFirebaseRemotConfigUpdated().raise(true);
    // Longer than the launch event's 2 s delay, so an event scheduled by the Firebase signal would
    // have shown up by now.
    Run(2.5);
    EXPECT_TRUE(Calls(before).empty());
}

} // namespace
