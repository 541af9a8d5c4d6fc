#include <benchmark/benchmark.h>

#include <filesystem>
#include <sys/resource.h>

#include "LevelTenRun.h"
#include "devtools/LevelTally.h"
#include "engine/runtime/Runtime.h"

namespace {

using namespace levelten;

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// 300 s of simulated play of the last level by the autopilot, headless (nothing drawn), from the
// loading scene on, as `glidepath --headless --autopilot` runs it.
void levelTenAutopilot(benchmark::State& state) {
    loadConfiguration();
    int completed = 0, failed = 0;
    for (auto _ : state) {
        prepareRun();
        glidepath::LevelTally tally;
        engine::RuntimeOptions options;
        options.seconds = k_PlaySeconds;
        options.seed = 1;
        engine::Runtime runtime(options, std::make_unique<engine::Platform>());
        benchmark::DoNotOptimize(runtime.run("Loading"));
        completed = tally.levelsCompleted();
        failed = tally.levelsFailed();
    }
    state.counters["levelsCompleted"] = completed;
    state.counters["levelsFailed"] = failed;
    state.counters["peakRssMB"] = static_cast<double>(peakResidentKilobytes()) / 1024.0;
    state.counters["simulatedSeconds"] = k_PlaySeconds;
}
BENCHMARK(levelTenAutopilot)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
