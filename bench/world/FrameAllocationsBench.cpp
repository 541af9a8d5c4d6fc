#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <filesystem>
#include <new>
#include <vector>

#include "LevelTenRun.h"
#include "core/GameManager.h"
#include "core/config/LoadConfiguration.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "plane/PlaneMovement.h"
#include "scene/GameScene.h"
#include "storage/StorageManager.h"
#include "world/HeadingFlyer.h"
#include "world/RadarTower.h"
#include "world/RockFall.h"
#include "world/Rocket.h"
#include "world/Windmill.h"

// These replacements pair malloc with free by design; GCC sees new and free meet once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every heap allocation of the main thread while counting is on goes through here. With
// ALLOCATION_SITES set, the call stacks of the counted allocations are tallied too and the most
// frequent printed at the end (addresses in the binary, for addr2line -f -C -i); a number above 1
// as its value says how many (25 otherwise).
namespace {
std::atomic<long> g_Allocations{0};
thread_local bool t_Counting = false;
bool g_Sites = std::getenv("ALLOCATION_SITES") != nullptr;

constexpr int k_Depth = 16;
constexpr std::size_t k_SiteSlots = 4096;
struct Site {
    void* stack[k_Depth];
    int depth;
    long count;
};
Site g_SiteTable[k_SiteSlots];

// Kept out of line so that only its own frame is dropped: the first frames shown are the
// allocator's and then the code that called it.
__attribute__((noinline)) void tallySite() {
    t_Counting = false; // backtrace may allocate on its first call
    void* stack[k_Depth + 1];
    int depth = backtrace(stack, k_Depth + 1) - 1;
    if (depth > 0) {
        std::size_t h = 0;
        for (int i = 0; i < depth; ++i)
            h = h * 31 + reinterpret_cast<std::uintptr_t>(stack[i + 1]);
        for (std::size_t probe = 0; probe < k_SiteSlots; ++probe) {
            Site& site = g_SiteTable[(h + probe) % k_SiteSlots];
            if (site.count == 0) {
                std::memcpy(site.stack, stack + 1, sizeof(void*) * static_cast<std::size_t>(depth));
                site.depth = depth;
            } else if (site.depth != depth ||
                       std::memcmp(site.stack, stack + 1, sizeof(void*) * static_cast<std::size_t>(depth)) !=
                           0)
                continue;
            ++site.count;
            break;
        }
    }
    t_Counting = true;
}

void printSites() {
    std::vector<const Site*> sites;
    for (const Site& site : g_SiteTable)
        if (site.count > 0) sites.push_back(&site);
    std::sort(sites.begin(), sites.end(), [](const Site* a, const Site* b) { return a->count > b->count; });
    long shown = std::atol(std::getenv("ALLOCATION_SITES"));
    if (shown <= 1) shown = 25;
    for (std::size_t i = 0; i < std::min<std::size_t>(sites.size(), static_cast<std::size_t>(shown)); ++i) {
        std::fprintf(stderr, "%ld allocations from\n", sites[i]->count);
        backtrace_symbols_fd(const_cast<void**>(sites[i]->stack), sites[i]->depth, 2);
    }
}

void* allocate(std::size_t i_Size, std::size_t i_Align = 0) {
    if (t_Counting) {
        g_Allocations.fetch_add(1, std::memory_order_relaxed);
        if (g_Sites) tallySite();
    }
    if (i_Size == 0) i_Size = 1;
    void* p = i_Align > alignof(std::max_align_t)
                  ? std::aligned_alloc(i_Align, (i_Size + i_Align - 1) / i_Align * i_Align)
                  : std::malloc(i_Size);
    return p;
}
} // namespace

