#include "engine/prefs/KeyValueStore.h"

#include "engine/core/Log.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <system_error>

#include <sqlite3.h>
#include <unistd.h>

namespace engine {

namespace {

// The value column has no declared type, so SQLite keeps each value's own storage class
// (INTEGER, REAL or TEXT) and that class is the value's type.
const char* const kCreateTable = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)";
const char* const kSelectAll = "SELECT key, value FROM prefs";
const char* const kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
const char* const kDelete = "DELETE FROM prefs WHERE key = ?1";
const char* const kDeleteAll = "DELETE FROM prefs";
const int kBusyTimeoutMs = 2000;
const int kSpareNodes = 32;
const std::size_t kSpareKeyLength = 40;

std::string formatFloat(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// A read-only "immutable" URI: SQLite then reads the file without creating the -shm file it
// normally needs for a WAL database, which is impossible in a read-only directory. Every byte
// outside the unreserved set is percent-encoded so that no character of the path (?, #, %) can
// change what the URI means.
std::string immutableUri(const std::filesystem::path& file) {
    static const char* const hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 0xF];
        }
    }
    return uri + "?immutable=1";
}

bool isBusy(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool canWrite(const std::filesystem::path& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return std::filesystem::path(file.string() + suffix);
}

} // namespace

const char* prefTypeName(PrefType type) {
    switch (type) {
    case PrefType::Int:
        return "int";
    case PrefType::Float:
        return "float";
    case PrefType::String:
        return "string";
    }
    return "?";
}

KeyValueStore::KeyValueStore(std::filesystem::path file) : m_file(std::move(file)) {}

KeyValueStore::~KeyValueStore() {
    closeDatabase();
}

std::unique_ptr<KeyValueStore> KeyValueStore::inMemory() {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(":memory:"));
    store->m_memoryOnly = true;
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::filesystem::path& file) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(file));
    const std::string name = file.string();

    std::error_code ec;
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Log::notice(LogType::Error, "prefs: cannot create " + dir.string() + " (" + ec.message() +
                                        "); settings are kept in memory for this run only");
        return store;
    }

    const bool existed = std::filesystem::exists(file, ec);
    std::string error;
    const int code = store->openDatabase(false, error);
    if (code == SQLITE_OK) return store;

    if (isBusy(code)) {
        // Another program holds the file locked; it is healthy, so it must not be moved aside.
        Log::notice(LogType::Error, "prefs: " + name + " is locked by another program (" + error +
                                        "); settings are kept in memory for this run only");
        return store;
    }
    if (!existed) {
        Log::notice(LogType::Error, "prefs: cannot create " + name + " (" + error +
                                        "); settings are kept in memory for this run only");
        return store;
    }
    if (!canWrite(file) || !canWrite(dir)) {
        std::string readError;
        if (store->openDatabase(true, readError) == SQLITE_OK) {
            Log::notice(LogType::Warning,
                        "prefs: " + name + " is read-only; changes are kept in memory for this run only");
            return store;
        }
    }

    std::string movedTo;
    if (!store->moveAside(movedTo)) {
        Log::notice(LogType::Error, "prefs: " + name + " is corrupt or unreadable (" + error +
                                        ") and cannot be moved aside; settings are kept in memory "
                                        "for this run only");
        return store;
    }
    Log::notice(LogType::Warning, "prefs: " + name + " was corrupt or unreadable (" + error +
                                      "); moved it to " + movedTo + " and started an empty store");
    if (store->openDatabase(false, error) != SQLITE_OK)
        Log::notice(LogType::Error, "prefs: cannot create " + name + " (" + error +
                                        "); settings are kept in memory for this run only");
    return store;
}

