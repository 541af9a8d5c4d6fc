#include "scene/GameScene.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/RemoteSettingsManager.h"
#include "core/GameManager.h"
#include "core/LevelController.h"
#include "core/Loader.h"
#include "core/Managers.h"
#include "core/SplashScreenManager.h"
#include "core/utils/MainThreadDispatcher.h"
#include "core/utils/PoolManager.h"
#include "devtools/ShortcutsManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenService.h"
#include "scene/AdsScene.h"
#include "scene/AdsTestScene.h"
#include "scene/LevelFiles.h"
#include "scene/RegisterExecutionOrder.h"
#include "storage/StorageManager.h"
#include "ui/haptics/HapticManager.h"
#include "ui/prefabs/MenuPrefabs.h"
#include "ui/sound/SoundManager.h"

namespace glidepath {

namespace {

void buildRegistry(engine::Scene& i_Scene) {
    engine::GameObject& root = i_Scene.createObject("Managers");
    Managers& registry = root.addComponent<Managers>();
    i_Scene.createObject("SplashScreenManager", &root).addComponent<SplashScreenManager>();
    i_Scene.createObject("StorageManager", &root).addComponent<StorageManager>();
    AnalyticsManager& analytics =
        i_Scene.createObject("AnalyticsManager", &root).addComponent<AnalyticsManager>();
    // Levels are stored from 1, so reports use the stored number as it is.
    analytics.IsCurrentLevelZeroBased = false;
    i_Scene.createObject("RemoteSettingsManager", &root)
        .addComponent<QuarrixSDKSlim::RemoteSettingsManager>();
    i_Scene.createObject("GameManager", &root).addComponent<GameManager>();
    i_Scene.createObject("ShortcutsManager", &root).addComponent<ShortcutsManager>();
    i_Scene.createObject("HapticManager", &root).addComponent<QuarrixSDKSlim::HapticManager>();
    buildAds(i_Scene, root);
    registry.Reset();
}

engine::AudioSource& addPlayer(engine::Scene& i_Scene, engine::GameObject& i_Parent, const char* i_Name) {
    engine::AudioSource& source = i_Scene.createObject(i_Name, &i_Parent).addComponent<engine::AudioSource>();
    source.setPlayOnAwake(false);
    return source;
}

// The music loop starts on its own; the manager's stored mutes are applied before it does.
void buildSound(engine::Scene& i_Scene) {
    engine::GameObject& root = i_Scene.createObject("SoundManager");
    SoundManager& sound = root.addComponent<SoundManager>();
    engine::AudioSource& music = addPlayer(i_Scene, root, "Music");
    music.setClip(engine::ClipSynth::musicLoop());
    music.setLoop(true);
    music.setVolume(0.5f);
    music.setPlayOnAwake(true);
    sound.MusicSource = engine::Ref<engine::AudioSource>(music);
    sound.SFXGameAudioSource = engine::Ref<engine::AudioSource>(addPlayer(i_Scene, root, "SFX Game"));
    sound.SFXUIAudioSource = engine::Ref<engine::AudioSource>(addPlayer(i_Scene, root, "SFX UI"));
    sound.UIClickSFX = engine::ClipSynth::click();
}

// Until the flight camera arrives, a plain camera gives the menus their sky.
void buildCamera(engine::Scene& i_Scene) {
    engine::GameObject& camera = i_Scene.createObject("Main Camera");
    camera.setTag(engine::Camera::kMainCameraTag);
    camera.addComponent<engine::Camera>().backgroundColour = engine::Vec4(0.45f, 0.72f, 0.93f, 1.0f);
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
    buildMenus(i_Scene, i_Scene.find("Managers"));
    buildAdsTestTools(i_Scene);
    buildAdsTestTools(i_Scene);
    buildSound(i_Scene);
    buildCamera(i_Scene);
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
    addAdsSummary(io_Summary);
}

} // namespace glidepath
