#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include "core/config/LoadConfiguration.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/SceneManager.h"
#include "storage/StorageManager.h"

// A slow disk, for the benchmark's second case: every fsync and fdatasync of the process (SQLite's
// are the only ones) waits this much longer than the disk itself, as on a busy SD card or a
// spinning disk. The executable's definitions come before the C library's for SQLite's calls.
namespace {
std::atomic<int> g_ExtraSyncMicroseconds{0};
std::atomic<long> g_Syncs{0};

using SyncCall = int (*)(int);

int slowSync(const char* i_Name, int i_Fd) {
    static const SyncCall realFsync = reinterpret_cast<SyncCall>(dlsym(RTLD_NEXT, "fsync"));
    static const SyncCall realFdatasync = reinterpret_cast<SyncCall>(dlsym(RTLD_NEXT, "fdatasync"));
    const SyncCall real = i_Name[1] == 's' ? realFsync : realFdatasync;
    g_Syncs.fetch_add(1, std::memory_order_relaxed);
    if (int extra = g_ExtraSyncMicroseconds.load(std::memory_order_relaxed); extra > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(extra));
    return real(i_Fd);
}
} // namespace

extern "C" int fsync(int i_Fd) {
    return slowSync("fsync", i_Fd);
}
extern "C" int fdatasync(int i_Fd) {
    return slowSync("fdatasync", i_Fd);
}

