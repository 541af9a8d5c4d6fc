#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class PrefType { Int, Float, String };

// "int", "float" or "string".
const char* prefTypeName(PrefType type);

// One stored value, for listing.
struct PrefEntry {
    std::string key;
    PrefType type;
    std::string text; // the value as text; floats read back exactly
};

// The persistent key-value store: ints, floats and strings by string key, in one SQLite file.
//
// Every value is loaded at open and kept in memory, so reads never touch the disk. Every set or
// delete is one committed transaction (WAL mode), so a killed process loses nothing it was told
// was saved. The store never throws and never stops the game: a corrupt or unreadable file is
// moved aside and replaced by an empty one, and a write that fails is reported in the log while
// the new value stays in memory for the rest of the run.
//
// Not thread-safe: use it from the main thread. Other processes may use the same file.
class KeyValueStore {
  public:
    static std::unique_ptr<KeyValueStore> open(const std::filesystem::path& file);
    // A store that never touches the disk: values last for this process only.
    static std::unique_ptr<KeyValueStore> inMemory();
    ~KeyValueStore();

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // A key holding another type reads as the fallback, as if it were absent.
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;

    // Each returns whether the change reached the file; memory is updated either way.
    bool setInt(const std::string& key, int value);
    bool setFloat(const std::string& key, float value);
    bool setString(const std::string& key, const std::string& value);

    bool has(const std::string& key) const;
    std::optional<PrefEntry> find(const std::string& key) const;
    bool deleteKey(const std::string& key);
    bool deleteAll();

    // Every value, sorted by key.
    std::vector<PrefEntry> entries() const;

    const std::filesystem::path& file() const { return m_file; }
    // False when no file could be opened for writing and the store lives in memory only.
    bool writable() const { return m_db != nullptr && !m_readOnly; }

  private:
    using Value = std::variant<std::int32_t, float, std::string>;

    explicit KeyValueStore(std::filesystem::path file);

    static PrefEntry entryOf(const std::string& key, const Value& value);

    // Each returns an SQLite result code; on failure `error` says why and no database is open.
    int openDatabase(bool readOnly, std::string& error);
    int checkIntegrity();
    int loadValues();
    bool tableExists();
    void closeDatabase();
    bool moveAside(std::string& movedTo);

    bool write(const std::string& what, sqlite3_stmt* statement,
               const std::function<void(sqlite3_stmt*)>& bind);

    std::filesystem::path m_file;
    std::map<std::string, Value, std::less<>> m_values;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    bool m_readOnly = false;
    bool m_memoryOnly = false;
    bool m_writeFailing = false; // report a run of failed writes once, not once per write
};

} // namespace engine
