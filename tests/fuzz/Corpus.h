#pragma once

// The shipped files the corpus tests mutate, and how a loader's answer to a mutant is judged.

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Mutator.h"
#include "core/config/GameConfig.h"
#include "core/config/GameSettings.h"
#include "engine/input/InputTimeline.h"
#include "engine/json/Json.h"
#include "engine/prefs/KeyValueStore.h"
#include "engine/services/AdNetworkSettings.h"
#include "engine/services/AnalyticsSettings.h"
#include "scene/LevelFiles.h"

namespace fuzzcorpus {

inline const std::filesystem::path kAssets = GLIDEPATH_ASSETS_DIR;
inline const std::filesystem::path kSources = std::filesystem::path(GLIDEPATH_ASSETS_DIR).parent_path();

inline std::string readFile(const std::filesystem::path& i_File) {
    std::ifstream in(i_File, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::filesystem::path& i_File, const std::string& i_Bytes) {
    std::ofstream(i_File, std::ios::binary | std::ios::trunc) << i_Bytes;
}

// The level files as shipped today, in play order.
inline std::vector<std::filesystem::path> shippedLevels() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kAssets / "levels"))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

enum class Answer { Accepted, Refused, Wrong };

struct Judged {
    Answer answer = Answer::Wrong;
    std::string message; // the refusal, or what was wrong
};

// A loader either accepts a mutant or refuses it with a JsonError naming the file it was given
// and a JSON path; any other exception is wrong.
inline Judged judge(const std::function<void()>& i_Load, const std::string& i_File) {
    try {
        i_Load();
        return {Answer::Accepted, ""};
    } catch (const engine::JsonError& e) {
        if (e.file() != i_File) return {Answer::Wrong, "names the file \"" + e.file() + "\": " + e.what()};
        if (!e.path().starts_with("/"))
            return {Answer::Wrong, "names no JSON path: " + std::string(e.what())};
        return {Answer::Refused, e.what()};
    } catch (const std::exception& e) {
        return {Answer::Wrong, std::string("threw something else: ") + e.what()};
    }
}

// One kind of JSON file the game reads: the shipped file and its loader.
struct JsonKind {
    std::string name;
    std::filesystem::path file; // the shipped file mutated
    std::string fileName;       // the name the loader is given
    std::function<void(const std::string&, const std::string&)> load;
    int mutants;
    std::string flag; // how the game is given such a file
};

inline void loadConfig(const std::string& i_Text, const std::string& i_Name) {
    glidepath::GameConfig config;
    config.LoadFromText(i_Text, i_Name);
}

inline void loadSettings(const std::string& i_Text, const std::string& i_Name) {
    QuarrixSDKSlim::GameSettings settings;
    settings.LoadFromText(i_Text, i_Name);
}

inline void loadServices(const std::string& i_Text, const std::string& i_Name) {
    engine::AdNetworkSettings::fromText(i_Text, i_Name);
    engine::AnalyticsSettings::fromText(i_Text, i_Name);
}

inline void loadLevel(const std::string& i_Text, const std::string& i_Name) {
    glidepath::parseLevelFile(i_Text, i_Name);
}

// What --record writes back must read again: a replay of a replay.
inline void loadInput(const std::string& i_Text, const std::string& i_Name) {
    engine::InputTimeline timeline = engine::InputTimeline::parse(i_Text, i_Name);
    engine::InputTimeline::parse(timeline.toJson(), i_Name);
}

inline std::vector<JsonKind> jsonKinds() {
    std::vector<JsonKind> kinds = {
        {"config", kAssets / "config" / "game_config.json", "game_config.json", loadConfig, 400, "--config"},
        {"settings", kAssets / "config" / "game_settings.json", "game_settings.json", loadSettings, 200,
         "--settings"},
        {"services", kAssets / "config" / "services.json", "services.json", loadServices, 200, "--services"},
        {"script", kSources / "docs" / "flight.json", "flight.json", loadInput, 200, "--input"},
        {"recording", kSources / "fuzz" / "seeds" / "recording.json", "recording.json", loadInput, 200,
         "--replay"},
    };
    for (const std::filesystem::path& level : shippedLevels())
        kinds.push_back({"level " + level.filename().string(), level, level.filename().string(), loadLevel,
                         60, "--levels"});
    return kinds;
}

