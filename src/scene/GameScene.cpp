#include "scene/GameScene.h"

#include <algorithm>
#include <memory>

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
#include "devtools/TutorialJournal.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/AnalyticsJournal.h"
#include "engine/tween/TweenService.h"
#include "plane/CameraManager.h"
#include "plane/InputManager.h"
#include "plane/PlaneEngineSound.h"
#include "plane/JetBurner.h"
#include "plane/PlaneMovement.h"
#include "plane/PlaneTheme.h"
#include "plane/Tutorial.h"
#include "scene/AdsScene.h"
#include "scene/AdsTestScene.h"
#include "scene/CollectablesPrefab.h"
#include "scene/CameraRigPrefab.h"
#include "scene/CrossPromoPrefab.h"
#include "scene/DeferredLevelWorld.h"
#include "scene/DebugOverlaysPrefab.h"
#include "scene/HudPrefab.h"
#include "scene/LevelFiles.h"
#include "scene/PlanePrefab.h"
#include "scene/QAPrefab.h"
#include "scene/RegisterExecutionOrder.h"
#include "scene/RunwayPrefab.h"
#include "scene/SceneryPrefab.h"
#include "scene/hazards/RocketPrefab.h"
#include "storage/StorageManager.h"
#include "storage/collectables/CollectableUI.h"
#include "storage/collectables/EarnObjectUI.h"
#include "ui/haptics/HapticManager.h"
#include "ui/hud/HUDManager.h"
#include "ui/prefabs/MenuPrefabs.h"
#include "ui/prefabs/RateUsPrefab.h"
#include "ui/rateus/InteractionManager.h"
#include "ui/sound/ButtonClickSounds.h"
#include "ui/sound/GameClips.h"
#include "ui/sound/GameEventSounds.h"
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
    const GameClips& clips = GameClips::Synthesised();
    engine::GameObject& root = i_Scene.createObject("SoundManager");
    SoundManager& sound = root.addComponent<SoundManager>();
    engine::AudioSource& music = addPlayer(i_Scene, root, "Music");
    music.setClip(clips.music);
    music.setLoop(true);
    music.setPlayOnAwake(true);
    sound.MusicSource = engine::Ref<engine::AudioSource>(music);
    sound.SFXGameAudioSource = engine::Ref<engine::AudioSource>(addPlayer(i_Scene, root, "SFX Game"));
    sound.SFXUIAudioSource = engine::Ref<engine::AudioSource>(addPlayer(i_Scene, root, "SFX UI"));
    clips.AssignTo(sound);
    root.addComponent<GameEventSounds>();
    root.addComponent<ButtonClickSounds>();
    PlaneEngineSound& engineSound = i_Scene.createObject("Engine", &root).addComponent<PlaneEngineSound>();
    engine::AudioSource& drone = engineSound.gameObject().addComponent<engine::AudioSource>();
    drone.setPlayOnAwake(false);
    drone.setClip(clips.drone);
    engineSound.m_Source = engine::Ref<engine::AudioSource>(drone);
    engineSound.m_MaxVolume = SoundManager::VolumeFor(clips.drone, SoundManager::Mix::Engine);
}

// Each level object carries its Level from the start and builds its world when it is first shown
// (DeferredLevelWorld). The pools wake before any level is shown, so the rocket pool is defined
// here when any level has rockets.
std::shared_ptr<const LevelWorldSource> buildLevels(engine::Scene& i_Scene, std::vector<LevelFile> i_Levels,
                                                    PlaneMovement& i_Plane, PoolManager& i_Pools) {
    engine::GameObject& root = i_Scene.createObject("LevelController");
    LevelController& controller = root.addComponent<LevelController>();
    if (std::any_of(i_Levels.begin(), i_Levels.end(),
                    [](const LevelFile& i_File) { return !i_File.rockets.empty(); }))
        addRocketPool(i_Scene, i_Pools);
    auto source = std::make_shared<LevelWorldSource>();
    source->files = std::move(i_Levels);
    LevelBuildContext context;
    context.plane = i_Plane.gameObject();
    context.planePosition = i_Plane.transform().position();
    context.pools = i_Pools;
    for (std::size_t i = 0; i < source->files.size(); ++i) {
        const LevelFile& file = source->files[i];
        engine::GameObject& object = i_Scene.createObject(file.name, &root);
        Level& level = object.addComponent<Level>();
        level.m_MaxFuel = file.maxFuel;
        DeferredLevelWorld& world = object.addComponent<DeferredLevelWorld>();
        world.m_Source = source;
        world.m_Index = i;
        world.m_Context = context;
        ++context.levelNumber;
    }
    controller.SetRefs();
    return source;
}

