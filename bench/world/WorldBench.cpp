#include <benchmark/benchmark.h>

#include <filesystem>
#include <sys/resource.h>

#include "core/GameManager.h"
#include "core/config/LoadConfiguration.h"
#include "devtools/LevelTally.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "scene/GameScene.h"
#include "storage/StorageManager.h"

namespace {

const std::filesystem::path kAssets = GLIDEPATH_ASSETS_DIR;
constexpr int k_Level = 10;
constexpr double k_PlaySeconds = 300.0;

// Until the result screens take the autopilot on to the next level, a level that has ended is
// started again from here a second later, so the whole run is spent playing level 10.
class PlayLevelAgain : public engine::Behaviour {
  protected:
    void update() override {
        using QuarrixSDKSlim::eGameState;
        if (glidepath::GameManager::IsInstanceNull() || glidepath::StorageManager::IsInstanceNull()) return;
        eGameState state = glidepath::GameManager::Instance().GameState;
        bool ended = state == eGameState::Finished || state == eGameState::GameOver;
        if (!ended) {
            m_EndedAt = -1.0f;
            return;
        }
        if (m_EndedAt < 0.0f) m_EndedAt = engine::Time::time();
        if (engine::Time::time() - m_EndedAt < 1.0f) return;
        glidepath::StorageManager::Instance().CurrentLevel(k_Level);
        glidepath::GameManager::Instance().ResetGame();
        m_EndedAt = -1.0f;
    }

  private:
    float m_EndedAt = -1.0f;
};

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// 300 s of simulated play of the last level by the autopilot, headless (nothing drawn), from the
// loading scene on, as `glidepath --headless --autopilot` runs it.
void levelTenAutopilot(benchmark::State& state) {
    glidepath::LoadConfiguration(kAssets / "config" / "game_config.json",
                                 kAssets / "config" / "game_settings.json");
    int completed = 0, failed = 0;
    for (auto _ : state) {
        engine::Time::reset();
        engine::TweenManager::reset();
        engine::PlayerPrefs::openInMemory();
        engine::PlayerPrefs::setInt("HighScoreLevel", k_Level);
        engine::SceneManager::registerScene("Loading",
                                            [](engine::Scene& s) { glidepath::buildLoadingScene(s); });
        engine::SceneManager::registerScene("Game", [](engine::Scene& s) {
            glidepath::GameSceneOptions options;
            options.autopilot = true;
            glidepath::buildGameScene(s, kAssets / "levels", options);
            s.createObject("Play Again").addComponent<PlayLevelAgain>();
        });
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