int KeyValueStore::openDatabase(bool readOnly, std::string& error) {
    closeDatabase();
    m_values.clear();

    const std::string name = readOnly ? immutableUri(m_file) : m_file.string();
    const int flags =
        readOnly ? (SQLITE_OPEN_READONLY | SQLITE_OPEN_URI) : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    int code = sqlite3_open_v2(name.c_str(), &m_db, flags, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
        // Checked before anything is written, so a damaged file is moved aside exactly as it was.
        code = checkIntegrity();
        if (code == SQLITE_CORRUPT && error.empty()) error = "it fails its integrity check";
        if (code == SQLITE_OK && !readOnly)
            code = sqlite3_exec(m_db, kCreateTable, nullptr, nullptr, nullptr);
        if (code == SQLITE_OK) code = loadValues();
        if (code == SQLITE_OK && !readOnly) {
            code = sqlite3_prepare_v3(m_db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr);
            if (code == SQLITE_OK)
                code = sqlite3_prepare_v3(m_db, kDelete, -1, SQLITE_PREPARE_PERSISTENT, &m_delete, nullptr);
            if (code == SQLITE_OK)
                code = sqlite3_prepare_v3(m_db, kDeleteAll, -1, SQLITE_PREPARE_PERSISTENT, &m_deleteAll,
                                          nullptr);
            // IMMEDIATE takes the write lock at once, so a busy file shows at the start of a commit.
            if (code == SQLITE_OK)
                code = sqlite3_prepare_v3(m_db, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &m_begin,
                                          nullptr);
            if (code == SQLITE_OK)
                code = sqlite3_prepare_v3(m_db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &m_commit, nullptr);
            if (code == SQLITE_OK)
                code =
                    sqlite3_prepare_v3(m_db, "ROLLBACK", -1, SQLITE_PREPARE_PERSISTENT, &m_rollback, nullptr);
        }
        // Only a file whose table has the store's shape (the statements above compile) is switched
        // over. In WAL mode a commit is durable against a killed process without an fsync per
        // write; synchronous=NORMAL only risks the newest commits on a power cut, never corruption.
        if (code == SQLITE_OK && !readOnly)
            code = sqlite3_exec(m_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                                nullptr);
    }
    if (code != SQLITE_OK) {
        if (error.empty()) error = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
        closeDatabase();
        m_values.clear();
        return code;
    }
    m_readOnly = readOnly;
    if (!readOnly) startWriter();
    return SQLITE_OK;
}

void KeyValueStore::closeDatabase() {
    stopWriter();
    for (sqlite3_stmt* statement : {m_upsert, m_delete, m_deleteAll, m_begin, m_commit, m_rollback})
        sqlite3_finalize(statement);
    m_upsert = m_delete = m_deleteAll = m_begin = m_commit = m_rollback = nullptr;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_readOnly = false;
}

// The full check, not quick_check: an index out of step with its table passes the quick one and
// then fails every later write ("database disk image is malformed"). The store is a few pages, so
// the full check costs next to nothing.
int KeyValueStore::checkIntegrity() {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(m_db, "PRAGMA integrity_check(1)", -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW) {
            const char* result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            code = (result != nullptr && std::string(result) == "ok") ? SQLITE_OK : SQLITE_CORRUPT;
        }
    }
    sqlite3_finalize(statement);
    return code;
}

