/*
 * Plays whole levels through the real game binary and checks that coins picked up in flight end on
 * the balance kept in the data folder. Each test lets the autopilot fly one level with a fixed
 * seed, takes the coin figures from the run's JSON summary, then asks the binary's prefs verb for
 * the stored value and compares the two. Runs within one test share a data folder, so a later run
 * starts from what an earlier one saved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameRun.h"

namespace {

const std::filesystem::path k_Config =
    std::filesystem::path(GLIDEPATH_ASSETS_DIR) / "config" / "game_config.json";

class CoinsRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Dir = std::filesystem::temp_directory_path() /
                ("glidepath_coins_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left; an old balance here would break
        // the checks that expect to start from zero.
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }

    // One autopiloted level 1 (whose path crosses pickups) on the data folder.
    nlohmann::json playLevel(const std::string& i_Extra = "") {
        // The run should end after one level; 600 seconds is only the upper limit. i_Extra is
        // joined straight onto the path, so it must begin with a space.
        RunResult r = run("--headless --autopilot --stop-after-levels 1 --seconds 600 --seed 1 --data-dir " +
                          (m_Dir / "data").string() + i_Extra);
        EXPECT_EQ(r.status, 0) << r.out;
        return summaryOf(r);
    }
    std::string stored(const std::string& i_Key) {
        // The verb prints the value followed by a newline, which is stripped so the result
        // compares equal to a plain number such as "12".
        std::string out = run("prefs get " + i_Key + " --data-dir " + (m_Dir / "data").string()).out;
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }

    std::filesystem::path m_Dir;
};

TEST_F(CoinsRunTest, PickupCoinsLandOnTheStoredBalanceAndAddUpAcrossRuns) {
    const nlohmann::json first = playLevel();
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["gameState"], "Finished");
    const int coins = first["coins"].get<int>();
    EXPECT_GT(coins, 0);
    EXPECT_EQ(first["coinsAwarded"], coins);
    EXPECT_EQ(first["coinsInFlight"], 0);
    EXPECT_EQ(stored("Coin"), std::to_string(coins));
    // The summary is const, and indexing a const json object with a missing key is undefined, so
    // the key's presence is asserted before it is read.
    ASSERT_TRUE(first["sounds"].contains("coin_land")) << "every coin clinks as it reaches the counter";
    EXPECT_GT(first["sounds"]["coin_land"].get<int>(), 0);
    EXPECT_LE(first["sounds"]["coin_land"].get<int>(), coins);

    const nlohmann::json second = playLevel();
    ASSERT_TRUE(second.is_object());
    EXPECT_EQ(second["gameState"], "Finished");
    // The balance carries over: if the first run ended with 12 coins and the second awards 15, the
    // summary must show 27.
    EXPECT_EQ(second["coins"].get<int>(), coins + second["coinsAwarded"].get<int>());
    EXPECT_EQ(second["coinsInFlight"], 0);
    EXPECT_EQ(stored("Coin"), std::to_string(second["coins"].get<int>()));
}

TEST_F(CoinsRunTest, WithCollectablesOffTheCoinsLandOnTheLegacyBalance) {
    nlohmann::json config;
    std::ifstream(k_Config) >> config;
    config["HUD"]["IsUseCollectables"] = false;
    const std::filesystem::path file = m_Dir / "legacy_config.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game opens it.
    std::ofstream(file) << config.dump(2);
    const nlohmann::json summary = playLevel(" --config " + file.string());
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(summary["gameState"], "Finished");
    const int coins = summary["coins"].get<int>();
    EXPECT_GT(coins, 0);
    EXPECT_EQ(summary["coinsAwarded"], coins);
    EXPECT_EQ(summary["coinsInFlight"], 0);
    // With collectables off the balance is kept under CoinsAmount instead of the Coin key read in
    // the other test.
    EXPECT_EQ(stored("CoinsAmount"), std::to_string(coins));
}

} // namespace
