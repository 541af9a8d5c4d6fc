#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
std::unique_ptr<KeyValueStore>& current() {
    // The log is made first so that it outlives a store closed at exit, which may still report.
    Log::enabled();
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

// A game losing the player may be closed without warning next, so what is pending is written now.
void flushWhenLeft() {
    static const bool subscribed = [] {
        Application::onFocus().subscribe([](bool focused) {
            if (!focused && current()) current()->flush();
        });
        Application::onPause().subscribe([](bool paused) {
            if (paused && current()) current()->flush();
        });
        return true;
    }();
    (void)subscribed;
}
} // namespace

void PlayerPrefs::open(const std::filesystem::path& file) {
    current().reset(); // the old store is flushed and closed before the new one opens
    current() = KeyValueStore::open(file);
    flushWhenLeft();
}
void PlayerPrefs::openInMemory() {
    current() = KeyValueStore::inMemory();
}
void PlayerPrefs::close() {
    current().reset();
}

KeyValueStore& PlayerPrefs::store() {
    if (!current()) openInMemory();
    return *current();
}

} // namespace engine
