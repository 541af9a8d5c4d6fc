#pragma once

// What the world benchmarks share: level 10 played headless by the autopilot from the loading
// scene on, as `glidepath --headless --autopilot` runs it, and kept on level 10 throughout.

#include <filesystem>
#include <functional>

#include "core/GameManager.h"
#include "core/config/LoadConfiguration.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "scene/GameScene.h"
#include "storage/StorageManager.h"

namespace levelten {

inline const std::filesystem::path kAssets = GLIDEPATH_ASSETS_DIR;
constexpr int k_Level = 10;
constexpr double k_PlaySeconds = 300.0;

// A level that has ended is started again a second after its result screen shows, so the whole
// run is spent playing level 10 rather than moving on to the levels after it.
class PlayLevelAgain : public engine::Behaviour {
  protected:
    void update() override {
        using QuarrixSDKSlim::eGameState;
        if (glidepath::GameManager::IsInstanceNull() || glidepath::StorageManager::IsInstanceNull()) return;
        eGameState state = glidepath::GameManager::Instance().GameState;
        if (state != eGameState::Finished && state != eGameState::GameOver) {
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

inline void loadConfiguration() {
    glidepath::LoadConfiguration(kAssets / "config" / "game_config.json",
                                 kAssets / "config" / "game_settings.json");
}

// Fresh clocks, tweens and an in-memory store at level 10, and the loading and game scenes; the
// game scene gets a PlayLevelAgain of type Again, then whatever i_Extra adds.
template <class Again = PlayLevelAgain> void prepareRun(std::function<void(engine::Scene&)> i_Extra = {}) {
    engine::Time::reset();
    engine::TweenManager::reset();
    engine::PlayerPrefs::openInMemory();
    engine::PlayerPrefs::setInt("HighScoreLevel", k_Level);
    engine::SceneManager::registerScene("Loading", [](engine::Scene& s) { glidepath::buildLoadingScene(s); });
    engine::SceneManager::registerScene("Game", [i_Extra](engine::Scene& s) {
        glidepath::GameSceneOptions options;
        options.autopilot = true;
        glidepath::buildGameScene(s, kAssets / "levels", options);
        s.createObject("Play Again").addComponent<Again>();
        if (i_Extra) i_Extra(s);
    });
}

} // namespace levelten
