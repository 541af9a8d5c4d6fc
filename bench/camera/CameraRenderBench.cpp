#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/config/LoadConfiguration.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/PostEffects.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "plane/CameraManager.h"
#include "plane/PlaneMovement.h"
#include "scene/GameScene.h"

namespace {

namespace fs = std::filesystem;
const fs::path kAssets = GLIDEPATH_ASSETS_DIR;
constexpr double kFrame = 1.0 / 60.0;

// A folder with the first shipped level alone.
fs::path testLevels() {
    fs::path dir = fs::temp_directory_path() / "glidepath_bench_camera_levels";
    fs::create_directories(dir);
    fs::copy_file(kAssets / "levels" / "01_meadow.json", dir / "01_meadow.json",
                  fs::copy_options::overwrite_existing);
    return dir;
}

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}
// CPU time of the calling thread so far.
double threadSeconds() {
    return cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}
// CPU time of every thread of the process so far, llvmpipe's rasteriser threads among them.
double processSeconds() {
    return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

bool inTheAir(glidepath::ePlaneState i_State) {
    using glidepath::ePlaneState;
    return i_State == ePlaneState::PlaneFlying || i_State == ePlaneState::Refueling ||
           i_State == ePlaneState::EmptyFuel || i_State == ePlaneState::PlaneLanding;
}

// Back on the runway, the level started at full throttle, then eight seconds of take-off and climb.
void takeOff(engine::Scene& i_Scene) {
    glidepath::GameManager::Instance().ResetGame();
    i_Scene.frame(kFrame);
    glidepath::GameManager::Instance().StartGame();
    for (int i = 0; i < 8 * 60; ++i) {
        glidepath::PlaneMovement::Instance().PlaneSpeed(60.0f);
        i_Scene.frame(kFrame);
    }
}

// The game scene drawn offscreen at 540 x 960 with a GL context made for it; shuts the game down
// when it goes.
struct OffscreenGame {
    std::unique_ptr<engine::Window> window;

    // i_Levels: the folder of level files; i_StoredLevel: the stored level the game starts at.
    OffscreenGame(benchmark::State& state, const fs::path& i_Levels, int i_StoredLevel) {
        engine::WindowOptions options;
        options.width = 540;
        options.height = 960;
        options.offscreen = true;
        options.vsync = false;
        std::string error;
        window = engine::Window::create(options, &error);
        if (!window) {
            std::string message = "no GL context: ";
            message += error;
            state.SkipWithError(message.c_str());
            return;
        }
        engine::Time::reset();
        engine::Time::setDeterministic(true);
        engine::PlayerPrefs::openInMemory();
        engine::PlayerPrefs::setInt("HighScoreLevel", i_StoredLevel);
        engine::AudioDevice::openLoopback();
        glidepath::LoadConfiguration(kAssets / "config" / "game_config.json",
                                     kAssets / "config" / "game_settings.json");
        engine::SceneManager::registerScene(
            "Game", [i_Levels](engine::Scene& s) { glidepath::buildGameScene(s, i_Levels); });
    }
    ~OffscreenGame() {
        if (!window) return;
        engine::SceneManager::shutdown();
        engine::TweenManager::reset();
        engine::AudioDevice::close();
        glidepath::UnloadConfiguration();
    }
};

// One 1/60 s frame of the game in flight, simulated and drawn offscreen at 540 x 960: the level,
// the plane, the tanker, the throttle lever, the HUD and the menus' canvases, through the main
// camera's saturation and bloom. Every 10 s of flight the level starts over outside the timing,
// so every measured frame is one of a plane in the air. Besides the frame's time, renderMs is the
// wall time of the drawing alone, to the end of the GPU's work, and processCpuMs the CPU time of
// all the process's threads per frame: llvmpipe draws on threads of its own, which the CPU column
// (the main thread's) does not count. renderCpuMs is the main thread's CPU time in the drawing
// alone (llvmpipe transforms vertices and sorts triangles into tiles there).
// i_Effects false switches the main camera's saturation and bloom off, to show what they cost.
void flyAndDraw(benchmark::State& state, const fs::path& i_Levels, int i_StoredLevel, bool i_Effects = true) {
    OffscreenGame game(state, i_Levels, i_StoredLevel);
    if (!game.window) return;
    engine::Scene& scene = engine::SceneManager::loadScene("Game");
    if (!i_Effects) {
        engine::GameObject& eye = glidepath::CameraManager::Instance().MainCamera()->gameObject();
        eye.getComponent<engine::SaturationEffect>()->setEnabled(false);
        eye.getComponent<engine::BloomEffect>()->setEnabled(false);
    }
    engine::Renderer renderer;
    for (int i = 0; i < 60; ++i)
        scene.frame(kFrame);
    takeOff(scene);
    renderer.render(scene);
    renderer.finish();
    int frames = 0;
    std::int64_t airborne = 0;
    double renderSeconds = 0.0;
    double renderThreadSeconds = 0.0;
    double processStart = processSeconds();
    for (auto _ : state) {
        if (++frames == 600) {
            state.PauseTiming();
            double paused = processSeconds();
            takeOff(scene);
            processStart += processSeconds() - paused;
            frames = 0;
            state.ResumeTiming();
        }
        glidepath::PlaneMovement::Instance().PlaneSpeed(60.0f);
        scene.frame(kFrame);
        auto start = std::chrono::steady_clock::now();
        double renderThreadStart = threadSeconds();
        renderer.render(scene);
        renderer.finish();
        renderThreadSeconds += threadSeconds() - renderThreadStart;
        renderSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        airborne += inTheAir(glidepath::PlaneMovement::Instance().CurrentPlaneState());
    }
    double processTotal = processSeconds() - processStart;
    engine::Camera* camera = glidepath::CameraManager::Instance().MainCamera();
    // The share of measured frames with the plane in the air.
    state.counters["airborne"] = double(airborne) / double(state.iterations());
    state.counters["saturation"] = camera->gameObject().getComponent<engine::SaturationEffect>()->saturation;
    state.counters["bloom"] = camera->gameObject().getComponent<engine::BloomEffect>()->intensity;
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
    state.counters["cameras"] = renderer.stats().cameras;
    state.counters["renderMs"] = 1000.0 * renderSeconds / double(state.iterations());
    state.counters["renderCpuMs"] = 1000.0 * renderThreadSeconds / double(state.iterations());
    state.counters["processCpuMs"] = 1000.0 * processTotal / double(state.iterations());
}

// The first shipped level alone, played as a later stored level so that no first-level hint
// slows the flight.
void renderedGameFrame(benchmark::State& state) {
    flyAndDraw(state, testLevels(), 4);
}
// The budget is one frame at 60 per second (16.7 ms median on this machine's llvmpipe).
BENCHMARK(renderedGameFrame)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Level 10 (the storm) among all the shipped levels, as the game shows it to a player who reached
// it. The budget is 8 ms per frame.
void renderedLevel10Frame(benchmark::State& state) {
    flyAndDraw(state, kAssets / "levels", 10);
}
BENCHMARK(renderedLevel10Frame)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The same frames without the post effects: the difference to renderedLevel10Frame is their cost.
void renderedLevel10FrameWithoutEffects(benchmark::State& state) {
    flyAndDraw(state, kAssets / "levels", 10, false);
}
BENCHMARK(renderedLevel10FrameWithoutEffects)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// One moment of level 10's flight drawn again and again, nothing moving between the frames: the
// drawing alone, the same work each time, so that the main thread's share (renderCpuMs, its median
// per frame, and renderCpuMinMs, the least) compares well between builds on a busy machine.
void renderedLevel10StillFrame(benchmark::State& state) {
    OffscreenGame game(state, kAssets / "levels", 10);
    if (!game.window) return;
    engine::Scene& scene = engine::SceneManager::loadScene("Game");
    engine::Renderer renderer;
    for (int i = 0; i < 60; ++i)
        scene.frame(kFrame);
    takeOff(scene);
    for (int i = 0; i < 4 * 60; ++i) {
        glidepath::PlaneMovement::Instance().PlaneSpeed(60.0f);
        scene.frame(kFrame);
    }
    renderer.render(scene);
    renderer.finish();
    std::vector<double> cpu;
    for (auto _ : state) {
        double start = threadSeconds();
        renderer.render(scene);
        renderer.finish();
        cpu.push_back(threadSeconds() - start);
    }
    std::sort(cpu.begin(), cpu.end());
    state.counters["airborne"] = inTheAir(glidepath::PlaneMovement::Instance().CurrentPlaneState());
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
    state.counters["renderCpuMs"] = cpu.empty() ? 0.0 : 1000.0 * cpu[cpu.size() / 2];
    state.counters["renderCpuMinMs"] = cpu.empty() ? 0.0 : 1000.0 * cpu.front();
}
BENCHMARK(renderedLevel10StillFrame)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