int KeyValueStore::loadValues() {
    sqlite3_stmt* statement = nullptr;
    if (!tableExists()) return SQLITE_OK; // a read-only file that never held a value
    int code = sqlite3_prepare_v2(m_db, kSelectAll, -1, &statement, nullptr);
    while (code == SQLITE_OK && (code = sqlite3_step(statement)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (key == nullptr) continue;
        switch (sqlite3_column_type(statement, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 value = sqlite3_column_int64(statement, 1);
            if (value >= std::numeric_limits<std::int32_t>::min() &&
                value <= std::numeric_limits<std::int32_t>::max())
                m_values[key] = static_cast<std::int32_t>(value);
            break;
        }
        case SQLITE_FLOAT: {
            // Beyond a float's range the value was not written by this store (it would read as
            // infinity), so it reads as absent, like an int beyond 32 bits.
            const double value = sqlite3_column_double(statement, 1);
            if (std::abs(value) <= static_cast<double>(std::numeric_limits<float>::max()))
                m_values[key] = static_cast<float>(value);
            break;
        }
        case SQLITE_TEXT: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            m_values[key] = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
            break;
        }
        default:
            break; // blobs and nulls were not written by this store
        }
        code = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

bool KeyValueStore::tableExists() {
    sqlite3_stmt* statement = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(m_db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", -1,
                           &statement, nullptr) == SQLITE_OK)
        found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    return found;
}

bool KeyValueStore::moveAside(std::string& movedTo) {
    closeDatabase();
    const std::string stem = m_file.string() + ".corrupt-" + std::to_string(std::time(nullptr));
    std::filesystem::path target = stem;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec); ++n)
        target = stem + "-" + std::to_string(n);

    std::filesystem::rename(m_file, target, ec);
    if (ec) return false;
    // SQLite usually removes the journal files of a file it could not use when it closes it; any that
    // remain belong to the old file and must not be replayed into the new one.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path side = withSuffix(m_file, suffix);
        if (!std::filesystem::exists(side, ec)) continue;
        std::filesystem::rename(side, withSuffix(target, suffix), ec);
        if (ec) std::filesystem::remove(side, ec);
    }
    movedTo = target.string();
    return true;
}

int KeyValueStore::getInt(const std::string& key, int fallback) const {
    const auto found = m_values.find(key);
    if (found == m_values.end()) return fallback;
    const std::int32_t* value = std::get_if<std::int32_t>(&found->second);
    return value != nullptr ? *value : fallback;
}

float KeyValueStore::getFloat(const std::string& key, float fallback) const {
    const auto found = m_values.find(key);
    if (found == m_values.end()) return fallback;
    const float* value = std::get_if<float>(&found->second);
    return value != nullptr ? *value : fallback;
}

std::string KeyValueStore::getString(const std::string& key, const std::string& fallback) const {
    const auto found = m_values.find(key);
    if (found == m_values.end()) return fallback;
    const std::string* value = std::get_if<std::string>(&found->second);
    return value != nullptr ? *value : fallback;
}

bool KeyValueStore::has(const std::string& key) const {
    return m_values.contains(key);
}

std::optional<PrefEntry> KeyValueStore::find(const std::string& key) const {
    const auto found = m_values.find(key);
    if (found == m_values.end()) return std::nullopt;
    return entryOf(found->first, found->second);
}

std::vector<PrefEntry> KeyValueStore::entries() const {
    std::vector<PrefEntry> out;
    out.reserve(m_values.size());
    for (const auto& [key, value] : m_values)
        out.push_back(entryOf(key, value));
    return out;
}

PrefEntry KeyValueStore::entryOf(const std::string& key, const Value& value) {
    if (const std::int32_t* number = std::get_if<std::int32_t>(&value))
        return {key, PrefType::Int, std::to_string(*number)};
    if (const float* number = std::get_if<float>(&value)) return {key, PrefType::Float, formatFloat(*number)};
    return {key, PrefType::String, std::get<std::string>(value)};
}

bool KeyValueStore::setInt(const std::string& key, int value) {
    const Value stored = static_cast<std::int32_t>(value);
    m_values.insert_or_assign(key, stored);
    return queue(ChangeKind::Set, key, &stored);
}

bool KeyValueStore::setFloat(const std::string& key, float value) {
    const Value stored = value;
    m_values.insert_or_assign(key, stored);
    return queue(ChangeKind::Set, key, &stored);
}

bool KeyValueStore::setString(const std::string& key, const std::string& value) {
    auto [at, inserted] = m_values.try_emplace(key);
    at->second = value;
    return queue(ChangeKind::Set, key, &at->second);
}

bool KeyValueStore::deleteKey(const std::string& key) {
    m_values.erase(key);
    return queue(ChangeKind::Delete, key, nullptr);
}

bool KeyValueStore::deleteAll() {
    m_values.clear();
    return queue(ChangeKind::DeleteAll, {}, nullptr);
}

