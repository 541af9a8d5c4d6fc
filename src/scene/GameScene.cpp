#include "scene/GameScene.h"

#include "analytics/RemoteSettingsManager.h"
#include "core/GameManager.h"
#include "core/LevelController.h"
#include "core/Loader.h"
#include "core/Managers.h"
#include "core/SplashScreenManager.h"
#include "core/utils/MainThreadDispatcher.h"
#include "core/utils/PoolManager.h"
#include "devtools/Autopilot.h"
#include "devtools/ShortcutsManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/PostEffects.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextLabel3D.h"
#include "engine/tween/TweenService.h"
#include "plane/AccelerationHandle.h"
#include "plane/CameraManager.h"
#include "plane/InputManager.h"
#include "plane/PlaneMovement.h"
#include "plane/Tutorial.h"
#include "scene/FuelGaugePrefab.h"
#include "scene/LevelFiles.h"
#include "scene/LevelWorld.h"
#include "scene/PlanePrefab.h"
#include "scene/RegisterExecutionOrder.h"
#include "scene/SceneryPrefab.h"
#include "scene/ThrottlePrefab.h"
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
    i_Scene.createObject("RemoteSettingsManager", &root)
        .addComponent<QuarrixSDKSlim::RemoteSettingsManager>();
    i_Scene.createObject("GameManager", &root).addComponent<GameManager>();
    i_Scene.createObject("ShortcutsManager", &root).addComponent<ShortcutsManager>();
    i_Scene.createObject("HapticManager", &root).addComponent<QuarrixSDKSlim::HapticManager>();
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

// The main camera sits behind and above the plane in the rig that follows it; the throttle
// lever and the fuel gauge ride in front of the camera.
constexpr engine::Vec3 k_CameraOffset{0.0f, 4.0f, -13.0f};
constexpr float k_CameraPitch = 8.0f;

engine::GameObject& buildCameraRig(engine::Scene& i_Scene, PlaneMovement& i_Plane) {
    engine::GameObject& rig = i_Scene.createObject("Camera Rig");
    rig.transform().setPosition(i_Plane.transform().position());
    CameraManager& manager = rig.addComponent<CameraManager>();
    manager.m_Target = i_Plane.gameObject();

    engine::GameObject& camera = i_Scene.createObject("Main Camera", &rig);
    camera.setTag(engine::Camera::kMainCameraTag);
    camera.transform().setLocalPosition(k_CameraOffset);
    camera.transform().setLocalEulerAngles({k_CameraPitch, 0.0f, 0.0f});
    engine::Camera& view = camera.addComponent<engine::Camera>();
    view.backgroundColour = engine::Vec4(0.45f, 0.72f, 0.93f, 1.0f);
    view.farClip = 3000.0f;
    // Grey while the plane stands; speed brings the colour.
    camera.addComponent<engine::SaturationEffect>().saturation = 0.0f;
    manager.m_MainCamera = view;
    manager.m_AccelerationHandle = buildThrottleLever(i_Scene, camera);
    buildFuelGauge(i_Scene, camera);
    return camera;
}

// One hint: a label in front of the camera, hidden until the tutorial shows it.
engine::Ref<engine::GameObject> hint(engine::Scene& i_Scene, engine::GameObject& i_Camera, const char* i_Name,
                                     const char* i_Text) {
    engine::GameObject& object = i_Scene.createObject(i_Name, &i_Camera);
    object.transform().setLocalPosition({0.0f, 0.42f, 1.6f});
    engine::TextLabel3D& label = object.addComponent<engine::TextLabel3D>();
    label.text = i_Text;
    label.size = 0.05f;
    object.setActive(false);
    return object;
}

void buildHud(engine::Scene& i_Scene, engine::GameObject& i_Camera) {
    engine::GameObject& root = i_Scene.createObject("HUD");
    HUDManager& hud = root.addComponent<HUDManager>();
    Tutorial& tutorial = i_Scene.createObject("Tutorial", &root).addComponent<Tutorial>();
    tutorial.m_TutorialStart = hint(i_Scene, i_Camera, "Tutorial Start", "Drag the lever up to take off");
    tutorial.m_TutorialFlying = hint(i_Scene, i_Camera, "Tutorial Flying", "Drag to steer");
    tutorial.m_TutorialLanded = hint(i_Scene, i_Camera, "Tutorial Landed", "Pull the lever down to brake");
    tutorial.m_TutorialLanding = hint(i_Scene, i_Camera, "Tutorial Landing", "Touch down on the runway");
    tutorial.m_TutorialFuel = hint(i_Scene, i_Camera, "Tutorial Fuel", "Low fuel: find the tanker");
    tutorial.m_RefuelingTutorial = hint(i_Scene, i_Camera, "Tutorial Refueling", "Stay behind the tanker");
    hud.Tutorial = tutorial;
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

// The plane, the camera rig with the lever, the HUD with the tutorial, and the surface whose
// presses and drags reach the input manager.
PlaneMovement& buildFlight(engine::Scene& i_Scene) {
    i_Scene.createObject("InputManager").addComponent<QuarrixSDKSlim::InputManager>();
    PlaneMovement& plane = buildPlane(i_Scene, engine::Vec3(0.0f));
    engine::GameObject& camera = buildCameraRig(i_Scene, plane);
    buildHud(i_Scene, camera);
    buildInputArea(i_Scene);
    return plane;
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
    buildRegistry(i_Scene);
    buildMenus(i_Scene, i_Scene.find("Managers"));
    buildSound(i_Scene);
    PlaneMovement& plane = buildFlight(i_Scene);
    buildAtmosphere(i_Scene);
    PoolManager& pools = i_Scene.createObject("PoolManager").addComponent<PoolManager>();
    buildLevels(i_Scene, levels, plane, pools);
    if (i_Options.autopilot) buildAutopilot(i_Scene, levels);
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
    if (!GameManager::IsInstanceNull())
        if (const Autopilot* autopilot = GameManager::Instance().scene().findObjectOfType<Autopilot>())
            io_Summary["airSeconds"] = autopilot->AirSeconds();
}

} // namespace glidepath