// Keeps a mutant that was answered wrongly where a developer can replay it.
inline std::string keepFailure(const std::string& i_Kind, int i_Index, const std::string& i_Bytes) {
    std::filesystem::path dir = std::filesystem::path(GLIDEPATH_TEST_BINARY_DIR) / "fuzz-failures";
    std::filesystem::create_directories(dir);
    std::filesystem::path file = dir / (i_Kind + "-" + std::to_string(i_Index));
    writeFile(file, i_Bytes);
    return file.string();
}

// The store's rows as text, sorted by key: what "unchanged" compares.
inline std::string storeRows(const std::filesystem::path& i_File) {
    sqlite3* db = nullptr;
    std::string rows;
    if (sqlite3_open_v2(i_File.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, typeof(value), value FROM prefs ORDER BY key", -1, &s,
                               nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW)
                for (int c = 0; c < 3; ++c) {
                    const unsigned char* text = sqlite3_column_text(s, c);
                    rows += text ? reinterpret_cast<const char*>(text) : "NULL";
                    rows += c == 2 ? "\n" : "\t";
                }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return rows;
}

inline void exec(const std::filesystem::path& i_File, const std::string& i_Sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(i_File.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, i_Sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << i_Sql << ": " << error;
    sqlite3_free(error);
    sqlite3_close(db);
}

// A store as play leaves it, in one file (the write-ahead log folded back in).
inline std::string seedStore(const std::filesystem::path& i_Dir) {
    std::filesystem::create_directories(i_Dir);
    const std::filesystem::path file = i_Dir / "seed.sqlite";
    {
        auto store = engine::KeyValueStore::open(file);
        store->setInt("GameLaunchCount", 4);
        store->setInt("HighScoreLevel", 3);
        store->setInt("Coin", 180);
        store->setInt("IsSFXMuted", 0);
        store->setFloat("RewardVideoCoolDown", 30.5f);
        store->setString("RateUsLevelsBlackList", "3,5");
    }
    exec(file, "PRAGMA journal_mode=DELETE");
    return readFile(file);
}

// The store with one key of its primary-key index changed, so the index no longer matches the
// table: a damage only the full integrity check sees.
inline std::string storeWithStaleIndex(const std::string& i_Seed) {
    std::string bytes = i_Seed;
    const std::size_t pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    // Every key is stored twice, in the table's row and in the index; the index's copy is the later one
    // in this small file (the index's root page follows the table's).
    const std::size_t at = bytes.rfind("HighScoreLevel");
    if (pageSize == 0 || at == std::string::npos || at < pageSize) return bytes;
    bytes[at] = 'h';
    return bytes;
}

// Values of the wrong type, out of range or unreadable, and tables of the wrong shape.
inline const std::vector<std::string> kStoreEdits = {
    "UPDATE prefs SET value = 'many' WHERE key = 'HighScoreLevel'",
    "UPDATE prefs SET value = 2147483647 WHERE key = 'HighScoreLevel'",
    "UPDATE prefs SET value = 2147483647 WHERE key = 'GameLaunchCount'",
    "UPDATE prefs SET value = -2147483648 WHERE key = 'HighScoreLevel'",
    "UPDATE prefs SET value = 9223372036854775807 WHERE key = 'Coin'",
    "UPDATE prefs SET value = 1e308 WHERE key = 'RewardVideoCoolDown'",
    "UPDATE prefs SET value = -9e999 WHERE key = 'RewardVideoCoolDown'",
    "UPDATE prefs SET value = NULL WHERE key = 'Coin'",
    "UPDATE prefs SET value = x'00ff00' WHERE key = 'IsSFXMuted'",
    "UPDATE prefs SET value = CAST(x'c328ff' AS TEXT) WHERE key = 'RateUsLevelsBlackList'",
    "UPDATE prefs SET value = printf('%.*c', 1000000, 'x') WHERE key = 'RateUsLevelsBlackList'",
    "INSERT INTO prefs VALUES (CAST(x'ff00fe' AS TEXT), 1)",
    "INSERT INTO prefs VALUES (printf('%.*c', 100000, 'k'), 1)",
    "DROP TABLE prefs",
    "DROP TABLE prefs; CREATE TABLE prefs (key, value, extra)",
    "DROP TABLE prefs; CREATE TABLE prefs (key INTEGER, value BLOB)",
    "DROP TABLE prefs; CREATE TABLE prefs (key, value); INSERT INTO prefs VALUES ('Coin', 1), ('Coin', 'x')",
    "DROP TABLE prefs; CREATE VIEW prefs AS SELECT 'Coin' AS key, 5 AS value",
    "PRAGMA user_version = -1; CREATE TABLE other (a); CREATE INDEX prefs_value ON prefs (value)",
};

} // namespace fuzzcorpus
