/*
 * Checks how a camera rig chases a target, first in a bare scene and then as the prefab functions
 * build it around a plane. The bare tests call launch to build and load a scene, frame to advance
 * it, and then compare numbers. Two poses matter: the one reached by the last step, read through
 * StepPosition and StepRotation, and the one on the transform, which may lie between two steps.
 * The expected numbers follow from a physics step of 0.02 s and the rig's default speeds. The
 * prefab test instead inspects how the built objects refer to one another after one frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "core/config/GameConfig.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/PostEffects.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenService.h"
#include "plane/AccelerationHandle.h"
#include "plane/AutoCam.h"
#include "plane/CameraManager.h"
#include "plane/ChasisCamera.h"
#include "plane/FOVController.h"
#include "plane/PlaneMovement.h"
#include "scene/CameraRigPrefab.h"
#include "scene/PlanePrefab.h"
#include "scene/RegisterExecutionOrder.h"
#include "world/Shake.h"

namespace glidepath {
namespace {

// Equal to the physics step, so a frame of this length runs one step and leaves no time over;
// tests that count frames count steps too.
constexpr double k_Step = 0.02;
const engine::Quat k_Level{1.0f, 0.0f, 0.0f, 0.0f};

// Turns its object about the world up axis at a steady rate, every physics step.
class Spinner : public engine::Behaviour {
  public:
    float m_DegreesPerSecond = 0.0f;

  protected:
    // The new turn is multiplied on the left, which keeps it about the world axis even for a
    // tilted object. At 45 degrees per second a step adds 0.9 degrees; the default of 0 keeps the
    // heading.
    void fixedUpdate() override {
        transform().setRotation(
            engine::angleAxis(m_DegreesPerSecond * engine::Time::deltaTime(), engine::kUp) *
            transform().rotation());
    }
};

// A bare scene: a "Player" target and the follow rig at the origin, both facing +z.
class CameraRigTest : public ::testing::Test {
  public:
    void SetUp() override {
        engine::Time::reset();
        engine::Physics::resetSettings();
        engine::ExecutionOrder::clear();
    }
    void TearDown() override {
        engine::SceneManager::shutdown();
        engine::ExecutionOrder::clear();
        engine::Time::reset();
    }

    // The builder is stored, so it copies the position and i_Extra instead of referring to the
    // arguments. i_Extra runs last and can find "Target" and "Camera Rig" by name. The rig is
    // given no target: it has to find the Player tag by itself.
    void launch(const engine::Vec3& i_TargetPosition, std::function<void(engine::Scene&)> i_Extra = nullptr) {
        engine::SceneManager::registerScene("Rig", [=, this](engine::Scene& s) {
            m_Target = &s.createObject("Target");
            m_Target->setTag("Player");
            m_Target->transform().setPosition(i_TargetPosition);
            m_Spinner = &m_Target->addComponent<Spinner>();
            m_Rig = &s.createObject("Camera Rig").addComponent<AutoCam>();
            if (i_Extra) i_Extra(s);
        });
        m_Scene = &engine::SceneManager::loadScene("Rig");
    }
    // i_Dt is the frame time, not the step time: at 0.01 s two frames make one step, while 0.03 s
    // makes one step and carries 0.01 s over.
    void frame(int i_Count = 1, double i_Dt = k_Step) {
        for (int i = 0; i < i_Count; ++i)
            m_Scene->frame(i_Dt);
    }
    engine::Vec3 shown() const { return m_Rig->transform().position(); }
    float yaw(const engine::Quat& i_Rotation) const {
        engine::Vec3 f = i_Rotation * engine::kForward;
        return std::atan2(f.x, f.z) * engine::kRad2Deg;
    }

    // These point into the scene of the latest launch and must not be used after shutdown, so the
    // looping tests launch again on each pass.
    engine::Scene* m_Scene = nullptr;
    engine::GameObject* m_Target = nullptr;
    Spinner* m_Spinner = nullptr;
    AutoCam* m_Rig = nullptr;
};

TEST_F(CameraRigTest, EveryPhysicsStepTheRigClosesSixPercentOfTheGapToTheRaisedTarget) {
    // A fresh scene per count keeps the starting gap at 100. One step reaches z = 6; ten steps
    // leave 0.94^10, about 0.539 of the gap, so z is about 46.1.
    for (int steps : {1, 10, 50}) {
        SCOPED_TRACE(steps);
        launch({0.0f, 0.0f, 100.0f});
        m_Rig->OffsetY(2.0f);
        frame(steps);
        // m_MoveSpeed 3 per second over 0.02 s steps.
        float kept = std::pow(0.94f, float(steps));
        EXPECT_NEAR(m_Rig->StepPosition().z, 100.0f * (1.0f - kept), 1e-3f);
        EXPECT_NEAR(m_Rig->StepPosition().y, 2.0f * (1.0f - kept), 1e-4f);
        EXPECT_LT(engine::angleBetween(m_Rig->StepRotation(), k_Level), 1e-3f);
        engine::SceneManager::shutdown();
    }
}

TEST_F(CameraRigTest, TheShownPoseIsTheBlendOfTheLastTwoStepsByTheFrameShareOfTheNext) {
    launch({0.0f, 0.0f, 100.0f});
    // The step takes the rig from 0 to 6 and leaves 0.01 s of the next 0.02 s, so the shown pose
    // is halfway, at 3.
    frame(1, 0.03); // one step, half of the next
    EXPECT_NEAR(m_Rig->StepPosition().z, 6.0f, 1e-4f);
    EXPECT_NEAR(shown().z, 3.0f, 1e-4f);
    // The carried time grows to 0.015 s, a share of 0.75, and 0.75 x 6 = 4.5.
    frame(1, 0.005); // no step: the shown pose still moves on
    EXPECT_NEAR(m_Rig->StepPosition().z, 6.0f, 1e-4f);
    EXPECT_NEAR(shown().z, 4.5f, 1e-4f);
}

// At 60 frames per second a 50 Hz rig that moved only on its steps would stand still one frame
// in six and jump the next; the shown rig and the drawn plane glide instead.
TEST_F(CameraRigTest, AtSixtyFramesASecondTheShownRigAndTheDrawnTargetMoveEvenly) {
    constexpr float k_Speed = 60.0f;
    engine::Rigidbody* body = nullptr;
    launch({0.0f, 0.0f, 0.0f}, [&body](engine::Scene& s) {
        engine::GameObject& target = *s.find("Target");
        target.addComponent<engine::BoxCollider>(engine::Vec3(1.0f));
        body = &target.addComponent<engine::Rigidbody>();
        body->setUseGravity(false);
        body->setInterpolate(true);
    });
    body->setVelocity({0.0f, 0.0f, k_Speed});
    // Three seconds are 150 steps. The lag builds up from 0 and its missing part shrinks to 0.94
    // of itself per step, so about 0.0001 is left and the loop below measures steady motion.
    frame(180, 1.0 / 60.0);
    float lastRig = shown().z;
    float lastGap = m_Target->transform().drawnPosition().z - lastRig;
    for (int i = 0; i < 60; ++i) {
        frame(1, 1.0 / 60.0);
        float rig = shown().z;
        float gap = m_Target->transform().drawnPosition().z - rig;
        // An even frame carries the rig 1 forward. Moving on steps alone it would advance by 1.2
        // or by 0, far outside the tolerance.
        EXPECT_NEAR(rig - lastRig, k_Speed / 60.0f, 0.02f) << "frame " << i;
        EXPECT_NEAR(gap, lastGap, 0.02f) << "frame " << i;
        lastRig = rig;
        lastGap = gap;
    }
    // Trailing by a third of the speed in metres: 0.06 of the gap per step is one step's travel.
    EXPECT_NEAR(lastGap, k_Speed / 3.0f, 0.5f);
}

TEST_F(CameraRigTest, ARigMovedByOtherCodeCarriesOnFromThereWithoutSlidingBack) {
    launch({0.0f, 0.0f, 100.0f});
    frame(20);
    // The rig had reached a z of about 71. Writing the transform has to replace the poses being
    // blended as well, or the next frame would draw the rig back toward that place.
    m_Rig->transform().setPosition({0.0f, 50.0f, 0.0f});
    frame();
    EXPECT_NEAR(glm::length(m_Rig->StepPosition() - engine::Vec3(0.0f, 47.0f, 6.0f)), 0.0f, 1e-3f);
    // The frame ends exactly on a step, so the share of the next one is 0 and the earlier pose of
    // the pair is shown: the place where the rig was put.
    EXPECT_NEAR(glm::length(shown() - engine::Vec3(0.0f, 50.0f, 0.0f)), 0.0f, 1e-3f);
}

TEST_F(CameraRigTest, TheHeadingIsFollowedOnlyWhileItTurnsSlowerThanTheSpinLimit) {
    struct Case {
        float degreesPerSecond;
        float turnAmount; // where it settles: 1 up to 0.75 x 90, 0 from 90 up
    };
    // The fade runs from 67.5 to 90 degrees per second, and 78.75 lies halfway: (90 - 78.75) / (90
    // - 67.5) = 0.5.
    for (Case c : {Case{45.0f, 1.0f}, Case{78.75f, 0.5f}, Case{120.0f, 0.0f}}) {
        SCOPED_TRACE(c.degreesPerSecond);
        launch({0.0f, 0.0f, 20.0f});
        m_Spinner->m_DegreesPerSecond = c.degreesPerSecond;
        frame(150);
        EXPECT_NEAR(m_Rig->CurrentTurnAmount(), c.turnAmount, 0.03f);
        if (c.turnAmount == 0.0f)
            EXPECT_LT(engine::angleBetween(m_Rig->StepRotation(), k_Level), 1e-3f);
        else
            EXPECT_GT(std::fabs(yaw(m_Rig->StepRotation())), 20.0f);
        engine::SceneManager::shutdown();
    }
}

TEST_F(CameraRigTest, TheTurnAmountGivesUpWithinATenthOfASecondAndComesBackOverASecond) {
    launch({0.0f, 0.0f, 20.0f});
    frame(150);
    ASSERT_GT(m_Rig->CurrentTurnAmount(), 0.95f);
    m_Spinner->m_DegreesPerSecond = 120.0f;
    frame(15);
    EXPECT_LT(m_Rig->CurrentTurnAmount(), 0.05f);
    m_Spinner->m_DegreesPerSecond = 0.0f;
    // The 0.3 s that took the amount from above 0.95 to below 0.05 brings back less than 0.2, so
    // loss and recovery are smoothed at different rates.
    frame(15);
    EXPECT_GT(m_Rig->CurrentTurnAmount(), 0.0f);
    EXPECT_LT(m_Rig->CurrentTurnAmount(), 0.2f);
    frame(85);
    EXPECT_GT(m_Rig->CurrentTurnAmount(), 0.8f);
}

TEST_F(CameraRigTest, TheRigUpFollowsTheTargetsRollSlowly) {
    launch({0.0f, 0.0f, 20.0f});
    m_Target->transform().setRotation(engine::fromEuler(0.0f, 0.0f, 90.0f));
    frame(50); // one second at 0.2 per second of the angle: 1 - 0.996^50 of 90 degrees
    engine::Vec3 up = m_Rig->RollUp();
    float angle = std::acos(glm::dot(glm::normalize(up), engine::kUp)) * engine::kRad2Deg;
    EXPECT_NEAR(angle, 90.0f * (1.0f - std::pow(1.0f - 0.2f * 0.02f, 50.0f)), 0.05f);
    // A straight mix of two directions is shorter than 1, so the up vector has to be kept at unit
    // length while it turns.
    EXPECT_NEAR(glm::length(up), 1.0f, 1e-4f);
}

TEST_F(CameraRigTest, WithoutATargetTheRigTakesTheActivePlayerAndRemembersItsBody) {
    engine::GameObject* second = nullptr;
    engine::Rigidbody* body = nullptr;
    launch({0.0f, 0.0f, 100.0f}, [&](engine::Scene& s) {
        body = &s.find("Target")->addComponent<engine::Rigidbody>();
        second = &s.createObject("Second");
        second->setTag("Player");
        second->transform().setPosition({0.0f, 100.0f, 0.0f});
    });
    frame();
    EXPECT_EQ(m_Rig->Target(), m_Target);
    EXPECT_EQ(m_Rig->TargetRigidbody(), body);
    m_Target->setActive(false);
    frame();
    EXPECT_EQ(m_Rig->Target(), second);
    // One step toward the second target's height of 100 gives 6; staying with the first would
    // leave y at 0.
    EXPECT_GT(m_Rig->StepPosition().y, 5.0f);
}

TEST_F(CameraRigTest, TheUpdateTimingChoosesWhenTheRigMoves) {
    struct Case {
        AutoCam::eUpdateType timing;
        float afterTwoShortFrames; // frames of 0.01 s
    };
    // Two frames of 0.01 s make one physics step, hence 6. LateUpdate moves in both frames by 3 %
    // of what is left, to 3 and then 5.91. ManualUpdate waits for a call and stays at 0.
    const std::vector<Case> cases = {{AutoCam::eUpdateType::FixedUpdate, 6.0f},
                                     {AutoCam::eUpdateType::LateUpdate, 100.0f * (1.0f - 0.97f * 0.97f)},
                                     {AutoCam::eUpdateType::ManualUpdate, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.timing));
        launch({0.0f, 0.0f, 100.0f}, [&c](engine::Scene& s) {
            s.find("Camera Rig")->getComponent<AutoCam>()->m_UpdateType = c.timing;
        });
        frame(2, 0.01);
        EXPECT_NEAR(m_Rig->StepPosition().z, c.afterTwoShortFrames, 1e-3f);
        // Called between frames, the update uses the last frame time of 0.01 s and closes 3 % of
        // the gap. The shown pose matches at once, without a blend.
        if (c.timing == AutoCam::eUpdateType::ManualUpdate) {
            m_Rig->ManualUpdate();
            EXPECT_NEAR(m_Rig->StepPosition().z, 3.0f, 1e-3f);
            EXPECT_NEAR(shown().z, 3.0f, 1e-3f);
        }
        engine::SceneManager::shutdown();
    }
}

TEST_F(CameraRigTest, TheFieldOfViewGrowsWithTheSquareOfThePlanesSpeed) {
    struct Case {
        float speed;
        float fieldOfView; // 60 degrees, widened by up to 20 % at 60 and further beyond
    };
    // The angle is 60 x (1 + 0.2 x v^2 / 3600): at 30 the share is 0.25 and gives 63, at 120 it is
    // 4 and gives 108, so it is not capped at 1.
    for (Case c : {Case{0.0f, 60.0f}, Case{30.0f, 63.0f}, Case{60.0f, 72.0f}, Case{120.0f, 108.0f}}) {
        SCOPED_TRACE(c.speed);
        engine::Rigidbody* body = nullptr;
        engine::Camera* camera = nullptr;
        FOVController* fov = nullptr;
        launch({0.0f, 0.0f, 0.0f}, [&](engine::Scene& s) {
            body = &s.find("Target")->addComponent<engine::Rigidbody>();
            body->setUseGravity(false);
            engine::GameObject& eye = s.createObject("Main Camera");
            eye.setTag(engine::Camera::kMainCameraTag);
            camera = &eye.addComponent<engine::Camera>();
            fov = &eye.addComponent<FOVController>();
            fov->m_PlaneRigid = *body;
            fov->m_MaxSpeedSqr = 60.0f * 60.0f;
        });
        // The direction (0, 0.6, 0.8) has length 1, so the test fails if only the forward part of
        // the speed is counted.
        body->setVelocity({0.0f, c.speed * 0.6f, c.speed * 0.8f});
        frame(2);
        EXPECT_NEAR(fov->BaseFov(), 60.0f, 1e-5f);
        EXPECT_NEAR(fov->StepFieldOfView(), c.fieldOfView, 1e-3f);
        EXPECT_NEAR(camera->fieldOfView, c.fieldOfView, 1e-3f);
        engine::SceneManager::shutdown();
    }
}

TEST_F(CameraRigTest, CameraBehavioursAndTheirSubclassesRunAtOneHundredAndTheManagerAfterThem) {
    class WideAutoCam : public AutoCam {};
    RegisterExecutionOrder();
    // WideAutoCam is local to this test and cannot be registered by name, so its 100 has to come
    // from its base class.
    WideAutoCam wide;
    EXPECT_EQ(engine::ExecutionOrder::of(typeid(AutoCam)), 100);
    EXPECT_EQ(engine::ExecutionOrder::of(wide), 100);
    EXPECT_EQ(engine::ExecutionOrder::of(typeid(FOVController)), 100);
    EXPECT_EQ(engine::ExecutionOrder::of(typeid(ChasisCamera)), 100);
    EXPECT_EQ(engine::ExecutionOrder::of(typeid(CameraManager)), 101);
}

// ---- The rig prefab ----

class CameraRigPrefabTest : public ::testing::Test {
  public:
    void SetUp() override {
        engine::Time::reset();
        engine::TweenManager::reset();
        engine::Physics::resetSettings();
        engine::PlayerPrefs::openInMemory();
        // Set before the scene is built, because the field of view controller's limit has to come
        // out as its square, 3600.
        m_Config.Player.MaxFlyingSpeed = 60.0f;
        engine::SceneManager::registerScene("Rig", [this](engine::Scene& s) {
            s.addService<engine::TweenService>();
            m_Plane = &buildPlane(s, engine::Vec3(0.0f));
            m_Manager = &buildCameraRig(s, *m_Plane);
        });
        engine::SceneManager::loadScene("Rig").frame(k_Step);
    }
    void TearDown() override {
        engine::SceneManager::shutdown();
        engine::TweenManager::reset();
        engine::Physics::resetSettings();
    }

    GameConfig m_Config;
    PlaneMovement* m_Plane = nullptr;
    CameraManager* m_Manager = nullptr;
};

TEST_F(CameraRigPrefabTest, TheRigFollowsThePlaneWithBothEffectsTheLeverAndAnIdleChassisCamera) {
    engine::GameObject& rig = m_Manager->gameObject();
    ASSERT_TRUE(m_Manager->m_AutoCam);
    EXPECT_EQ(&m_Manager->m_AutoCam->gameObject(), &rig);
    EXPECT_EQ(m_Manager->m_AutoCam->Target(), &m_Plane->gameObject());

    engine::Camera* main = m_Manager->MainCamera();
    ASSERT_TRUE(main);
    EXPECT_EQ(engine::Camera::main(rig.scene()), main);
    engine::GameObject& eye = main->gameObject();
    EXPECT_TRUE(eye.transform().isChildOf(rig.transform()));
    EXPECT_EQ(m_Manager->m_ColorCorrectionCurves.get(), eye.getComponent<engine::SaturationEffect>());
    EXPECT_EQ(m_Manager->m_ColorCorrectionCurves->saturation, 0.0f);
    ASSERT_TRUE(m_Manager->m_Bloom);
    EXPECT_EQ(&m_Manager->m_Bloom->gameObject(), &eye);
    EXPECT_EQ(m_Manager->m_Bloom->intensity, m_Manager->m_BloomIntensity);
    EXPECT_EQ(m_Manager->m_Shaker.get(), eye.getComponent<Shake>());
    FOVController* fov = eye.getComponent<FOVController>();
    ASSERT_TRUE(fov);
    EXPECT_EQ(fov->m_PlaneRigid.get(), m_Plane->m_RigidPlane.get());
    EXPECT_EQ(fov->m_MaxSpeedSqr, 3600.0f);
    EXPECT_GT(m_Manager->m_MaxLandingOffsetY, 0.0f);

    engine::Camera* ui = m_Manager->UICamera();
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->gameObject().name(), "Camera UI");
    // This camera draws after the main one without clearing the colour, so the interface lies over
    // the world picture instead of replacing it. Its mask holds the single bit of the UI layer.
    EXPECT_FALSE(ui->clearColour);
    EXPECT_GT(ui->order, main->order);
    EXPECT_EQ(ui->cullingMask, 1u << engine::Physics::nameToLayer("UI"));

    ASSERT_TRUE(m_Manager->Handle());
    EXPECT_TRUE(m_Manager->AccelerationHandle()->transform().isChildOf(eye.transform()));
    ASSERT_TRUE(m_Manager->HandlePos);
    EXPECT_EQ(m_Manager->HandlePos->name(), "HandlePos");
    EXPECT_NEAR(glm::length(m_Manager->HandlePos->transform().position() -
                            m_Manager->AccelerationHandle()->transform().position()),
                0.0f, 1e-4f);

    engine::Camera* chassis = m_Manager->m_ChassisCam.get();
    ASSERT_TRUE(chassis);
    // The camera stays disabled until it is opened, yet its texture exists from the start and is
    // the one the manager hands out.
    EXPECT_FALSE(chassis->enabled());
    ASSERT_TRUE(m_Manager->ChassisTexture());
    EXPECT_EQ(m_Manager->ChassisTexture(), chassis->targetTexture);
    EXPECT_EQ(m_Manager->ChassisTexture()->width(), k_ChassisTextureWidth);
    EXPECT_EQ(m_Manager->ChassisTexture()->height(), k_ChassisTextureHeight);
    EXPECT_TRUE(chassis->gameObject().getComponent<ChasisCamera>());
    m_Manager->OpenChassisCam();
    EXPECT_TRUE(chassis->enabled());
    m_Manager->CloseChassisCam();
    EXPECT_FALSE(chassis->enabled());
}

} // namespace
} // namespace glidepath
