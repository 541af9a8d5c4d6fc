#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/GameManager.h"
#include "core/config/LoadConfiguration.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "scene/GameScene.h"

namespace {

const std::filesystem::path kAssets = GLIDEPATH_ASSETS_DIR;

void prepare() {
    engine::Time::reset();
    engine::Time::setDeterministic(true);
    engine::PlayerPrefs::openInMemory();
    engine::AudioDevice::openLoopback();
    glidepath::LoadConfiguration(kAssets / "config" / "game_config.json",
                                 kAssets / "config" / "game_settings.json");
    // Managers reach each other through the active scene, so the game scene is loaded as one.
    engine::SceneManager::registerScene("Game",
                                        [](engine::Scene& s) { glidepath::buildGameScene(s, kAssets / "levels"); });
}

void finish() {
    engine::SceneManager::shutdown();
    engine::TweenManager::reset();
    engine::AudioDevice::close();
}

// Building the game scene with its managers, menus and levels, and waking it.
void gameSceneStartUp(benchmark::State& state) {
    prepare();
    for (auto _ : state) benchmark::DoNotOptimize(engine::SceneManager::loadScene("Game").objectCount());
    finish();
}
BENCHMARK(gameSceneStartUp)->Unit(benchmark::kMillisecond);

// Moving on to a level not shown before, which builds its world in that frame.
void gameSceneFirstShowOfALevel(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        state.PauseTiming();
        engine::Scene& scene = engine::SceneManager::loadScene("Game");
        scene.frame(1.0 / 60.0);
        state.ResumeTiming();
        glidepath::GameManager::Instance().SimulateNextLevel();
        benchmark::DoNotOptimize(scene.objectCount());
    }
    finish();
}
BENCHMARK(gameSceneFirstShowOfALevel)->Unit(benchmark::kMillisecond);

// One 1/60 s frame of the running game scene, without drawing.
void gameSceneFrame(benchmark::State& state) {
    prepare();
    engine::Scene& scene = engine::SceneManager::loadScene("Game");
    for (int i = 0; i < 60; ++i) scene.frame(1.0 / 60.0);
    for (auto _ : state) scene.frame(1.0 / 60.0);
    finish();
}
BENCHMARK(gameSceneFrame)->Unit(benchmark::kMicrosecond);

} // namespace
