/*
 * Runs one `prefs` command line against the store file in the data directory and returns the exit
 * code. The verb picks a branch; each branch opens its own store, reads or changes it, and lets it
 * close on leaving. Changes go through saved(), which waits for the store's writer thread before
 * success is reported. The result is 0 on success, 1 for a missing key or a failed save, and 2 for
 * bad usage or an unparsable value.
 */
#include "engine/prefs/PrefsCommand.h"

#include "engine/prefs/KeyValueStore.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace engine {

namespace {

const char* const kUsage =
    "usage: glidepath prefs list | get KEY | set KEY VALUE [--type int|float|string] | delete KEY | clear";

int usage(std::ostream& err) {
    err << kUsage << "\n";
    return 2;
}

std::optional<int> parseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [next, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it can't use, so "12abc" parses as 12 with `next`
    // short of `end`; that check rejects it. Leading spaces and a leading '+' fail too, and
    // 2147483648 fails as out of range.
    if (text.empty() || ec != std::errc() || next != end) return std::nullopt;
    return value;
}

std::optional<float> parseFloat(const std::string& text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [next, ec] = std::from_chars(text.data(), end, value);
    // from_chars also accepts "inf" and "nan", which isfinite turns away; "1e39" is too large for
    // a float and already fails through `ec`.
    if (text.empty() || ec != std::errc() || next != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::filesystem::path storeFile(const std::filesystem::path& dataDir) {
    return dataDir / "prefs.sqlite";
}

// A change counts as saved once the store's writer has put it in the file.
int saved(bool ok, KeyValueStore& store, std::ostream& err) {
    // When the set or delete already returned false, flush() is skipped and the failure is
    // reported at once.
    if (ok && store.flush()) return 0;
    err << "prefs: could not save to " << store.file().string() << "\n";
    return 1;
}

int set(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& err) {
    std::vector<std::string> words;
    std::string type = "string";
    // Starts at 1 to skip the verb. `--type` may stand anywhere and the last one wins: `set volume
    // 0.5 --type float` leaves words {volume, 0.5}. A key or value spelled `--type` therefore
    // can't be given.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--type") {
            if (i + 1 == args.size()) return usage(err);
            type = args[++i];
        } else {
            words.push_back(args[i]);
        }
    }
    if (words.size() != 2 || (type != "int" && type != "float" && type != "string")) return usage(err);
    const std::string& key = words[0];
    const std::string& text = words[1];

    // Numbers are parsed before the store is opened, so a bad value never touches the file.
    if (type == "int") {
        const std::optional<int> value = parseInt(text);
        if (!value) {
            err << "prefs: '" << text << "' is not an int (a whole number from -2147483648 to 2147483647)\n";
            return 2;
        }
        auto store = KeyValueStore::open(storeFile(dataDir));
        return saved(store->setInt(key, *value), *store, err);
    }
    if (type == "float") {
        const std::optional<float> value = parseFloat(text);
        if (!value) {
            err << "prefs: '" << text << "' is not a float (a finite decimal number such as 0.5 or 1e3)\n";
            return 2;
        }
        auto store = KeyValueStore::open(storeFile(dataDir));
        return saved(store->setFloat(key, *value), *store, err);
    }
    auto store = KeyValueStore::open(storeFile(dataDir));
    return saved(store->setString(key, text), *store, err);
}

} // namespace

int runPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err) {
    if (args.empty()) return usage(err);
    const std::string& verb = args[0];

    if (verb == "set") return set(args, dataDir, err);
    if (verb == "list" && args.size() == 1) {
        // entries() returns its own vector, so the loop stays valid although the temporary store
        // may be closed before the first line is printed.
        for (const PrefEntry& entry : KeyValueStore::open(storeFile(dataDir))->entries())
            out << entry.key << '\t' << prefTypeName(entry.type) << '\t' << entry.text << '\n';
        return 0;
    }
    if (verb == "get" && args.size() == 2) {
        const std::optional<PrefEntry> entry = KeyValueStore::open(storeFile(dataDir))->find(args[1]);
        if (!entry) {
            err << "prefs: no key '" << args[1] << "'\n";
            return 1;
        }
        out << entry->text << '\n';
        return 0;
    }
    if (verb == "delete" && args.size() == 2) {
        auto store = KeyValueStore::open(storeFile(dataDir));
        // Checked first so that deleting an absent key exits with 1 instead of counting as a saved
        // change.
        if (!store->has(args[1])) {
            err << "prefs: no key '" << args[1] << "'\n";
            return 1;
        }
        return saved(store->deleteKey(args[1]), *store, err);
    }
    if (verb == "clear" && args.size() == 1) {
        auto store = KeyValueStore::open(storeFile(dataDir));
        return saved(store->deleteAll(), *store, err);
    }
    // Unknown verbs and known ones with the wrong number of arguments both end here.
    return usage(err);
}

} // namespace engine