void* operator new(std::size_t i_Size) {
    if (void* p = allocate(i_Size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t i_Size) {
    return operator new(i_Size);
}
void* operator new(std::size_t i_Size, std::align_val_t i_Align) {
    if (void* p = allocate(i_Size, static_cast<std::size_t>(i_Align))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t i_Size, std::align_val_t i_Align) {
    return operator new(i_Size, i_Align);
}
void* operator new(std::size_t i_Size, const std::nothrow_t&) noexcept {
    return allocate(i_Size);
}
void* operator new[](std::size_t i_Size, const std::nothrow_t&) noexcept {
    return allocate(i_Size);
}
void operator delete(void* i_Pointer) noexcept {
    std::free(i_Pointer);
}
void operator delete[](void* i_Pointer) noexcept {
    std::free(i_Pointer);
}
void operator delete(void* i_Pointer, std::size_t) noexcept {
    std::free(i_Pointer);
}
void operator delete[](void* i_Pointer, std::size_t) noexcept {
    std::free(i_Pointer);
}
void operator delete(void* i_Pointer, std::align_val_t) noexcept {
    std::free(i_Pointer);
}
void operator delete[](void* i_Pointer, std::align_val_t) noexcept {
    std::free(i_Pointer);
}
void operator delete(void* i_Pointer, std::size_t, std::align_val_t) noexcept {
    std::free(i_Pointer);
}
void operator delete[](void* i_Pointer, std::size_t, std::align_val_t) noexcept {
    std::free(i_Pointer);
}

namespace {

using namespace levelten;

// A hazard this near the plane puts the frame in the hazard field.
constexpr float k_HazardRange = 150.0f;

enum Situation { InFlight, Refuelling, HazardField, ResultScreen, SituationCount };
constexpr std::array<const char*, SituationCount> k_SituationNames{"flight", "refuel", "hazards", "result"};

std::array<std::vector<long>, SituationCount> g_Counts;

// Sits in the game scene and, once a frame, files the heap allocations made since its last update
// (one whole frame of the game) under what the game was doing. Its own work is not counted.
class FrameProbe : public engine::Behaviour {
  protected:
    void update() override {
        t_Counting = false;
        long made = g_Allocations.exchange(0);
        if (m_Last >= 0) g_Counts[m_Last].push_back(made);
        m_Last = situation();
        t_Counting = true;
    }
    void onDestroy() override { t_Counting = false; }

  private:
    int m_Last = -1;

    bool hazardNear(const engine::Vec3& i_Plane) {
        engine::Scene& scene = gameObject().scene();
        auto near = [&](const auto& i_Found) {
            for (const auto* hazard : i_Found)
                if (glm::distance(hazard->transform().position(), i_Plane) < k_HazardRange) return true;
            return false;
        };
        return near(scene.findObjectsOfType<glidepath::HeadingFlyer>()) ||
               near(scene.findObjectsOfType<glidepath::Rocket>()) ||
               near(scene.findObjectsOfType<glidepath::RockFall>()) ||
               near(scene.findObjectsOfType<glidepath::Windmill>()) ||
               near(scene.findObjectsOfType<glidepath::RadarTower>());
    }

    int situation() {
        using glidepath::ePlaneState;
        using QuarrixSDKSlim::eGameState;
        if (glidepath::GameManager::IsInstanceNull() || glidepath::PlaneMovement::IsInstanceNull()) return -1;
        eGameState game = glidepath::GameManager::Instance().GameState;
        if (game == eGameState::Finished || game == eGameState::GameOver) return ResultScreen;
        if (game != eGameState::Playing) return -1;
        glidepath::PlaneMovement& plane = glidepath::PlaneMovement::Instance();
        ePlaneState state = plane.CurrentPlaneState();
        if (plane.InRefuelingPlane() || state == ePlaneState::Refueling) return Refuelling;
        if (state != ePlaneState::PlaneFlying) return -1;
        return hazardNear(plane.transform().position()) ? HazardField : InFlight;
    }
};

// Replaying the level is the benchmark's own work, not the game's: its allocations are not counted.
class UncountedPlayLevelAgain : public PlayLevelAgain {
  protected:
    void update() override {
        bool was = t_Counting;
        t_Counting = false;
        PlayLevelAgain::update();
        t_Counting = was;
    }
};

double median(std::vector<long> i_Values) {
    if (i_Values.empty()) return 0.0;
    std::nth_element(i_Values.begin(), i_Values.begin() + i_Values.size() / 2, i_Values.end());
    return static_cast<double>(i_Values[i_Values.size() / 2]);
}

// Heap allocations per frame of level 10 played headless by the autopilot, by situation: median,
// mean and worst frame, and the share of frames that allocate nothing.
void frameAllocations(benchmark::State& state) {
    loadConfiguration();
    for (auto _ : state) {
        for (auto& counts : g_Counts)
            counts.clear();
        prepareRun<UncountedPlayLevelAgain>(
            [](engine::Scene& s) { s.createObject("Frame Probe").addComponent<FrameProbe>(); });
        engine::RuntimeOptions options;
        options.seconds = k_PlaySeconds;
        options.seed = 1;
        engine::Runtime runtime(options, std::make_unique<engine::Platform>());
        benchmark::DoNotOptimize(runtime.run("Loading"));
        t_Counting = false;
    }
    if (g_Sites) printSites();
    for (int s = 0; s < SituationCount; ++s) {
        const std::vector<long>& counts = g_Counts[s];
        long sum = 0, worst = 0, zero = 0;
        for (long c : counts) {
            sum += c;
            worst = std::max(worst, c);
            zero += c == 0;
        }
        std::string name = k_SituationNames[s];
        double frames = static_cast<double>(counts.size());
        state.counters[name + "Frames"] = frames;
        state.counters[name + "Median"] = median(counts);
        state.counters[name + "Mean"] = frames > 0 ? static_cast<double>(sum) / frames : 0.0;
        state.counters[name + "Max"] = static_cast<double>(worst);
        state.counters[name + "ZeroShare"] = frames > 0 ? static_cast<double>(zero) / frames : 0.0;
    }
}
BENCHMARK(frameAllocations)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