bool KeyValueStore::queue(ChangeKind kind, const std::string& key, const Value* value) {
    if (m_memoryOnly) return true;
    if (!m_writer.joinable()) {
        if (!m_writeFailing) {
            const std::string what = kind == ChangeKind::DeleteAll ? "the deletion of all keys"
                                     : kind == ChangeKind::Delete  ? "the deletion of '" + key + "'"
                                                                   : "'" + key + "'";
            const char* why = m_db == nullptr ? "no store file is open" : "the file is read-only";
            Log::notice(LogType::Error, "prefs: could not save " + what + " to " + m_file.string() + " (" +
                                            why + "); the value is kept in memory for this run");
        }
        m_writeFailing = true;
        return false;
    }
    if (m_spare == nullptr) m_spare = m_returned.exchange(nullptr, std::memory_order_acquire);
    Node* node = m_spare;
    if (node != nullptr)
        m_spare = node->next;
    else
        node = new Node;
    // A reused node keeps its strings' storage, so a steady stream of sets allocates nothing.
    node->change.kind = kind;
    node->change.key.assign(key);
    if (value != nullptr) node->change.value = *value;
    node->next = m_inbox.load(std::memory_order_relaxed);
    while (!m_inbox.compare_exchange_weak(node->next, node, std::memory_order_release,
                                          std::memory_order_relaxed)) {
    }
    wakeWriter();

    // Told once the writer's word can be had without waiting; a later call tells it otherwise.
    const bool failing = m_writerFailing.load(std::memory_order_acquire);
    if (failing != m_writeFailing) {
        std::unique_lock lock(m_mutex, std::try_to_lock);
        if (lock.owns_lock()) {
            const std::string error = m_writerError;
            const bool now = m_writerFailing.load();
            lock.unlock();
            reportWriter(now, error);
        }
    }
    return !failing;
}

bool KeyValueStore::flush() {
    if (!m_writer.joinable()) return m_memoryOnly || !m_writeFailing;
    const std::uint64_t ticket = m_flushesAsked.fetch_add(1) + 1;
    wakeWriter();
    bool failing = false;
    std::string error;
    {
        std::unique_lock lock(m_mutex);
        m_written.wait(lock, [&] { return m_flushesDone >= ticket; });
        failing = m_writerFailing.load();
        error = m_writerError;
    }
    reportWriter(failing, error);
    return !failing;
}

void KeyValueStore::reportWriter(bool failing, const std::string& error) {
    if (failing == m_writeFailing) return;
    m_writeFailing = failing;
    if (failing)
        Log::notice(LogType::Error,
                    "prefs: could not save " + error +
                        "; the values are kept in memory and written again with the next change");
    else
        Log::notice(LogType::Log, "prefs: saving to " + m_file.string() + " works again");
}

void KeyValueStore::wakeWriter() {
    m_signal.fetch_add(1, std::memory_order_release);
    m_signal.notify_one();
}

void KeyValueStore::startWriter() {
    m_stopping = false;
    m_writerFailing = false;
    m_flushesDone = m_flushesAsked.load();
    // Nodes made now, with room for any of the game's keys, spare the first sets of play an allocation.
    for (int i = 0; i < kSpareNodes; ++i) {
        Node* node = new Node;
        node->change.key.reserve(kSpareKeyLength);
        node->next = m_spare;
        m_spare = node;
    }
    m_writer = std::thread([this] { writerLoop(); });
}

void KeyValueStore::stopWriter() {
    if (!m_writer.joinable()) return;
    m_stopping.store(true);
    wakeWriter();
    m_writer.join();
    // The last changes are written before the writer ends; a failure among them is told here.
    reportWriter(m_writerFailing.load(), m_writerError);
    for (Node* list : {m_spare, m_returned.exchange(nullptr), m_inbox.exchange(nullptr)})
        while (list != nullptr) {
            Node* next = list->next;
            delete list;
            list = next;
        }
    m_spare = nullptr;
}

