#include "engine/prefs/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// One store write as the game does it: a single key set to a new value. With flushed, each write
// also waits until the store's writer has committed it to disk; without, only the caller's share.
void storeWrite(benchmark::State& state) {
    const bool flushed = state.range(0) != 0;
    state.SetLabel(flushed ? "committed" : "caller");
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
        store->flush();
        int value = 0;
        for (auto _ : state) {
            if (!store->setInt("CoinsAmount", ++value) || (flushed && !store->flush())) {
                state.SkipWithError("write failed");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(storeWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
