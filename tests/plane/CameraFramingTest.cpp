/*
 * Runs the real game scene with its shipped configuration and levels, then projects points on the
 * plane and the lever through the main camera to check where they land in the window. The fixture
 * clears the engine's global state, loads the configuration, builds the scene and plays one second
 * before each test. Screen points are in pixels with y growing downward, and their z is the depth
 * from the camera.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/GameManager.h"
#include "core/config/LoadConfiguration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "plane/AccelerationHandle.h"
#include "plane/CameraManager.h"
#include "plane/PlaneMovement.h"
#include "scene/GameScene.h"

namespace glidepath {
namespace {

namespace fs = std::filesystem;
const fs::path k_Assets = GLIDEPATH_ASSETS_DIR;

// How the game's main camera frames the plane and the lever in the 540 x 960 window, at 60
// frames per second: on the start runway, and at full throttle in the air, where the rig trails
// the plane by a third of its speed and the view is at its widest.
class CameraFramingTest : public ::testing::Test {
  public:
    // The order counts: preferences are opened and the level set before the scene is loaded, and
    // the configuration is loaded before the scene that is built under it.
    void SetUp() override {
        engine::Time::reset();
        engine::TweenManager::reset();
        engine::Physics::resetSettings();
        engine::PlayerPrefs::openInMemory();
        // Past the first level, whose hints slow the plane down.
        engine::PlayerPrefs::setInt("HighScoreLevel", 2);
        LoadConfiguration(k_Assets / "config" / "game_config.json",
                          k_Assets / "config" / "game_settings.json");
        engine::SceneManager::registerScene("Game",
                                            [](engine::Scene& s) { buildGameScene(s, k_Assets / "levels"); });
        m_Scene = &engine::SceneManager::loadScene("Game");
        frame(60);
    }
    void TearDown() override {
        // The scene goes first, while the configuration its objects were built under is still
        // loaded.
        engine::SceneManager::shutdown();
        engine::TweenManager::reset();
        UnloadConfiguration();
        engine::Physics::resetSettings();
    }
    void frame(int i_Count) {
        for (int i = 0; i < i_Count; ++i)
            m_Scene->frame(1.0 / 60.0);
    }

    engine::Camera& camera() const { return *CameraManager::Instance().MainCamera(); }
    // Takes a point in the node's own space through the matrix it is drawn with, so the result
    // matches the picture on screen.
    engine::Vec3 onScreen(const engine::Transform& i_Node,
                          const engine::Vec3& i_Local = engine::Vec3(0.0f)) const {
        return camera().worldToScreenPoint(engine::Vec3(i_Node.drawnMatrix() * engine::Vec4(i_Local, 1.0f)));
    }
    // The plane's centre, and the share of the window's width its wings span (tips 3 m out).
    engine::Vec3 planeCentre() const { return onScreen(PlaneMovement::Instance().transform()); }
    // Projects two points 6 m apart along the plane's own x axis: 270 pixels between them in a
    // window 540 wide gives 0.5.
    float planeSpan() const {
        const engine::Transform& plane = PlaneMovement::Instance().transform();
        return (onScreen(plane, {3.0f, 0.0f, 0.0f}).x - onScreen(plane, {-3.0f, 0.0f, 0.0f}).x) /
               float(engine::Screen::width());
    }
    engine::Vec3 grip() const { return onScreen(CameraManager::Instance().Handle()->m_Handle->transform()); }
    float width() const { return float(engine::Screen::width()); }
    float height() const { return float(engine::Screen::height()); }

    engine::Scene* m_Scene = nullptr;
};

TEST_F(CameraFramingTest, OnTheRunwayThePlaneFillsTheLowerMiddleAndTheGripIsWhereTheScriptsPressIt) {
    // The grip's position below is in absolute pixels, which hold only for this window size.
    ASSERT_EQ(engine::Screen::width(), 540);
    ASSERT_EQ(engine::Screen::height(), 960);
    engine::Vec3 plane = planeCentre();
    EXPECT_NEAR(plane.x, 0.5f * width(), 2.0f);
    // Between 480 and 720 pixels down, the lower middle of the window.
    EXPECT_GT(plane.y, 0.5f * height());
    EXPECT_LT(plane.y, 0.75f * height());
    EXPECT_GT(planeSpan(), 0.4f);
    EXPECT_LT(planeSpan(), 0.9f);
    engine::Vec3 knob = grip();
    // Input scripts press at fixed pixels, so moving the camera or the lever beyond this tolerance
    // means changing the scripts too.
    EXPECT_NEAR(knob.x, 441.0f, 4.0f);
    EXPECT_NEAR(knob.y, 818.0f, 4.0f);
    EXPECT_LT(knob.z, plane.z);
}

TEST_F(CameraFramingTest, AtFullThrottleThePlaneStaysCentredAndTheLeverInTheLowerRight) {
    GameManager::Instance().StartGame();
    // Twelve seconds at 60 frames per second. The speed is set again before every frame, so
    // whatever a frame does to it cannot add up; the check below allows half a unit for the last
    // one.
    for (int i = 0; i < 60 * 12; ++i) {
        PlaneMovement::Instance().PlaneSpeed(60.0f);
        frame(1);
    }
    ASSERT_EQ(PlaneMovement::Instance().CurrentPlaneState(), ePlaneState::PlaneFlying);
    ASSERT_NEAR(PlaneMovement::Instance().CurrentPlaneSpeed(), 60.0f, 0.5f);
    EXPECT_GT(camera().fieldOfView, 70.0f);
    engine::Vec3 plane = planeCentre();
    EXPECT_NEAR(plane.x, 0.5f * width(), 2.0f);
    EXPECT_GT(plane.y, 0.4f * height());
    EXPECT_LT(plane.y, 0.6f * height());
    EXPECT_GT(planeSpan(), 0.15f);
    engine::Vec3 knob = grip();
    // To the right of pixel 351 and, below, lower than pixel 528, yet still inside the window.
    EXPECT_GT(knob.x, 0.65f * width());
    EXPECT_LT(knob.x, width());
    EXPECT_GT(knob.y, 0.55f * height());
    EXPECT_LT(knob.y, height());
    // A grip closer than the near plane would be clipped away, even with its x and y inside the
    // window.
    EXPECT_GT(knob.z, camera().nearClip);
}

} // namespace
} // namespace glidepath
