#include "engine/prefs/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// One store write as the game does it: a single key set to a new value, committed to disk.
void storeWrite(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "glidepath_prefs_bench_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("cannot create a temporary directory");
        return;
    }
    const std::filesystem::path dir = pattern;
    {
        auto store = engine::KeyValueStore::open(dir / "prefs.sqlite");
        for (int i = 0; i < 20; ++i) // a store the size of a real one
            store->setString("Key" + std::to_string(i), "value");
        int value = 0;
        for (auto _ : state) {
            if (!store->setInt("CoinsAmount", ++value)) {
                state.SkipWithError("write failed");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(storeWrite)->Unit(benchmark::kMicrosecond);

} // namespace
