#include "FuzzTarget.h"

#include "engine/prefs/KeyValueStore.h"

// The input is the store's file. Opening it must never fail the game: the store either loads its
// values or moves the file aside and starts empty, and stays usable either way.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path dir = fuzz::scratchDir() / "store";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    fuzz::writeFile(dir / "prefs.sqlite", data, size);
    {
        std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::open(dir / "prefs.sqlite");
        for (const engine::PrefEntry& entry : store->entries())
            (void)store->getString(entry.key);
        (void)store->getInt("HighScoreLevel", 1);
        if (!store->setInt("GameLaunchCount", store->getInt("GameLaunchCount") + 1) || !store->flush())
            std::abort();
    }
    std::filesystem::remove_all(dir, ec);
    return 0;
}
