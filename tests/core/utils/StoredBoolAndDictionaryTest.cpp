/*
 * Checks two small storage helpers: booleans kept as integers in the player preferences, and a
 * dictionary that is saved as two parallel lists. The preference store is process-wide, so each
 * boolean test opens the store it needs before using it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/utils/SerializedDictionary.h"
#include "core/utils/StoredBool.h"
#include "engine/prefs/PlayerPrefs.h"

using QuarrixSDKSlim::StoredBool;

namespace {

TEST(StoredBoolTest, ReadsDefaultWhenAbsentAndOnlyOneAsTrue) {
    engine::PlayerPrefs::openInMemory();
    EXPECT_TRUE(StoredBool::GetBool("IsVibrationOn", true));
    EXPECT_FALSE(StoredBool::GetBool("IsVibrationOn", false));
    StoredBool::SetBool("IsVibrationOn", false);
    EXPECT_EQ(engine::PlayerPrefs::getInt("IsVibrationOn", -1), 0);
    EXPECT_FALSE(StoredBool::GetBool("IsVibrationOn", true));
    StoredBool::SetBool("IsVibrationOn", true);
    EXPECT_EQ(engine::PlayerPrefs::getInt("IsVibrationOn", -1), 1);
    // The key exists, so the default of true is not used, and 2 is not 1, so the result is false.
    engine::PlayerPrefs::setInt("IsVibrationOn", 2);
    EXPECT_FALSE(StoredBool::GetBool("IsVibrationOn", true));
}

TEST(StoredBoolTest, SurvivesReopeningTheStore) {
    const auto file = std::filesystem::path(GLIDEPATH_TEST_BINARY_DIR) / "stored_bool_test.sqlite";
    std::filesystem::remove(file);
    engine::PlayerPrefs::open(file);
    StoredBool::SetBool("IsSFXMuted", true);
    // Closing and opening again forces the value to come from the file and not from memory.
    engine::PlayerPrefs::close();
    engine::PlayerPrefs::open(file);
    EXPECT_TRUE(StoredBool::GetBool("IsSFXMuted", false));
    engine::PlayerPrefs::close();
    std::filesystem::remove(file);
}

TEST(SerializedDictionaryTest, RoundTripsThroughItsListsAndRejectsDamagedLists) {
    QuarrixSDKSlim::SerializedDictionary<int, std::string> map;
    // Inserted as 2, then 1; the lists come out in key order.
    map[2] = "b";
    map[1] = "a";
    map.OnBeforeSerialize();
    EXPECT_EQ(map.keyData, (std::vector<int>{1, 2}));
    EXPECT_EQ(map.valueData, (std::vector<std::string>{"a", "b"}));

    QuarrixSDKSlim::SerializedDictionary<int, std::string> loaded;
    loaded.keyData = map.keyData;
    loaded.valueData = map.valueData;
    loaded.OnAfterDeserialize();
    EXPECT_EQ(loaded.at(2), "b");

    // Two keys still match the two values in number, so only the duplicate can cause the error.
    // The single key after it tests unequal lengths.
    loaded.keyData = {1, 1};
    EXPECT_THROW(loaded.OnAfterDeserialize(), std::invalid_argument);
    loaded.keyData = {3};
    EXPECT_THROW(loaded.OnAfterDeserialize(), std::invalid_argument);
    EXPECT_EQ(loaded.size(), 2u); // a failed rebuild keeps what was there
}

} // namespace
