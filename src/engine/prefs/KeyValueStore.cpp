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
    return SQLITE_OK;
}

void KeyValueStore::closeDatabase() {
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_delete);
    sqlite3_finalize(m_deleteAll);
    m_upsert = m_delete = m_deleteAll = nullptr;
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
    m_values.insert_or_assign(key, static_cast<std::int32_t>(value));
    return write("'" + key + "'", m_upsert, [&](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 2, value);
    });
}

bool KeyValueStore::setFloat(const std::string& key, float value) {
    m_values.insert_or_assign(key, value);
    return write("'" + key + "'", m_upsert, [&](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_double(s, 2, static_cast<double>(value));
    });
}

bool KeyValueStore::setString(const std::string& key, const std::string& value) {
    m_values.insert_or_assign(key, value);
    return write("'" + key + "'", m_upsert, [&](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

bool KeyValueStore::deleteKey(const std::string& key) {
    m_values.erase(key);
    return write("the deletion of '" + key + "'", m_delete, [&](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    });
}

bool KeyValueStore::deleteAll() {
    m_values.clear();
    return write("the deletion of all keys", m_deleteAll, [](sqlite3_stmt*) {});
}

bool KeyValueStore::write(const std::string& what, sqlite3_stmt* statement,
                          const std::function<void(sqlite3_stmt*)>& bind) {
    if (m_memoryOnly) return true;
    std::string error;
    if (m_db == nullptr || m_readOnly) {
        error = m_db == nullptr ? "no store file is open" : "the file is read-only";
    } else {
        // One statement outside any transaction is one committed transaction of its own.
        bind(statement);
        const int code = sqlite3_step(statement);
        if (code != SQLITE_DONE) error = sqlite3_errmsg(m_db);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (code == SQLITE_DONE) {
            if (m_writeFailing)
                Log::notice(LogType::Log, "prefs: saving to " + m_file.string() + " works again");
            m_writeFailing = false;
            return true;
        }
    }
    if (!m_writeFailing)
        Log::notice(LogType::Error, "prefs: could not save " + what + " to " + m_file.string() + " (" +
                                        error + "); the value is kept in memory for this run");
    m_writeFailing = true;
    return false;
}

} // namespace engine
