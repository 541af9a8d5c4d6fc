#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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
// Every value is loaded at open and kept in memory, so reads never touch the disk and see a change
// at once. Changes are written by the store's own writer thread, so a set costs the caller a few
// microseconds however slow the disk: the writer commits what has been queued as one transaction
// (WAL mode), in the order of the calls, as soon as it is woken, so the file always holds the
// values of some prefix of the calls made. flush() waits for the writer; closing the store flushes.
// The store never throws and never stops the game: a corrupt or unreadable file is moved aside and
// replaced by an empty one, and a write that fails is reported in the log once while the new
// values stay in memory and are written again with the next change, flush or close.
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

    // Memory is updated either way; each returns false when the change will not reach the file
    // (no file, a read-only file, or saving has been failing). flush() tells when it has.
    bool setInt(const std::string& key, int value);
    bool setFloat(const std::string& key, float value);
    bool setString(const std::string& key, const std::string& value);

    bool has(const std::string& key) const;
    std::optional<PrefEntry> find(const std::string& key) const;
    bool deleteKey(const std::string& key);
    bool deleteAll();

    // Waits until every change made so far has been written; true when all of them are in the file.
    bool flush();

    // Every value, sorted by key.
    std::vector<PrefEntry> entries() const;

    const std::filesystem::path& file() const { return m_file; }
    // False when no file could be opened for writing and the store lives in memory only.
    bool writable() const { return m_db != nullptr && !m_readOnly; }

  private:
    using Value = std::variant<std::int32_t, float, std::string>;

    enum class ChangeKind { Set, Delete, DeleteAll };
    struct Change {
        ChangeKind kind = ChangeKind::Set;
        std::string key;
        Value value;
    };

    explicit KeyValueStore(std::filesystem::path file);

    static PrefEntry entryOf(const std::string& key, const Value& value);

    // Each returns an SQLite result code; on failure `error` says why and no database is open.
    int openDatabase(bool readOnly, std::string& error);
    int checkIntegrity();
    int loadValues();
    bool tableExists();
    void closeDatabase();
    bool moveAside(std::string& movedTo);

    // Main thread: hands a change to the writer, and logs what the writer found since last time.
    bool queue(ChangeKind kind, const std::string& key, const Value* value);
    void reportWriter(bool failing, const std::string& error);

    // The writer thread, started and stopped by the caller; the rest runs on it.
    void startWriter();
    void stopWriter();
    void wakeWriter();
    void writerLoop();
    bool commit(const std::vector<Change>& batch, std::string& error);
    bool apply(const Change& change);

    std::filesystem::path m_file;
    std::map<std::string, Value, std::less<>> m_values;
    sqlite3* m_db = nullptr; // the writer's alone while it runs
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    bool m_readOnly = false;
    bool m_memoryOnly = false;
    bool m_writeFailing = false; // report a run of failed writes once, not once per write

    // The caller hands changes to the writer without a lock, so a set never waits for a writer
    // that is busy or descheduled: each change goes in a node pushed onto m_inbox (newest first),
    // and the writer gives the nodes back through m_returned for reuse without allocating.
    struct Node {
        Change change;
        Node* next = nullptr;
    };
    std::atomic<Node*> m_inbox{nullptr};
    std::atomic<Node*> m_returned{nullptr};
    Node* m_spare = nullptr;                // the caller's own
    std::atomic<std::uint32_t> m_signal{0}; // bumped for each change, flush and stop; the writer waits on it
    std::atomic<std::uint64_t> m_flushesAsked{0};
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_writerFailing{false}; // the writer's last commit failed

    // The writer's answers to flushes, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_written;
    std::uint64_t m_flushesDone = 0;
    std::string m_writerError;
    std::thread m_writer;
};

} // namespace engine