// One sun for every level, the fog that the themes colour, and a sky fading from the theme's sky
// colour overhead into its fog at the horizon, so far hills melt into it.
constexpr float k_FogStart = 180.0f;
constexpr float k_FogEnd = 1400.0f;
constexpr float k_SkyHorizonHeight = 0.38f;

void buildAtmosphere(engine::Scene& i_Scene) {
    engine::GameObject& sun = i_Scene.createObject("Sun");
    // Low from the right and a little behind: hill faces on the two sides of the valley take
    // clearly different shades.
    sun.transform().setEulerAngles({38.0f, -70.0f, 0.0f});
    engine::Light& light = sun.addComponent<engine::Light>();
    light.colour = {1.0f, 0.95f, 0.84f};
    light.intensity = 0.85f;
    engine::RenderSettings& settings = engine::RenderSettings::of(i_Scene);
    // Cool light from the sky above, warm and dim from the ground below.
    settings.ambientColour = {0.5f, 0.54f, 0.62f};
    settings.hemisphereAmbient = true;
    settings.groundAmbientColour = {0.36f, 0.32f, 0.28f};
    settings.fog = true;
    settings.fogStart = k_FogStart;
    settings.fogEnd = k_FogEnd;
    settings.skyGradient = true;
    settings.skyHorizonHeight = k_SkyHorizonHeight;
}

