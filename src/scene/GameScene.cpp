#include "scene/GameScene.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/RemoteSettingsManager.h"
#include "core/GameManager.h"
#include "core/LevelController.h"
#include "core/Loader.h"
#include "core/Managers.h"
#include "core/SplashScreenManager.h"
#include "core/config/GameConfig.h"
#include "core/utils/MainThreadDispatcher.h"
#include "core/utils/PoolManager.h"
#include "devtools/Autopilot.h"
#include "devtools/Monkey.h"
#include "devtools/ShortcutsManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/AnalyticsJournal.h"
#include "engine/tween/TweenService.h"
#include "plane/CameraManager.h"
#include "plane/InputManager.h"
#include "plane/PlaneMovement.h"
#include "scene/AdsScene.h"
#include "scene/AdsTestScene.h"
#include "scene/CrossPromoPrefab.h"
#include "scene/DebugOverlaysPrefab.h"
#include "scene/CameraRigPrefab.h"
#include "scene/HudPrefab.h"
#include "scene/LevelFiles.h"
#include "scene/LevelWorld.h"
#include "scene/PlanePrefab.h"
#include "scene/QAPrefab.h"
#include "scene/RegisterExecutionOrder.h"
#include "scene/RunwayPrefab.h"
#include "scene/SceneryPrefab.h"
#include "storage/StorageManager.h"
#include "ui/haptics/HapticManager.h"
#include "ui/hud/HUDManager.h"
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
    // Nothing raises the Firebase readiness here, so with its bit the launch event would never
    // go out.
    analytics.AnalyticsServices =
        QuarrixSDKSlim::eAnalyticsServices::GameAnalytics | QuarrixSDKSlim::eAnalyticsServices::Facebook;
    analytics.SendGameLaunchEvent = true;
    analytics.SendGameLaunchEventAppsFlyer = false;
    analytics.SendAdsBannersEvents = false;
    analytics.SendAdsEventsAppsFlyer = false;
    // Levels are stored from 1, so reports use the stored number as it is.
    analytics.IsCurrentLevelZeroBased = false;
    engine::AnalyticsJournal::attach(i_Scene);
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

void buildLevels(engine::Scene& i_Scene, const std::vector<LevelFile>& i_Levels, PlaneMovement& i_Plane,
                 PoolManager& i_Pools) {
    engine::GameObject& root = i_Scene.createObject("LevelController");
    LevelController& controller = root.addComponent<LevelController>();
    SceneryKit kit;
    LevelBuildContext context;
    context.plane = i_Plane.gameObject();
    context.pools = i_Pools;
    for (const LevelFile& file : i_Levels) {
        engine::GameObject& object = i_Scene.createObject(file.name, &root);
        Level& level = object.addComponent<Level>();
        level.m_MaxFuel = file.maxFuel;
        buildLevelWorld(i_Scene, object, file, context, kit);
        ++context.levelNumber;
    }
    controller.SetRefs();
}

// One sun for every level, and the fog that the themes colour.
constexpr float k_FogStart = 220.0f;
constexpr float k_FogEnd = 1500.0f;

void buildAtmosphere(engine::Scene& i_Scene) {
    engine::GameObject& sun = i_Scene.createObject("Sun");
    sun.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
    engine::Light& light = sun.addComponent<engine::Light>();
    light.colour = {1.0f, 0.96f, 0.88f};
    engine::RenderSettings& settings = engine::RenderSettings::of(i_Scene);
    settings.ambientColour = {0.42f, 0.44f, 0.5f};
    settings.fog = true;
    settings.fogStart = k_FogStart;
    settings.fogEnd = k_FogEnd;
}

