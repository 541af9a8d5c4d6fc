/*
 * Plays the real scenes headless and checks what they leave behind: the run summary, the stored
 * preferences and the live components. GameSceneTest sets up the engine's global state, and its
 * run() starts at the loading scene and feeds in a timed list of key presses. PlanePrefabTest
 * builds on that fixture and steps a loaded game scene by one frame, so that its tests can look at
 * the plane directly. The engine state is static and shared, so it is reset before each test and
 * the scenes are shut down after it. The last test needs no scene and reads only the execution
 * order table.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/MAXMediation.h"
#include "analytics/AnalyticsManager.h"
#include "core/GameManager.h"
#include "core/LevelController.h"
#include "core/Loader.h"
#include "core/Managers.h"
#include "core/utils/PoolManager.h"
#include "engine/core/Application.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "plane/CameraManager.h"
#include "plane/InputManager.h"
#include "plane/PlaneMovement.h"
#include "plane/PlaneTheme.h"
#include "plane/PlaneWheels.h"
#include "plane/PlayerHealth.h"
#include "scene/GameScene.h"
#include "scene/PlanePrefab.h"
#include "scene/RegisterExecutionOrder.h"
#include "storage/StorageManager.h"

namespace {

namespace fs = std::filesystem;

const fs::path k_ShippedLevels = fs::path(GLIDEPATH_ASSETS_DIR) / "levels";

// Copies the whole store, so a test can compare it with an exact map: an unexpected key then fails
// just as a missing one does.
std::map<std::string, std::string> storedValues() {
    std::map<std::string, std::string> values;
    for (const engine::PrefEntry& e : engine::PlayerPrefs::store().entries())
        values[e.key] = e.text;
    return values;
}

// Runs the game headless the way the command line does: the loading scene first, then the game.
class GameSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clock, tweens and preferences are static and would carry over from the preceding test.
        // They are reset once per test and not in run(), which is why a second run() in the same
        // test finds what the first one stored.
        engine::Time::reset();
        engine::TweenManager::reset();
        engine::PlayerPrefs::openInMemory();
        // The ad network keeps its journal in the data directory.
        m_DataDir = fs::temp_directory_path() /
                    ("glidepath-scene-" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The folder is named after the test, so a run that was cut short may have left one
        // behind; removing a path that does not exist is no error.
        fs::remove_all(m_DataDir);
        engine::Application::setDataDir(m_DataDir);
        // The F-key shortcuts react only in development builds, and most tests here steer the game
        // with them.
        engine::Application::setDevelopmentBuild(true);
        engine::SceneManager::registerScene("Loading",
                                            [](engine::Scene& s) { glidepath::buildLoadingScene(s); });
        engine::SceneManager::registerScene(
            "Game", [](engine::Scene& s) { glidepath::buildGameScene(s, k_ShippedLevels); });
    }
    void TearDown() override {
        // The scenes go first, because the ad network's journal lives in the folder removed below.
        engine::SceneManager::shutdown();
        engine::Application::setDevelopmentBuild(false);
        // A run leaves logging switched off, as the first test asserts, so it is switched back on
        // for the tests that follow.
        engine::Log::setEnabled(true);
        fs::remove_all(m_DataDir);
    }

    // One run of `frames` frames at 60 per second, pressing each key at its time.
    nlohmann::json run(std::uint64_t frames, const std::vector<std::pair<double, std::string>>& keys = {}) {
        engine::RuntimeOptions options;
        // At 60 frames per second, 300 frames are 5 seconds of play. Loading alone takes more than
        // 2 seconds, so the tests press their first key at 4.0, when the game scene is up.
        options.frames = frames;
        engine::InputTimeline timeline;
        for (const auto& [t, key] : keys)
            timeline.add({t, engine::TimedInput::Type::Key, {0, 0}, key});
        options.input = timeline;
        engine::Runtime runtime(options, std::make_unique<engine::Platform>());
        // The hook adds the game's own fields, such as gameState and currentLevel, to the engine's
        // summary; the tests read them from the returned JSON.
        runtime.setSummaryHook([](nlohmann::json& summary) { glidepath::addGameSummary(summary); });
        // An ASSERT macro cannot be used here, since it returns without a value and this method
        // returns the summary.
        EXPECT_EQ(runtime.run("Loading"), 0);
        return runtime.summary();
    }

    fs::path m_DataDir;
};

TEST_F(GameSceneTest, AFreshRunStoresExactlyTheLaunchCountTheFlushMarkerAndTheAttempts) {
    nlohmann::json summary = run(300);
    // HighScoreLevel is not among the keys although the summary below reports 1: the starting
    // level is a default that is not written until a level is won.
    EXPECT_EQ(storedValues(),
              (std::map<std::string, std::string>{
                  {"CurrentLevelAttempts", "0"}, {"FlushDeviceConfig", "1"}, {"GameLaunchCount", "1"}}));
    EXPECT_EQ(summary["gameState"], "Idle");
    EXPECT_EQ(summary["currentLevel"], 1);
    EXPECT_EQ(summary["highScoreLevel"], 1);
    // Levels count from 1 but the shown index from 0, so level 1 is index 0.
    EXPECT_EQ(summary["shownLevelIndex"], 0);
    EXPECT_FALSE(engine::Log::enabled()) << "the registry switches diagnostics off";

    run(300);
    EXPECT_EQ(storedValues()["GameLaunchCount"], "2");
}

// Steps the loading scene by hand instead of calling run(), because the moment the loader becomes
// ready has to be caught between two frames.
TEST_F(GameSceneTest, TheGameSceneComesNoSoonerThanTheDelayAfterItIsReady) {
    engine::Scene* loading = &engine::SceneManager::loadScene("Loading");
    glidepath::Loader* loader = loading->findObjectOfType<glidepath::Loader>();
    ASSERT_NE(loader, nullptr);
    double readyAt = -1.0;
    int frames = 0;
    // The limit of 1000 frames, about 16.7 seconds, ends the loop if the switch never comes; the
    // assertion after it then fails instead of the test hanging.
    while (engine::SceneManager::activeSceneName() == "Loading" && frames < 1000) {
        // Once advance() reports a switch, the loading pointer belongs to the scene just left, so
        // the loop ends before using it or the loader again.
        bool switched = engine::SceneManager::advance();
        if (switched) break;
        loading->frame(1.0 / 60.0);
        // Taken only once, at the first frame that finds the loader ready; -1 stands for not ready
        // yet.
        if (readyAt < 0 && loader->IsInitStop()) readyAt = engine::Time::timeAsDouble();
        // The bar creeps up in steps of 0.01 and holds near 0.9 until the switch fills it.
        if (loader->IsSwitchAllowed()) {
            EXPECT_EQ(loader->Slider, 1.0f);
        } else {
            EXPECT_LT(loader->Slider, 0.92f);
        }
        ++frames;
    }
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "Game");
    ASSERT_GE(readyAt, 0.0);
    // The small tolerance below 2 seconds absorbs rounding in the summed frame times. The upper
    // bound allows three frames, 0.05 seconds, for the switch to take effect.
    EXPECT_GE(engine::Time::timeAsDouble() - readyAt, 2.0 - 1e-6);
    EXPECT_LE(engine::Time::timeAsDouble() - readyAt, 2.0 + 3.0 / 60.0);
}

TEST_F(GameSceneTest, F1TwiceCompletesTwoLevels) {
    // The first press wins level 1 and the second, 2 seconds later, wins level 2, so the current
    // level is 3. The run goes on to 10 seconds without a further key, and the won level stays on
    // show.
    nlohmann::json summary = run(600, {{4.0, "F1"}, {6.0, "F1"}});
    EXPECT_EQ(summary["currentLevel"], 3);
    EXPECT_EQ(summary["shownLevelIndex"], 1); // still showing the completed second level
    EXPECT_EQ(summary["gameState"], "Finished");
    std::map<std::string, std::string> stored = storedValues();
    EXPECT_EQ(stored["HighScoreLevel"], "3");
    EXPECT_EQ(stored["TotalGameWins"], "2");

    run(300); // the next run resumes at the highest level
    // The run above pressed no key, so the level must still be 3: launching the game alone does
    // not move it on.
    EXPECT_EQ(run(300)["currentLevel"], 3);
}

TEST_F(GameSceneTest, F3FailsTheLevelForGoodAndKeepsIt) {
    nlohmann::json summary = run(400, {{4.0, "F3"}});
    EXPECT_EQ(summary["gameState"], "GameOver");
    EXPECT_EQ(summary["currentLevel"], 1);
    std::map<std::string, std::string> stored = storedValues();
    EXPECT_EQ(stored["TotalAttempts"], "1");
    EXPECT_EQ(stored["CurrentLevelAttempts"], "1");
    // Uses count() because operator[] would insert an empty entry for the missing key.
    EXPECT_EQ(stored.count("HighScoreLevel"), 0u);
}

TEST_F(GameSceneTest, LevelShortcutsMoveThroughTheLevelCycle) {
    std::vector<std::pair<double, std::string>> keys;
    for (int i = 0; i < 10; ++i)
        keys.emplace_back(4.0 + 0.4 * i, "F5");
    nlohmann::json summary = run(600, keys);
    EXPECT_EQ(summary["currentLevel"], 11);
    EXPECT_EQ(summary["shownLevelIndex"], 0); // with ten levels, eleven shows the first again

    // This run resumes at level 11, and two steps back give level 9, index 8. The high score keeps
    // 11, since going back does not lower it.
    summary = run(600, {{4.0, "F4"}, {4.5, "F4"}});
    EXPECT_EQ(summary["currentLevel"], 9);
    EXPECT_EQ(summary["shownLevelIndex"], 8);
    EXPECT_EQ(summary["highScoreLevel"], 11);
}

TEST_F(GameSceneTest, TheAdsManagerIsTheRegistrysAdsEntryOverTheMediationAdapter) {
    engine::Scene& game = engine::SceneManager::loadScene("Game");
    auto* ads = game.findObjectOfType<glidepath::AdsManager>();
    ASSERT_NE(ads, nullptr);
    // The registry hands out the interface, so the component is cast to that base before the two
    // addresses are compared.
    EXPECT_EQ(glidepath::Managers::Instance().AdsManager(), static_cast<QuarrixSDKSlim::IAdsManager*>(ads));
    EXPECT_EQ(ads->RemoteConfigTimeoutSeconds, 3);
    EXPECT_NE(dynamic_cast<QuarrixSDKSlim::MAXMediation*>(ads->IMediationNetwork.get()), nullptr);
    EXPECT_TRUE(ads->AdsInterstitialPreview);
    EXPECT_FALSE(glidepath::AnalyticsManager::Instance().IsCurrentLevelZeroBased);
}

TEST_F(GameSceneTest, ReleaseBuildsIgnoreTheShortcuts) {
    // Undoes the development flag set in SetUp before the run starts. The same F1 press that wins
    // a level elsewhere must then leave the game idle on level 1.
    engine::Application::setDevelopmentBuild(false);
    nlohmann::json summary = run(400, {{4.0, "F1"}});
    EXPECT_EQ(summary["gameState"], "Idle");
    EXPECT_EQ(summary["currentLevel"], 1);
}

} // namespace

namespace {

// The plane as the game scene builds it, standing on the start runway before the level starts.
class PlanePrefabTest : public GameSceneTest {
  protected:
    void SetUp() override {
        // Must come first: it registers the scene builders that loadScene needs on the next line.
        GameSceneTest::SetUp();
        engine::Scene& scene = engine::SceneManager::loadScene("Game");
        scene.frame(0.02);
        m_Plane = &glidepath::PlaneMovement::Instance();
    }
    // Not owned: it points at the instance living in the loaded scene and is valid until TearDown
    // shuts the scenes down.
    glidepath::PlaneMovement* m_Plane = nullptr;
};

TEST_F(PlanePrefabTest, ThePlaneRestsOnItsBoxWithThreeModelsSplitIntoParts) {
    engine::GameObject& plane = m_Plane->gameObject();
    EXPECT_EQ(plane.tag(), "Player");
    ASSERT_TRUE(m_Plane->m_PlayerCollider);
    ASSERT_TRUE(m_Plane->m_RigidPlane);
    ASSERT_TRUE(m_Plane->m_PlaneTheme);
    ASSERT_TRUE(m_Plane->m_PlaneWheels);
    EXPECT_EQ(m_Plane->m_PlaneTheme->m_AllPlanes.size(), 3u);
    EXPECT_EQ(m_Plane->m_BoostParticle.size(), 2u);
    EXPECT_TRUE(m_Plane->m_LineRenderer);
    EXPECT_TRUE(m_Plane->m_LandingText);

    // The box reaches below every part and wheel, so on a runway only the box touches.
    engine::BoxCollider& box = *m_Plane->m_PlayerCollider;
    // The lower face in the plane's own space: with a centre at 0.5 and a height of 2, it lies at
    // 0.5 - 1 = -0.5.
    float boxBottom = box.center().y - box.size().y * 0.5f;
    int parts = 0;
    for (engine::Collider* collider : plane.getComponentsInChildren<engine::Collider>(true)) {
        engine::GameObject& owner = collider->gameObject();
        // The plane's own box is the one the others are measured against, so it is left out.
        if (&owner == &plane) continue;
        if (owner.compareTag("Parts")) ++parts;
        EXPECT_TRUE(owner.compareTag("Parts") || owner.compareTag("Wheel")) << owner.name();
        float half = 0.0f;
        if (auto* partBox = dynamic_cast<engine::BoxCollider*>(collider)) half = partBox->size().y * 0.5f;
        if (auto* wheel = dynamic_cast<engine::SphereCollider*>(collider)) half = wheel->radius();
        // Brought into the plane's space, because boxBottom is measured there; a world position
        // would also contain the height at which the plane stands.
        engine::Vec3 local = plane.transform().inverseTransformPoint(owner.transform().position());
        EXPECT_GT(local.y - half, boxBottom) << owner.name();
    }
    EXPECT_GE(parts, 10);
    EXPECT_EQ(plane.getComponentsInChildren<engine::TrailRenderer>(true).size(), 2u);
    EXPECT_TRUE(plane.getComponent<glidepath::PlayerHealth>());
    // Standing still on the runway: gravity holds it on its box.
    EXPECT_NEAR(plane.transform().position().y, glidepath::k_PlaneStandHeight, 0.05f);
    EXPECT_EQ(m_Plane->CurrentPlaneState(), glidepath::ePlaneState::PlaneStart);
}

TEST_F(PlanePrefabTest, TheCameraRigCarriesTheLeverAndTheHeightRayLooksPastThePlane) {
    glidepath::CameraManager& camera = glidepath::CameraManager::Instance();
    EXPECT_TRUE(camera.Handle());
    EXPECT_TRUE(camera.MainCamera());
    EXPECT_FALSE(camera.DraggingHandle());
    // The layer number is a bit position in the mask. The plane's bit must be clear, or the ray
    // that measures height could hit the plane itself instead of the ground.
    EXPECT_EQ(m_Plane->m_DetectLayer & (1u << glidepath::k_PlaneLayer), 0u);
    EXPECT_EQ(m_Plane->gameObject().layer(), glidepath::k_PlaneLayer);
}

} // namespace

namespace {

// What counts is how the numbers compare, not the order of the lines: storage, analytics, pool,
// ads, input, game manager, level controller, plane, camera, from -300 up to 101.
TEST(RegisterExecutionOrderTest, ManagersGetTheirPriorities) {
    glidepath::RegisterExecutionOrder();
    EXPECT_EQ(engine::ExecutionOrder::of(typeid(glidepath::StorageManager)), -300);
    EXPECT_EQ(engine::ExecutionOrder::of(typeid(glidepath::AnalyticsManager)), -200);
    EXPECT_EQ(engine::ExecutionOrder::of(typeid(glidepath::AdsManager)), -80);
    EXPECT_EQ(engine::ExecutionOrder::of(typeid(glidepath::PoolManager)), -85);
    EXPECT_EQ(engine::ExecutionOrder::of(typeid(glidepath::GameManager)), -70);
    EXPECT_EQ(engine::ExecutionOrder::of(typeid(glidepath::LevelController)), -65);
    EXPECT_EQ(engine::ExecutionOrder::of(typeid(QuarrixSDKSlim::InputManager)), -75);
    EXPECT_EQ(engine::ExecutionOrder::of(typeid(glidepath::CameraManager)), 101);
    EXPECT_EQ(engine::ExecutionOrder::of(typeid(glidepath::PlaneMovement)), 0);
}

} // namespace
