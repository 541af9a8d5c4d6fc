// Writes a store like the one a few sessions of play leave, as the store fuzzer's first input:
//   make_seed_store OUT.sqlite
#include <cstdio>
#include <filesystem>

#include "engine/prefs/KeyValueStore.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seed_store OUT.sqlite\n");
        return 2;
    }
    std::filesystem::remove(argv[1]);
    {
        auto store = engine::KeyValueStore::open(argv[1]);
        store->setInt("GameLaunchCount", 4);
        store->setInt("HighScoreLevel", 3);
        store->setInt("CurrentLevelAttempts", 2);
        store->setInt("TotalAttempts", 9);
        store->setInt("Coin", 180);
        store->setInt("IsSFXMuted", 0);
        store->setInt("IsGDPRConsentGiven", 1);
        store->setFloat("RewardVideoCoolDown", 30.5f);
        store->setString("RateUsLevelsBlackList", "3,5");
        if (!store->writable()) return 1;
    }
    return 0;
}
