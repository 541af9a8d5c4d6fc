#pragma once

#include <filesystem>
#include <string>

#include "engine/prefs/KeyValueStore.h"

namespace engine {

// The game's one persistent store, opened by the runtime at <data dir>/prefs.sqlite.
// Until it is opened (or after close) values live in memory only, so code that runs
// without a data directory, such as unit tests, still works. Changes are written off the
// caller's thread; they are flushed when the window loses focus or is minimised, and at close.
class PlayerPrefs {
public:
    static void open(const std::filesystem::path& file);
    // A store that keeps values in memory for this process only.
    static void openInMemory();
    static void close();
    static KeyValueStore& store();

    static int getInt(const std::string& key, int fallback = 0) { return store().getInt(key, fallback); }
    static float getFloat(const std::string& key, float fallback = 0.0f) { return store().getFloat(key, fallback); }
    static std::string getString(const std::string& key, const std::string& fallback = "") {
        return store().getString(key, fallback);
    }
    static void setInt(const std::string& key, int value) { store().setInt(key, value); }
    static void setFloat(const std::string& key, float value) { store().setFloat(key, value); }
    static void setString(const std::string& key, const std::string& value) { store().setString(key, value); }
    static bool hasKey(const std::string& key) { return store().has(key); }
    static void deleteKey(const std::string& key) { store().deleteKey(key); }
    static void deleteAll() { store().deleteAll(); }
    // Waits until every change so far is in the file; true when all of them are.
    static bool flush() { return store().flush(); }
};

} // namespace engine