// The plane, the camera rig with the lever, and the HUD with the tutorial and the surface whose
// presses and drags reach the input manager.
PlaneMovement& buildFlight(engine::Scene& i_Scene) {
    i_Scene.createObject("InputManager").addComponent<QuarrixSDKSlim::InputManager>();
    PlaneMovement& plane = buildPlane(i_Scene, engine::Vec3(0.0f));
    buildCameraRig(i_Scene, plane);
    HUDManager& hud = buildHud(i_Scene);
    buildCollectableManager(i_Scene, hud);
    // The undercarriage camera's picture fills the HUD's chassis view.
    if (CameraManager* rig = i_Scene.findObjectOfType<CameraManager>(true))
        showChassisPicture(hud, rig->ChassisTexture());
    i_Scene.createObject("TutorialJournal").addComponent<TutorialJournal>();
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

// coins: the stored coin balance; coinsAwarded: what pickups paid this run; coinsInFlight: icons
// and legacy coins still flying to their counter.
void addCoinsSummary(nlohmann::json& io_Summary) {
    io_Summary["coins"] = StorageManager::IsInstanceNull()
                              ? nlohmann::json()
                              : nlohmann::json(StorageManager::Instance().CoinsAmount());
    io_Summary["coinsAwarded"] = HUDManager::IsInstanceNull()
                                     ? nlohmann::json()
                                     : nlohmann::json(HUDManager::Instance().CoinsAwarded());
    io_Summary["coinsInFlight"] =
        QuarrixSDKSlim::CollectableUI::InFlightCount() + QuarrixSDKSlim::EarnObjectUI::InFlightCount();
}

// rateUsShown: how many times the rate-us popup showed this run.
void addRateUsSummary(nlohmann::json& io_Summary) {
    const auto* host = Managers::IsInstanceNull() ? nullptr
                                                  : dynamic_cast<const QuarrixSDKSlim::InteractionManager*>(
                                                        Managers::Instance().InteractionManager.get());
    io_Summary["rateUsShown"] = host && host->RateUsPopup ? host->RateUsPopup->ShownCount() : 0;
}

// tutorialHint: the hint on screen, or null; tutorialHints: each level started, with its hints
// in first-shown order; planeModel: the shown model's number; exhaustLifetime: the lifetime the
// shown model's afterburner gives its particles.
void addTutorialSummary(nlohmann::json& io_Summary, const engine::Scene* i_Scene) {
    const Tutorial* tutorial = HUDManager::IsInstanceNull() ? nullptr : HUDManager::Instance().Tutorial.get();
    const std::string hint = tutorial ? tutorial->ShowingHint() : std::string();
    io_Summary["tutorialHint"] = hint.empty() ? nlohmann::json() : nlohmann::json(hint);
    nlohmann::json levels = nlohmann::json::array();
    if (const TutorialJournal* journal = i_Scene ? i_Scene->findObjectOfType<TutorialJournal>() : nullptr)
        for (const TutorialJournal::LevelHints& level : journal->Levels())
            levels.push_back({{"level", level.level}, {"hints", level.hints}});
    io_Summary["tutorialHints"] = levels;
    const PlaneMovement* plane = PlaneMovement::IsInstanceNull() ? nullptr : &PlaneMovement::Instance();
    io_Summary["planeModel"] = plane && plane->m_PlaneTheme
                                   ? nlohmann::json(plane->m_PlaneTheme->CurrentPlaneNumber())
                                   : nlohmann::json();
    const JetBurner* burner = plane ? plane->gameObject().getComponentInChildren<JetBurner>() : nullptr;
    io_Summary["exhaustLifetime"] = burner ? nlohmann::json(burner->LifeTime()) : nlohmann::json();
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
    std::vector<LevelFile> levels = takeLevels(i_LevelsDir);
    RegisterExecutionOrder();
    i_Scene.serviceOrAdd<engine::TweenService>();
    // The game loop builds the debug overlays that are switched on when it is created.
    if (GameConfig* config = GameConfig::Instance()) SetDebugOverlayTemplates(*config);
    buildRegistry(i_Scene);
    buildCrossPromo(i_Scene, buildMenus(i_Scene, i_Scene.find("Managers")));
    // The rate-us popup's host fills the registry's interaction slot.
    if (engine::GameObject* managers = i_Scene.find("Managers"))
        managers->getComponent<Managers>()->InteractionManager =
            engine::Ref<engine::Behaviour>(buildRateUsPopup(i_Scene, managers));
    buildAdsTestTools(i_Scene);
    buildSound(i_Scene);
    PlaneMovement& plane = buildFlight(i_Scene);
    buildQAReport(i_Scene);
    buildAtmosphere(i_Scene);
    PoolManager& pools = i_Scene.createObject("PoolManager").addComponent<PoolManager>();
    addCollectablePools(i_Scene, pools);
    std::shared_ptr<const LevelWorldSource> source = buildLevels(i_Scene, std::move(levels), plane, pools);
    if (i_Options.autopilot) buildAutopilot(i_Scene, source->files);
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
    addCoinsSummary(io_Summary);
    addAdsSummary(io_Summary);
    io_Summary["sounds"] = SoundManager::IsInstanceNull()
                               ? nlohmann::json()
                               : nlohmann::json(SoundManager::Instance().PlayCounts());
    addAnalyticsSummary(io_Summary);
    addCrossPromoSummary(io_Summary);
    addQASummary(io_Summary);
    addRateUsSummary(io_Summary);
    addTutorialSummary(io_Summary,
                       GameManager::IsInstanceNull() ? nullptr : &GameManager::Instance().scene());
    if (!GameManager::IsInstanceNull())
        if (const Autopilot* autopilot = GameManager::Instance().scene().findObjectOfType<Autopilot>())
            io_Summary["airSeconds"] = autopilot->AirSeconds();
}

} // namespace glidepath
