#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsManager.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "storage/StorageManager.h"

namespace {

using glidepath::AnalyticsManager;
using glidepath::StorageManager;

// The storage and analytics managers in a started scene whose data directory is a fresh folder.
class AnalyticsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::reset();
        engine::PlayerPrefs::openInMemory();
        dataDir = std::filesystem::temp_directory_path() /
                  ("glidepath-analytics-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir);
        engine::Application::setDataDir(dataDir);
        storage = &scene.createObject("StorageManager").addComponent<StorageManager>();
        analytics = &scene.createObject("AnalyticsManager").addComponent<AnalyticsManager>();
        scene.start();
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    std::vector<nlohmann::json> designEvents() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(AnalyticsManager::GameAnalyticsFile());
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    std::filesystem::path dataDir;
    engine::Scene scene;
    StorageManager* storage = nullptr;
    AnalyticsManager* analytics = nullptr;
};

TEST_F(AnalyticsManagerTest, TheReportedLevelIsOneHigherOnlyWhenZeroBased) {
    storage->CurrentLevel(7);
    EXPECT_EQ(analytics->CurrentLevel(), 8) << "zero-based is the default";
    analytics->IsCurrentLevelZeroBased = false;
    EXPECT_EQ(analytics->CurrentLevel(), 7);
}

TEST_F(AnalyticsManagerTest, EventIdsJoinThePartsThatArePresent) {
    struct Case {
        const char *category, *action, *label, *id;
    };
    for (const Case& c : {Case{"ad_show", "banner", "true", "ad_show:banner:true"},
                          Case{"RateUs", "Later", "", "RateUs:Later"}, Case{"Tools", "", "ignored", "Tools"},
                          Case{"", "", "", ""}})
        EXPECT_EQ(AnalyticsManager::DesignEventId(c.category, c.action, c.label), c.id) << c.id;
}

TEST_F(AnalyticsManagerTest, LogEventWritesOneDesignEventPerCall) {
    analytics->LogEvent("AdsTest", "ShowRewardVideo", "LevelCompleted_ClaimRV", 3, {{"Placement", "None"}});
    storage->GameLaunchCount(4);
    storage->TotalAttempts(9);
    analytics->LogEvent("LogAppLaunchEvent", "GameLaunch: 4 ...", "None", 0);
    const std::vector<nlohmann::json> events = designEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["id"], "AdsTest:ShowRewardVideo:LevelCompleted_ClaimRV");
    EXPECT_EQ(events[0]["value"], 3.0);
    EXPECT_EQ(events[1]["id"], "LogAppLaunchEvent:GameLaunchCount:4") << "the launch event carries its count";
    EXPECT_EQ(events[1]["value"], 9.0) << "and the stored attempts as its value";
}

} // namespace