namespace {

using Clock = std::chrono::steady_clock;
using glidepath::StorageManager;
using QuarrixSDKSlim::eCollectableType;

const std::filesystem::path kAssets = GLIDEPATH_ASSETS_DIR;

constexpr int k_Frames = 1200;
// Every sixth frame ends a level; the others pick up a coin in flight.
constexpr int k_LevelEvery = 6;
constexpr auto k_FrameLength = std::chrono::microseconds(16'667);
constexpr int k_SlowSyncMicroseconds = 10'000;

// Microseconds of each store write and of each frame's writes. A write over 1 ms is put down to
// a page of the program or its data read back from disk (a major fault: the machine is short of
// memory), to the main thread waiting otherwise (a voluntary switch: something blocked it), or to
// its being preempted by other work on the machine (involuntary switches only).
struct Timings {
    std::vector<double> writes;
    std::vector<double> flightFrames;
    std::vector<double> levelEndFrames;
    long slowFaulted = 0;
    long slowBlocked = 0;
    long slowPreempted = 0;
};

template <class Write> double timed(Timings& io_Timings, Write i_Write) {
    rusage before{};
    ::getrusage(RUSAGE_THREAD, &before);
    const Clock::time_point start = Clock::now();
    i_Write();
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    io_Timings.writes.push_back(us);
    if (us > 1000.0) {
        rusage after{};
        ::getrusage(RUSAGE_THREAD, &after);
        if (after.ru_majflt > before.ru_majflt)
            ++io_Timings.slowFaulted;
        else if (after.ru_nvcsw > before.ru_nvcsw)
            ++io_Timings.slowBlocked;
        else if (after.ru_nivcsw > before.ru_nivcsw)
            ++io_Timings.slowPreempted;
    }
    return us;
}

// The writes of a level end, in the game's order but all in one frame (in play they come over a
// few): the win and the next level (attempts and highest level), the interstitial counter, then
// the coin counter's ten steps.
double levelEnd(StorageManager& io_Storage, Timings& io_Timings) {
    double frame = 0.0;
    frame += timed(io_Timings,
                   [&] { io_Storage.GameWonSessionAttempts(io_Storage.GameWonSessionAttempts() + 1); });
    frame += timed(io_Timings, [&] { io_Storage.CurrentLevel(io_Storage.CurrentLevel() + 1); });
    frame += timed(io_Timings,
                   [&] { io_Storage.TotalInterstitialsWatched(io_Storage.TotalInterstitialsWatched() + 1); });
    for (int i = 0; i < 10; ++i)
        frame += timed(io_Timings, [&] { io_Storage.AddCollectable(eCollectableType::Coin, 1); });
    return frame;
}

double percentile(std::vector<double> i_Values, double i_Share) {
    if (i_Values.empty()) return 0.0;
    std::sort(i_Values.begin(), i_Values.end());
    const auto at = static_cast<std::size_t>(i_Share * static_cast<double>(i_Values.size() - 1) + 0.5);
    return i_Values[std::min(at, i_Values.size() - 1)];
}

void report(benchmark::State& io_State, const std::string& i_Name, const std::vector<double>& i_Values) {
    io_State.counters[i_Name + "Median"] = percentile(i_Values, 0.5);
    io_State.counters[i_Name + "P99"] = percentile(i_Values, 0.99);
    io_State.counters[i_Name + "Max"] = percentile(i_Values, 1.0);
}

// The time the main thread spends in store writes during play, in microseconds: per write and per
// frame, for flight frames (one coin) and level-end frames, on a real store file in a temporary
// folder. Argument 0 is the disk as it is, 1 the same disk with every fsync 10 ms slower.
// Frames are paced at 60 per second, as in play; closeMs is the store's close at exit;
// slowFaulted, slowBlocked and slowPreempted count the writes over 1 ms by cause.
void storeWritesDuringPlay(benchmark::State& state) {
    glidepath::LoadConfiguration(kAssets / "config" / "game_config.json",
                                 kAssets / "config" / "game_settings.json");
    const bool slowDisk = state.range(0) != 0;
    state.SetLabel(slowDisk ? "fsync +10 ms" : "disk");
    std::string pattern = (std::filesystem::temp_directory_path() / "glidepath_store_bench_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("cannot create a temporary directory");
        return;
    }
    const std::filesystem::path dir = pattern;
    Timings timings;
    double closeMs = 0.0;
    long syncs = 0;
    for (auto _ : state) {
        engine::Time::reset();
        engine::PlayerPrefs::open(dir / "prefs.sqlite");
        // A store as a player's looks after some play: level 10 and the service settings.
        engine::PlayerPrefs::setInt("HighScoreLevel", 10);
        for (const char* key : {"ConfigVersion", "MaxContinueAmount", "ABTestVersion", "IsAdsEnabled",
                                "InterstitialMinLevel", "RewardVideoCoolDown", "InterstitialCoolDown"})
            engine::PlayerPrefs::setInt(key, 1);
        engine::PlayerPrefs::setString("FlushDeviceConfig", "-1");
        engine::SceneManager::registerScene(
            "Storage", [](engine::Scene& s) { s.createObject("Storage").addComponent<StorageManager>(); });
        engine::SceneManager::loadScene("Storage");
        StorageManager& storage = StorageManager::Instance();
        storage.CurrentLevel(storage.HighScoreLevel());

        g_ExtraSyncMicroseconds = slowDisk ? k_SlowSyncMicroseconds : 0;
        g_Syncs = 0;
        Clock::time_point next = Clock::now();
        for (int frame = 1; frame <= k_Frames; ++frame) {
            if (frame % k_LevelEvery == 0)
                timings.levelEndFrames.push_back(levelEnd(storage, timings));
            else
                timings.flightFrames.push_back(
                    timed(timings, [&] { storage.AddCollectable(eCollectableType::Coin, 1); }));
            next += k_FrameLength;
            std::this_thread::sleep_until(next);
        }
        const Clock::time_point closing = Clock::now();
        engine::SceneManager::shutdown();
        engine::PlayerPrefs::close();
        closeMs += std::chrono::duration<double, std::milli>(Clock::now() - closing).count();
        syncs += g_Syncs;
        g_ExtraSyncMicroseconds = 0;
    }
    report(state, "write", timings.writes);
    report(state, "flightFrame", timings.flightFrames);
    report(state, "levelEndFrame", timings.levelEndFrames);
    state.counters["slowFaulted"] = static_cast<double>(timings.slowFaulted);
    state.counters["slowBlocked"] = static_cast<double>(timings.slowBlocked);
    state.counters["slowPreempted"] = static_cast<double>(timings.slowPreempted);
    state.counters["closeMs"] = closeMs / static_cast<double>(state.iterations());
    state.counters["fsyncs"] = static_cast<double>(syncs) / static_cast<double>(state.iterations());
    std::filesystem::remove_all(dir);
}
BENCHMARK(storeWritesDuringPlay)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
