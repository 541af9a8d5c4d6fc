/*
 * Builds the rate-us popup in a small scene of its own and answers it as a player would. A request
 * goes through the registry to the interaction manager, which decides whether to show the popup,
 * and taps at window pixels then reach its stars and buttons. The outcome is read from the stored
 * preferences, the recorded analytics answers and the recorded store addresses. SetUp does not
 * build the scene, so that a test can arrange preferences and remote values before it calls Start.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "analytics/RemoteSettingsConfig.h"
#include "core/Managers.h"
#include "core/config/GameSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "storage/StorageManager.h"
#include "ui/prefabs/RateUsPrefab.h"
#include "ui/rateus/InteractionManager.h"
#include "ui/rateus/RateUsPopUp.h"

namespace {

using QuarrixSDKSlim::ePopupMode;
using QuarrixSDKSlim::InteractionManager;
using QuarrixSDKSlim::RateUsPopUp;

// The analytics manager with its rate-us reports written down.
class RecordingAnalytics : public glidepath::AnalyticsManager {
  public:
    // One entry for each report, in order: the result alone, as in "Later", or the result and the
    // star count, as in "Yes 3".
    std::vector<std::string> Answers;
    // Neither override calls the base class, so a report ends in the list.
    void LogRateUsEvent(const std::string& i_RateUsResult, int i_NumberOfStars) override {
        Answers.push_back(i_RateUsResult + " " + std::to_string(i_NumberOfStars));
    }
    void LogRateUsEvent(const std::string& i_RateUsResult) override { Answers.push_back(i_RateUsResult); }
};

// The popup as the game builds it, with storage, the registry and the analytics manager, in a
// 540x960 window; taps go through the UI event system at window pixels.
class RateUsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_DataDir = std::filesystem::temp_directory_path() /
                    ("glidepath-rateus-" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_DataDir);
        engine::Application::setDataDir(m_DataDir);
        engine::Time::reset();
        engine::TweenManager::reset();
        engine::Input::reset();
        engine::PlayerPrefs::openInMemory();
        engine::PlayerPrefs::setString(QuarrixSDKSlim::FirebaseRemoteConfigBase::k_FlushDeviceConfigKey, "1");
        engine::Screen::setSize(540, 960);
        engine::Application::setUrlRecorder([this](const std::string& i_Url) { urls.push_back(i_Url); });
        settings.RateUs.RateUsPopupMode = ePopupMode::LevelComplete;
        // Both 1 and 11 are listed so that a mix-up of the two in the stored text would show. 2 is
        // left out as the level that must be refused.
        settings.RateUs.RateUsLevels = {1, 3, 10, 11};
        settings.General.GooglePlayId = "com.glidepath.game";
    }
    void TearDown() override {
        scene.reset();
        engine::TweenManager::reset();
        // The recorder captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        engine::Application::setUrlRecorder(nullptr);
        std::filesystem::remove_all(m_DataDir);
    }
    // Builds and starts the scene. Call it before Ask, the taps or Answers, which all use what it
    // creates. Storage and analytics are in place before the registry is reset, and the scene
    // starts only when everything has been added.
    void Start() {
        scene = std::make_unique<engine::Scene>();
        scene->serviceOrAdd<engine::TweenService>();
        engine::UiSystem::of(*scene);
        engine::GameObject& root = scene->createObject("Managers");
        auto& registry = root.addComponent<glidepath::Managers>();
        scene->createObject("StorageManager", &root).addComponent<glidepath::StorageManager>();
        analytics = &scene->createObject("AnalyticsManager", &root).addComponent<RecordingAnalytics>();
        registry.Reset();
        host = &glidepath::buildRateUsPopup(*scene, &root);
        // Ask reaches the popup's host through the registry, so the host is entered there by hand
        // once the registry has been reset.
        registry.InteractionManager = engine::Ref<engine::Behaviour>(*host);
        scene->start();
        Frame();
    }
    void Frame() { scene->frame(1.0 / 60.0); }
    RateUsPopUp& popup() { return *host->RateUsPopup; }
    // Returns the manager's own answer, then runs a frame so that a popup just shown is ready for
    // the next tap.
    bool Ask(int i_Level, ePopupMode i_Mode = ePopupMode::LevelComplete) {
        bool shown =
            glidepath::Managers::Instance().Interaction()->TryShowRateUsOnSpecificLevel(i_Level, i_Mode);
        Frame();
        return shown;
    }
    void TapAt(float i_X, float i_Y) {
        engine::Input::pointerDown(engine::Vec2(i_X, i_Y));
        engine::Input::pointerUp(engine::Vec2(i_X, i_Y));
        Frame();
    }
    // Ranks count from 1 and the stars stand 60 pixels apart: star 3 is at 150 + 60 * 2 = 270, the
    // middle of the window. These positions, like those of the three buttons below, follow the
    // popup's layout at 540x960 and have to change with it.
    void TapStar(int i_Rank) { TapAt(150.0f + 60.0f * float(i_Rank - 1), 520.0f); }
    void TapLater() { TapAt(130.0f, 620.0f); }
    void TapNo() { TapAt(270.0f, 620.0f); }
    void TapYes() { TapAt(410.0f, 620.0f); }
    std::string BlackList() { return engine::PlayerPrefs::getString("RateUsLevelsBlackList", ""); }
    // Empties the list as it returns it, so a second call gives only the answers that came in
    // between.
    std::vector<std::string> Answers() { return std::exchange(analytics->Answers, {}); }

    std::filesystem::path m_DataDir;
    QuarrixSDKSlim::GameSettings settings;
    QuarrixSDKSlim::FirebaseRemoteConfig remote;
    std::unique_ptr<engine::Scene> scene;
    // This pointer and the host below are borrowed from the scene. They dangle once the scene is
    // reset, until Start sets them again.
    RecordingAnalytics* analytics = nullptr;
    InteractionManager* host = nullptr;
    std::vector<std::string> urls;
};

TEST_F(RateUsTest, ListedLevelsAreAskedOnceInTheirModeAndLevelOneIsNotLevelEleven) {
    Start();
    EXPECT_FALSE(popup().IsShown());
    EXPECT_FALSE(Ask(1, ePopupMode::LevelLoad)) << "the other mode";
    EXPECT_FALSE(Ask(2)) << "not listed";
    // A refused request leaves no trace, so the level can still be asked about later.
    EXPECT_EQ(BlackList(), "");

    EXPECT_TRUE(Ask(11));
    EXPECT_TRUE(popup().IsShown());
    EXPECT_EQ(BlackList(), "_11_");
    TapLater();
    EXPECT_FALSE(popup().IsShown());
    EXPECT_TRUE(Ask(1)) << "_1_ is not inside _11_";
    // Each level is stored between its own underscores and appended, which gives "_11_" + "_1_".
    // The underscores keep the search for level 1 from matching inside 11.
    EXPECT_EQ(BlackList(), "_11__1_");
    TapLater();
    EXPECT_FALSE(Ask(1));
    EXPECT_FALSE(Ask(11));
    // Two answers for two popups: the refused requests reported nothing.
    EXPECT_EQ(Answers(), (std::vector<std::string>{"Later", "Later"}));
    EXPECT_TRUE(engine::PlayerPrefs::getInt("IsAllowedToShow", 1) == 1) << "later keeps the permission";
    EXPECT_TRUE(Ask(3));
}

// Only a stored 1, or nothing stored, lets the popup through, and only with the remote switch on.
// Any other stored number, such as 2, counts as a refusal.
TEST_F(RateUsTest, TheRemoteSwitchAndTheStoredPermissionSuppressEveryRequest) {
    struct Case {
        const char* name;
        bool remoteOn;
        int stored; // -1: nothing stored
        bool shows;
    };
    for (const Case& c : {Case{"defaults", true, -1, true}, Case{"remote off", false, -1, false},
                          Case{"allowed", true, 1, true}, Case{"refused", true, 0, false},
                          Case{"stored 2", true, 2, false}}) {
        SCOPED_TRACE(c.name);
        // A fresh store for each case: the "_3_" written by a case that showed the popup would
        // make the next one refuse level 3.
        engine::PlayerPrefs::openInMemory();
        engine::PlayerPrefs::setString(QuarrixSDKSlim::FirebaseRemoteConfigBase::k_FlushDeviceConfigKey, "1");
        remote.IsRateUsEnabled.Value(c.remoteOn);
        // The key is left out for -1, so that the first two cases run on the default.
        if (c.stored >= 0) engine::PlayerPrefs::setInt("IsAllowedToShow", c.stored);
        Start();
        EXPECT_EQ(Ask(3), c.shows);
        EXPECT_EQ(popup().IsShown(), c.shows);
        EXPECT_EQ(BlackList(), c.shows ? "_3_" : "");
        scene.reset();
    }
}

TEST_F(RateUsTest, NoAndYesStoreThatThePopupNeverAsksAgain) {
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        engine::PlayerPrefs::openInMemory();
        Start();
        ASSERT_TRUE(Ask(3));
        if (yes) {
            // Yes does nothing until a star is lit, so this branch has to tap one first.
            TapStar(2);
            TapYes();
        } else {
            TapNo();
        }
        EXPECT_FALSE(popup().IsShown());
        EXPECT_EQ(engine::PlayerPrefs::getInt("IsAllowedToShow", -1), 0);
        EXPECT_EQ(Answers(), std::vector<std::string>{yes ? "Yes 2" : "No"});
        // Level 10 is listed and has not been asked about, so only the stored 0 can refuse it.
        EXPECT_FALSE(Ask(10));
        scene.reset();
    }
}

TEST_F(RateUsTest, TheThirdStarLightsThreeAndYesLogsThemWithoutTheStore) {
    Start();
    ASSERT_TRUE(Ask(3));
    const engine::Button& yes = *popup().ButtonYes;
    EXPECT_FALSE(yes.interactable()) << "stars are off by default";
    TapYes();
    EXPECT_TRUE(popup().IsShown()) << "yes is inert before a star";
    EXPECT_TRUE(Answers().empty());

    TapStar(3);
    EXPECT_TRUE(yes.interactable());
    EXPECT_EQ(popup().NumberOfStars(), 3);
    EXPECT_FALSE(popup().IsFiveStars());
    // Stars 0 to 2 must carry the lit sprite and stars 3 and 4 the unlit one.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(popup().Stars[std::size_t(i)]->sprite().texture,
                  (i < 3 ? popup().SelectedSchema.StarOn : popup().SelectedSchema.StarOff).texture)
            << i;
    TapYes();
    EXPECT_EQ(Answers(), std::vector<std::string>{"Yes 3"});
    EXPECT_TRUE(urls.empty()) << "three stars open no store page";
    EXPECT_FALSE(popup().IsShown());
}

TEST_F(RateUsTest, FiveLitStarsOpenTheStorePageAndFourDoNot) {
    Start();
    ASSERT_TRUE(Ask(10));
    TapStar(4);
    EXPECT_EQ(popup().NumberOfStars(), 4);
    EXPECT_FALSE(popup().IsFiveStars());
    // A later tap replaces the rating, so the count goes from 4 to 5 and only the final value is
    // reported.
    TapStar(5);
    EXPECT_TRUE(popup().IsFiveStars());
    TapYes();
    EXPECT_EQ(Answers(), std::vector<std::string>{"Yes 5"});
    ASSERT_EQ(urls.size(), 1u);
    // Only the application id is looked for, which leaves the rest of the address free to change.
    EXPECT_NE(urls[0].find("com.glidepath.game"), std::string::npos);
}

TEST_F(RateUsTest, TheBackdropTakesEveryOtherTap) {
    Start();
    ASSERT_TRUE(Ask(3));
    for (engine::Vec2 at :
         {engine::Vec2(270.0f, 100.0f), engine::Vec2(20.0f, 900.0f), engine::Vec2(270.0f, 700.0f)}) {
        // The three points lie above the stars, near a lower corner and below the button row at
        // 620, so none of them hits a control.
        TapAt(at.x, at.y);
        EXPECT_TRUE(popup().IsShown());
    }
    EXPECT_TRUE(Answers().empty());
}

TEST_F(RateUsTest, WithoutItsCanvasThePopupAnswersFalseAndTheLevelStaysAskable) {
    Start();
    popup().CanvasRoot = nullptr;
    EXPECT_FALSE(Ask(3));
    EXPECT_FALSE(popup().m_IsShownRateUs);
    // The level is written down only when the popup really shows. A failed attempt must not use up
    // the one time it may be asked about.
    EXPECT_EQ(BlackList(), "");
}

} // namespace
