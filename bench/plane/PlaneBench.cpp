#include <benchmark/benchmark.h>

#include <filesystem>

#include "analytics/RemoteSettingsManager.h"
#include "core/GameManager.h"
#include "core/LevelController.h"
#include "core/Managers.h"
#include "core/config/LoadConfiguration.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenService.h"
#include "plane/AccelerationHandle.h"
#include "plane/AutoCam.h"
#include "plane/CameraManager.h"
#include "plane/InputManager.h"
#include "plane/PlaneMovement.h"
#include "scene/LevelFiles.h"
#include "scene/PlanePrefab.h"
#include "scene/RegisterExecutionOrder.h"
#include "scene/LevelWorld.h"
#include "scene/RunwayPrefab.h"
#include "scene/SceneryPrefab.h"
#include "scene/ThrottlePrefab.h"
#include "storage/StorageManager.h"
#include "ui/hud/HUDManager.h"

namespace {

const std::filesystem::path kAssets = GLIDEPATH_ASSETS_DIR;

// The flight alone: the game loop and storage, the first shipped level's world (ground, start
// runway, tanker, finish), the plane with its parts, the camera rig with the lever, the HUD.
void buildFlight(engine::Scene& s) {
    using namespace glidepath;
    RegisterExecutionOrder();
    s.addService<engine::TweenService>();
    engine::GameObject& root = s.createObject("Managers");
    Managers& registry = root.addComponent<Managers>();
    s.createObject("StorageManager", &root).addComponent<StorageManager>();
    s.createObject("RemoteSettingsManager", &root).addComponent<QuarrixSDKSlim::RemoteSettingsManager>();
    s.createObject("GameManager", &root).addComponent<GameManager>();
    registry.Reset();

    LevelFile file = loadLevelFile(kAssets / "levels" / "01_meadow.json");
    engine::GameObject& levels = s.createObject("LevelController");
    LevelController& controller = levels.addComponent<LevelController>();
    engine::GameObject& level = s.createObject(file.name, &levels);
    level.addComponent<Level>().m_MaxFuel = file.maxFuel;
    buildLevelWorld(s, level, file, LevelBuildContext{}, SceneryKit{});
    controller.SetRefs();

    s.createObject("InputManager").addComponent<QuarrixSDKSlim::InputManager>();
    s.createObject("HUD").addComponent<HUDManager>();
    PlaneMovement& plane = buildPlane(s, engine::Vec3(0.0f));
    engine::GameObject& rig = s.createObject("Camera Rig");
    CameraManager& camera = rig.addComponent<CameraManager>();
    AutoCam& follow = rig.addComponent<AutoCam>();
    follow.SetTarget(plane.gameObject());
    camera.m_AutoCam = follow;
    engine::GameObject& eye = s.createObject("Main Camera", &rig);
    eye.setTag(engine::Camera::kMainCameraTag);
    eye.transform().setLocalPosition({0.0f, 4.0f, -13.0f});
    camera.m_MainCamera = eye.addComponent<engine::Camera>();
    camera.m_AccelerationHandle = buildThrottleLever(s, eye);
}

// Back on the runway, the level started, the lever at the top, three seconds of take-off roll.
void takeOff(engine::Scene& i_Scene) {
    glidepath::GameManager::Instance().ResetGame();
    i_Scene.frame(0.02);
    glidepath::GameManager::Instance().StartGame();
    glidepath::PlaneMovement::Instance().PlaneSpeed(60.0f);
    for (int i = 0; i < 150; ++i)
        i_Scene.frame(0.02);
}

// One 0.02 s frame, that is one physics step, of the plane climbing away from the start runway
// toward the tanker; every 15 s of flight it starts over, outside the timing, so every measured
// step is one of a plane in the air.
void planeFixedStep(benchmark::State& state) {
    engine::Time::reset();
    engine::Time::setDeterministic(true);
    engine::PlayerPrefs::openInMemory();
    // Past the tutorial levels, so no hint freezes the flight.
    engine::PlayerPrefs::setInt("HighScoreLevel", 4);
    glidepath::LoadConfiguration(kAssets / "config" / "game_config.json",
                                 kAssets / "config" / "game_settings.json");
    engine::SceneManager::registerScene("Flight", buildFlight);
    engine::Scene& scene = engine::SceneManager::loadScene("Flight");
    scene.frame(0.02);
    takeOff(scene);
    int steps = 0;
    std::int64_t airborne = 0;
    for (auto _ : state) {
        if (++steps == 750) {
            state.PauseTiming();
            takeOff(scene);
            steps = 0;
            state.ResumeTiming();
        }
        scene.frame(0.02);
        airborne += glidepath::PlaneMovement::Instance().CurrentPlaneState() != glidepath::ePlaneState::PlaneStart;
    }
    // The share of measured steps the plane spent off the runway.
    state.counters["airborne"] = double(airborne) / double(state.iterations());
    engine::SceneManager::shutdown();
    engine::TweenManager::reset();
}
BENCHMARK(planeFixedStep)->Unit(benchmark::kMicrosecond);

} // namespace