// The plane, the camera rig with the lever, and the HUD with the tutorial and the surface whose
// presses and drags reach the input manager.
PlaneMovement& buildFlight(engine::Scene& i_Scene) {
    i_Scene.createObject("InputManager").addComponent<QuarrixSDKSlim::InputManager>();
    PlaneMovement& plane = buildPlane(i_Scene, engine::Vec3(0.0f));
    buildCameraRig(i_Scene, plane);
    HUDManager& hud = buildHud(i_Scene);
    // The undercarriage camera's picture fills the HUD's chassis view.
    if (CameraManager* rig = i_Scene.findObjectOfType<CameraManager>(true))
        showChassisPicture(hud, rig->ChassisTexture());
    // The notched phone's outline, for checking the layout at its shape.
    if (engine::Application::isDevelopmentBuild()) buildIphoneXDiagram(i_Scene);
    return plane;
}

// analyticsEvents: the lines each service journaled this run; collector: the forwarding
// counters, null while forwarding is off.
void addAnalyticsSummary(nlohmann::json& io_Summary) {
    const engine::AnalyticsJournal& journal = engine::AnalyticsJournal::instance();
    io_Summary["analyticsEvents"] = journal.linesWritten();
    if (!journal.collector().enabled()) {
        io_Summary["collector"] = nullptr;
        return;
    }
    const engine::AnalyticsCollector::Stats stats = journal.collector().stats();
    io_Summary["collector"] = {{"sent", stats.sent}, {"failed", stats.failed}, {"pending", stats.pending}};
}

void buildAutopilot(engine::Scene& i_Scene, const std::vector<LevelFile>& i_Levels) {
    Autopilot& autopilot = i_Scene.createObject("Autopilot").addComponent<Autopilot>();
    for (const LevelFile& level : i_Levels) {
        Autopilot::Route route;
        route.path = FlightPath(level.flightPath);
        if (level.finishRunway) {
            route.runway = level.finishRunway->position;
            route.runwayLength = level.finishRunway->length;
        }
        autopilot.m_Routes.push_back(std::move(route));
    }
}

} // namespace

void buildGameScene(engine::Scene& i_Scene, const std::filesystem::path& i_LevelsDir,
                    const GameSceneOptions& i_Options) {
    std::vector<LevelFile> levels = loadLevels(i_LevelsDir);
    RegisterExecutionOrder();
    i_Scene.serviceOrAdd<engine::TweenService>();
    // The game loop builds the debug overlays that are switched on when it is created.
    if (GameConfig* config = GameConfig::Instance()) SetDebugOverlayTemplates(*config);
    buildRegistry(i_Scene);
    buildCrossPromo(i_Scene, buildMenus(i_Scene, i_Scene.find("Managers")));
    buildAdsTestTools(i_Scene);
    buildSound(i_Scene);
    PlaneMovement& plane = buildFlight(i_Scene);
    buildQAReport(i_Scene);
    buildAtmosphere(i_Scene);
    PoolManager& pools = i_Scene.createObject("PoolManager").addComponent<PoolManager>();
    buildLevels(i_Scene, levels, plane, pools);
    if (i_Options.autopilot) buildAutopilot(i_Scene, levels);
    if (i_Options.monkey) i_Scene.createObject("Monkey").addComponent<Monkey>();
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
    if (PlaneMovement::IsInstanceNull()) {
        io_Summary["planeState"] = nullptr;
        io_Summary["fuel"] = nullptr;
        io_Summary["speed"] = nullptr;
        io_Summary["position"] = nullptr;
    } else {
        const PlaneMovement& plane = PlaneMovement::Instance();
        engine::Vec3 p = plane.transform().position();
        io_Summary["planeState"] = ToString(plane.CurrentPlaneState());
        io_Summary["fuel"] = plane.CurrentFuel();
        io_Summary["speed"] = plane.CurrentPlaneSpeed();
        io_Summary["position"] = {p.x, p.y, p.z};
    }
    addAdsSummary(io_Summary);
    addAnalyticsSummary(io_Summary);
    addCrossPromoSummary(io_Summary);
    addQASummary(io_Summary);
    if (!GameManager::IsInstanceNull())
        if (const Autopilot* autopilot = GameManager::Instance().scene().findObjectOfType<Autopilot>())
            io_Summary["airSeconds"] = autopilot->AirSeconds();
}

} // namespace glidepath