// Takes everything handed over, together with any changes whose commit failed before, and commits
// it as one transaction. Later changes of a key replace earlier ones and a deletion of all keys
// drops everything before it, so the pending work never grows beyond the number of keys.
void KeyValueStore::writerLoop() {
    std::vector<Change> batch;
    std::uint32_t seen = m_signal.load(std::memory_order_acquire);
    for (;;) {
        // Read before taking the changes: every change made before these requests is taken below.
        const std::uint64_t flushes = m_flushesAsked.load(std::memory_order_acquire);
        const bool stopping = m_stopping.load(std::memory_order_acquire);
        Node* newestFirst = m_inbox.exchange(nullptr, std::memory_order_acquire);

        Node* inOrder = nullptr;
        Node* last = newestFirst;
        while (newestFirst != nullptr) {
            Node* next = newestFirst->next;
            newestFirst->next = inOrder;
            inOrder = newestFirst;
            newestFirst = next;
        }
        for (Node* node = inOrder; node != nullptr; node = node->next) {
            const Change& change = node->change;
            if (change.kind == ChangeKind::DeleteAll)
                batch.clear();
            else
                std::erase_if(batch, [&](const Change& earlier) {
                    return earlier.kind != ChangeKind::DeleteAll && earlier.key == change.key;
                });
            batch.push_back(change);
        }
        if (inOrder != nullptr) {
            last->next = m_returned.load(std::memory_order_relaxed);
            while (!m_returned.compare_exchange_weak(last->next, inOrder, std::memory_order_release,
                                                     std::memory_order_relaxed)) {
            }
        }

        const bool tried = !batch.empty();
        std::string error;
        const bool ok = !tried || commit(batch, error);
        if (ok) batch.clear();
        {
            std::lock_guard lock(m_mutex);
            if (tried) {
                m_writerFailing.store(!ok, std::memory_order_release);
                if (!ok) m_writerError = std::move(error);
            }
            m_flushesDone = flushes;
        }
        m_written.notify_all();
        // A stop comes after the caller's last change, so that change was among those just taken.
        if (stopping) return;
        m_signal.wait(seen, std::memory_order_acquire);
        seen = m_signal.load(std::memory_order_acquire);
    }
}

bool KeyValueStore::apply(const Change& change) {
    sqlite3_stmt* statement = change.kind == ChangeKind::Set      ? m_upsert
                              : change.kind == ChangeKind::Delete ? m_delete
                                                                  : m_deleteAll;
    if (change.kind != ChangeKind::DeleteAll)
        sqlite3_bind_text(statement, 1, change.key.data(), static_cast<int>(change.key.size()),
                          SQLITE_STATIC);
    if (change.kind == ChangeKind::Set) {
        if (const std::int32_t* number = std::get_if<std::int32_t>(&change.value))
            sqlite3_bind_int(statement, 2, *number);
        else if (const float* real = std::get_if<float>(&change.value))
            sqlite3_bind_double(statement, 2, static_cast<double>(*real));
        else {
            const std::string& text = std::get<std::string>(change.value);
            sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
    }
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE;
}

bool KeyValueStore::commit(const std::vector<Change>& batch, std::string& error) {
    auto step = [](sqlite3_stmt* statement) {
        const int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        return code == SQLITE_DONE;
    };
    bool ok = step(m_begin);
    for (std::size_t i = 0; ok && i < batch.size(); ++i)
        ok = apply(batch[i]);
    if (ok) ok = step(m_commit);
    if (ok) return true;

    error = sqlite3_errmsg(m_db);
    // A failed commit may already have rolled the transaction back itself.
    if (sqlite3_get_autocommit(m_db) == 0) step(m_rollback);
    const Change& first = batch.front();
    std::string what = first.kind == ChangeKind::DeleteAll ? "the deletion of all keys"
                       : first.kind == ChangeKind::Delete  ? "the deletion of '" + first.key + "'"
                                                           : "'" + first.key + "'";
    if (batch.size() > 1) what += " and " + std::to_string(batch.size() - 1) + " other changes";
    error = what + " to " + m_file.string() + " (" + error + ")";
    return false;
}

} // namespace engine
