#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace glidepath {

struct GameSceneOptions {
    // An "Autopilot" that plays the levels, knowing each one's flight path and finish runway.
    bool autopilot = false;
    // A "Monkey", the seeded random player of soak runs.
    bool monkey = false;
};

// The game scene: the registry with its managers, the plane with its camera rig, lever and HUD,
// the level controller with one level per file of `i_LevelsDir` (each builds its world when it
// is first shown), the pools and the main-thread dispatcher. Bad level files throw
// engine::JsonError before anything is built.
void buildGameScene(engine::Scene& i_Scene, const std::filesystem::path& i_LevelsDir,
                    const GameSceneOptions& i_Options = {});

// The loading scene: prepares "Game" in the background and switches to it.
void buildLoadingScene(engine::Scene& i_Scene);

// Adds the game's state to a run summary: gameState, currentLevel, highScoreLevel,
// shownLevelIndex, planeState (the state's name), fuel, speed and position [x, y, z], coins,
// coinsAwarded and coinsInFlight, ads and
// openScreens (null where the game scene is not loaded), analyticsEvents and collector; with the
// autopilot, airSeconds, its last level's time in the air.
void addGameSummary(nlohmann::json& io_Summary);

} // namespace glidepath
