#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The game as a user starts it: a whole process, from exec to exit, with its wall time and its
// peak resident set (everything mapped: the libraries loaded, the scene built, what play grows).
// Goals: a start (`--frames 1`) in under 45 ms, and 300 s of level 10 on the autopilot in a peak
// resident set of at most 28 MiB.

namespace {

namespace fs = std::filesystem;

struct Run {
    double seconds = 0;
    double peakMiB = 0;
    int status = -1;
};

Run runGame(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string binary = GLIDEPATH_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // The summary line and any notices are not what is measured.
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    Run run;
    int status = 0;
    rusage usage{};
    if (child > 0 && wait4(child, &status, 0, &usage) == child) {
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.peakMiB = double(usage.ru_maxrss) / 1024.0;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

// A fresh data folder whose store says level 10 was reached, as the reference run starts from.
fs::path levelTenStore() {
    const fs::path dir = fs::temp_directory_path() / ("glidepath-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    runGame({"prefs", "set", "HighScoreLevel", "10", "--type", "int", "--data-dir", dir.string()});
    return dir;
}

void report(benchmark::State& state, const std::vector<Run>& runs) {
    double peak = 0;
    bool ok = !runs.empty();
    for (const Run& r : runs) {
        peak = std::max(peak, r.peakMiB);
        ok = ok && r.status == 0;
    }
    state.counters["peakRssMiB"] = peak;
    if (!ok) state.SkipWithError("the game did not exit with status 0");
}

// From exec to exit: load and check the data, open the store, build the loading scene, one frame.
void processStart(benchmark::State& state) {
    const fs::path store = levelTenStore();
    std::vector<Run> runs;
    for (auto _ : state) {
        Run run = runGame({"--headless", "--frames", "1", "--data-dir", store.string()});
        state.SetIterationTime(run.seconds);
        runs.push_back(run);
    }
    report(state, runs);
    fs::remove_all(store);
}
BENCHMARK(processStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The reference run: 300 s of play from level 10 (five levels), headless, on the autopilot. Each
// iteration starts from the same store.
void processLevelTenAutopilot(benchmark::State& state) {
    std::vector<Run> runs;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path store = levelTenStore();
        state.ResumeTiming();
        Run run = runGame({"--headless", "--autopilot", "--seconds", "300", "--seed", "1", "--data-dir",
                           store.string()});
        state.SetIterationTime(run.seconds);
        runs.push_back(run);
        fs::remove_all(store);
    }
    report(state, runs);
}
BENCHMARK(processLevelTenAutopilot)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

} // namespace
