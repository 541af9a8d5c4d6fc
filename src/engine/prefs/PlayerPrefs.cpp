#include "engine/prefs/PlayerPrefs.h"

namespace engine {
namespace {
std::unique_ptr<KeyValueStore>& current() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}
} // namespace

void PlayerPrefs::open(const std::filesystem::path& file) { current() = KeyValueStore::open(file); }
void PlayerPrefs::openInMemory() { current() = KeyValueStore::inMemory(); }
void PlayerPrefs::close() { current().reset(); }

KeyValueStore& PlayerPrefs::store() {
    if (!current()) openInMemory();
    return *current();
}

} // namespace engine
