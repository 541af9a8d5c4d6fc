#include "scene/GameScene.h"

#include "analytics/RemoteSettingsManager.h"
#include "core/GameManager.h"
#include "core/LevelController.h"
#include "core/Loader.h"
#include "core/Managers.h"
#include "core/SplashScreenManager.h"
#include "core/utils/MainThreadDispatcher.h"
#include "core/utils/PoolManager.h"
#include "devtools/ShortcutsManager.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenService.h"
#include "scene/LevelFiles.h"
#include "scene/RegisterExecutionOrder.h"
#include "storage/StorageManager.h"

namespace glidepath {

namespace {

void buildRegistry(engine::Scene& i_Scene) {
    engine::GameObject& root = i_Scene.createObject("Managers");
    Managers& registry = root.addComponent<Managers>();
    i_Scene.createObject("SplashScreenManager", &root).addComponent<SplashScreenManager>();
    i_Scene.createObject("StorageManager", &root).addComponent<StorageManager>();
    i_Scene.createObject("RemoteSettingsManager", &root)
        .addComponent<QuarrixSDKSlim::RemoteSettingsManager>();
    i_Scene.createObject("GameManager", &root).addComponent<GameManager>();
    i_Scene.createObject("ShortcutsManager", &root).addComponent<ShortcutsManager>();
    registry.Reset();
}

void buildLevels(engine::Scene& i_Scene, const std::vector<LevelFile>& i_Levels) {
    engine::GameObject& root = i_Scene.createObject("LevelController");
    LevelController& controller = root.addComponent<LevelController>();
    for (const LevelFile& file : i_Levels) {
        Level& level = i_Scene.createObject(file.name, &root).addComponent<Level>();
        level.m_MaxFuel = file.maxFuel;
    }
    controller.SetRefs();
}

} // namespace

void buildGameScene(engine::Scene& i_Scene, const std::filesystem::path& i_LevelsDir) {
    std::vector<LevelFile> levels = loadLevels(i_LevelsDir);
    RegisterExecutionOrder();
    i_Scene.serviceOrAdd<engine::TweenService>();
    buildRegistry(i_Scene);
    buildLevels(i_Scene, levels);
    i_Scene.createObject("PoolManager").addComponent<PoolManager>();
    i_Scene.createObject("MainThreadDispatcher").addComponent<QuarrixSDKSlim::MainThreadDispatcher>();
}

void buildLoadingScene(engine::Scene& i_Scene) {
    i_Scene.createObject("Loader").addComponent<Loader>();
}

void addGameSummary(nlohmann::json& io_Summary) {
    io_Summary["gameState"] = GameManager::IsInstanceNull()
                                  ? nlohmann::json()
                                  : nlohmann::json(ToString(GameManager::Instance().GameState));
    if (StorageManager::IsInstanceNull()) {
        io_Summary["currentLevel"] = nullptr;
        io_Summary["highScoreLevel"] = nullptr;
    } else {
        io_Summary["currentLevel"] = StorageManager::Instance().CurrentLevel();
        io_Summary["highScoreLevel"] = StorageManager::Instance().HighScoreLevel();
    }
    io_Summary["shownLevelIndex"] = LevelController::IsInstanceNull()
                                        ? nlohmann::json()
                                        : nlohmann::json(LevelController::Instance().LevelNo());
}

} // namespace glidepath
