/*
 * Checks the camera manager on a rig built by hand inside the flight world: finding its parts,
 * saturation, bloom flashes and theme changes, the landing rise, reset and rumble, plus the
 * undercarriage camera that follows its anchor. Each test launches a scene, drives the plane or
 * the manager and advances whole frames. Most expected values come from one easing rule, in which
 * a frame closes a fixed share of the remaining gap, rate times step, so the gap shrinks
 * geometrically. The fixture's pointers refer to objects of the scene launched last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "PlaneWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/PostEffects.h"
#include "plane/AutoCam.h"
#include "plane/ChasisCamera.h"
#include "plane/PlaneTheme.h"
#include "world/Shake.h"

namespace glidepath::testing {
namespace {

using QuarrixSDKSlim::eGameState;

// One frame lasts 0.02 s, so a rate of 2 per second closes 0.04 of the gap in each frame.
constexpr float k_Step = static_cast<float>(PlaneWorld::k_Dt);

// Normal bloom and the bloom a theme change starts from.
constexpr float k_Threshold = 0.8f;
constexpr float k_Intensity = 0.35f;
constexpr float k_BlurSize = 1.0f;
constexpr int k_Iterations = 2;
// Each hard value differs from its normal one, so a value that was not set or not eased back shows
// up.
constexpr float k_IntensityHard = 2.5f;
constexpr float k_BlurSizeHard = 3.0f;
constexpr int k_IterationsHard = 4;
constexpr float k_LandingRise = 3.0f;

// The flight world with a full rig: the follow rig on the rig's root, a main camera with its
// post effects and rumble, and an undercarriage camera. The manager finds the rig's own parts
// by itself when it wakes; the undercarriage camera is given, as the rig prefab does.
class CameraManagerTest : public PlaneWorld {
  public:
    // The lambda needs the base world's "Camera Rig" object and m_Camera to exist already, as it
    // uses both without a check. It may be called again after the scene is shut down, and then
    // points every member at the new objects.
    void launchRig() {
        launch([this](engine::Scene& s) {
            engine::GameObject& rig = *s.find("Camera Rig");
            m_AutoCam = &rig.addComponent<AutoCam>();
            engine::GameObject& eye = s.createObject("Main Camera", &rig);
            // Two cameras hang under the rig, and only this one gets the main camera's tag.
            eye.setTag(engine::Camera::kMainCameraTag);
            eye.transform().setLocalPosition(k_EyeOffset);
            m_Eye = &eye.addComponent<engine::Camera>();
            m_Saturation = &eye.addComponent<engine::SaturationEffect>();
            m_Bloom = &eye.addComponent<engine::BloomEffect>();
            setBloom(k_Threshold, k_Intensity, k_BlurSize, k_Iterations);
            m_Shake = &eye.addComponent<Shake>();
            s.createObject("Camera UI", &eye).addComponent<engine::Camera>();

            // The manager keeps its own copy of the normal and the hard bloom. The normal one must
            // match what setBloom gave the effect, because easing ends at the manager's copy and
            // expectNormalBloom compares with the same constants.
            m_Camera->m_BloomIntensityHard = k_IntensityHard;
            m_Camera->m_BlurSizeHard = k_BlurSizeHard;
            m_Camera->m_BlurIterationHard = k_IterationsHard;
            m_Camera->m_Threshold = k_Threshold;
            m_Camera->m_BloomIntensity = k_Intensity;
            m_Camera->m_BlurSize = k_BlurSize;
            m_Camera->m_BlurIteration = k_Iterations;
            m_Camera->m_MaxLandingOffsetY = k_LandingRise;

            engine::GameObject& chassis = s.createObject("Chassis Camera");
            m_ChassisCamera = &chassis.addComponent<engine::Camera>();
            // Starts switched off, so finding it on later shows that the manager opened it.
            m_ChassisCamera->setEnabled(false);
            m_Camera->m_ChassisCam = *m_ChassisCamera;
        });
    }

    void setBloom(float i_Threshold, float i_Intensity, float i_BlurSize, int i_Iterations) {
        m_Bloom->threshold = i_Threshold;
        m_Bloom->intensity = i_Intensity;
        m_Bloom->blurSize = i_BlurSize;
        m_Bloom->blurIterations = i_Iterations;
    }
    // Compares exactly on purpose: easing alone only comes close, so this passes only once the
    // normal values have been put back as they are.
    void expectNormalBloom() const {
        EXPECT_EQ(m_Bloom->threshold, k_Threshold);
        EXPECT_EQ(m_Bloom->intensity, k_Intensity);
        EXPECT_EQ(m_Bloom->blurSize, k_BlurSize);
        EXPECT_EQ(m_Bloom->blurIterations, k_Iterations);
    }
    // Measured in the rig's space, so the rig's own flight does not count, only movement of the
    // eye within it.
    float eyeShift() const { return glm::length(m_Eye->transform().localPosition() - k_EyeOffset); }

    inline static const engine::Vec3 k_EyeOffset{0.0f, 4.0f, -13.0f};
    AutoCam* m_AutoCam = nullptr;
    engine::Camera* m_Eye = nullptr;
    engine::SaturationEffect* m_Saturation = nullptr;
    engine::BloomEffect* m_Bloom = nullptr;
    Shake* m_Shake = nullptr;
    engine::Camera* m_ChassisCamera = nullptr;
};

TEST_F(CameraManagerTest, WakingFindsTheRigsOwnParts) {
    launchRig();
    EXPECT_EQ(m_Camera->MainCamera(), m_Eye);
    ASSERT_TRUE(m_Camera->UICamera());
    EXPECT_EQ(m_Camera->UICamera()->gameObject().name(), "Camera UI");
    EXPECT_EQ(m_Camera->m_ColorCorrectionCurves.get(), m_Saturation);
    EXPECT_EQ(m_Camera->m_Bloom.get(), m_Bloom);
    EXPECT_EQ(m_Camera->m_Shaker.get(), m_Shake);
    EXPECT_EQ(m_Camera->m_AutoCam.get(), m_AutoCam);
    EXPECT_EQ(m_Camera->Handle(), m_Handle);
    EXPECT_EQ(m_Camera->AccelerationHandle(), &m_Handle->gameObject());
}

TEST_F(CameraManagerTest, SaturationGrowsWithSpeedUpToItsCap) {
    launchRig();
    struct Case {
        float speed;
        float saturation;
    };
    // The expected values rise by 0.8 over a speed of 60 and then stay there: 30 gives 0.4, while
    // 60 and 90 both give 0.8.
    for (Case c : {Case{0.0f, 0.0f}, Case{30.0f, 0.4f}, Case{60.0f, 0.8f}, Case{90.0f, 0.8f}}) {
        SCOPED_TRACE(c.speed);
        m_Camera->UpdateSaturation(c.speed, k_MaxSpeed);
        EXPECT_NEAR(m_Saturation->saturation, c.saturation, 1e-6f);
    }
    // Without a top speed the colour holds rather than turning into nonsense.
    m_Camera->UpdateSaturation(30.0f, 0.0f);
    // The last case left 0.8 behind, so finding it again shows that a top speed of zero changed
    // nothing.
    EXPECT_NEAR(m_Saturation->saturation, 0.8f, 1e-6f);
    // The plane passes its speed every physics step.
    flyAt(30.0f);
    EXPECT_NEAR(m_Camera->Saturation(), 0.4f, 1e-5f);
}

TEST_F(CameraManagerTest, APickupFlashFadesOnlyTheIntensityEveryStep) {
    launchRig();
    // Moved off its normal 0.8, so a flash that eased the threshold as well would be caught.
    m_Bloom->threshold = 0.5f;
    m_Camera->FlashBloom(3.0f);
    EXPECT_TRUE(m_Camera->IsFlashingBloom());
    EXPECT_EQ(m_Bloom->intensity, 3.0f);
    frame();
    // 3 + (0.35 - 3) x 0.04 = 2.894 after one frame.
    EXPECT_NEAR(m_Bloom->intensity, 3.0f + (k_Intensity - 3.0f) * 2.0f * k_Step, 1e-5f);
    EXPECT_EQ(m_Bloom->threshold, 0.5f);
    EXPECT_EQ(m_Bloom->blurIterations, k_Iterations);
    // The gap shrinks to 0.96 of itself each frame, so after 500 more almost nothing of the 2.65
    // is left.
    frame(500);
    EXPECT_NEAR(m_Bloom->intensity, k_Intensity, 1e-4f);
    // Arriving does not end the flash.
    EXPECT_TRUE(m_Camera->IsFlashingBloom());
}

TEST_F(CameraManagerTest, AThemeChangeCancelsAFlashAndTheBloomIsNormalExactlyThreeSecondsLater) {
    launchRig();
    m_Camera->FlashBloom(3.0f);
    frame();
    m_Camera->ChangedTheme();
    EXPECT_FALSE(m_Camera->IsFlashingBloom());
    EXPECT_TRUE(m_Camera->IsChangingTheme());
    EXPECT_EQ(m_Bloom->threshold, 0.0f);
    EXPECT_EQ(m_Bloom->intensity, k_IntensityHard);
    EXPECT_EQ(m_Bloom->blurSize, k_BlurSizeHard);
    EXPECT_EQ(m_Bloom->blurIterations, k_IterationsHard);

    // Every value eases back; the iterations drop by truncation: 4 + (2 - 4) x 0.04 = 3.92 -> 3.
    frame();
    // The threshold climbs from 0 to 0.032, the intensity falls from 2.5 to 2.414 and the blur
    // size from 3 to 2.92.
    EXPECT_NEAR(m_Bloom->threshold, k_Threshold * 2.0f * k_Step, 1e-6f);
    EXPECT_NEAR(m_Bloom->intensity, k_IntensityHard + (k_Intensity - k_IntensityHard) * 2.0f * k_Step, 1e-5f);
    EXPECT_NEAR(m_Bloom->blurSize, k_BlurSizeHard + (k_BlurSize - k_BlurSizeHard) * 2.0f * k_Step, 1e-5f);
    EXPECT_EQ(m_Bloom->blurIterations, 3);

    frame(148); // 2.98 s after the change: still easing, not there
    EXPECT_TRUE(m_Camera->IsChangingTheme());
    // About 0.002 is still missing after 149 frames, so the exact values one frame later come from
    // the end of the change, not from the easing.
    EXPECT_NE(m_Bloom->threshold, k_Threshold);
    frame(); // 3 s
    EXPECT_FALSE(m_Camera->IsChangingTheme());
    expectNormalBloom();
    // Further frames must not disturb the bloom, neither by easing on nor by taking up the
    // cancelled flash.
    frame(10);
    expectNormalBloom();
}

TEST_F(CameraManagerTest, TheLandingApproachRaisesTheCameraAndLeavingItBringsItDownAtTheSameRate) {
    launchRig();
    flyAt(60.0f);
    // Read from the configuration, so the expected curve follows a tuned transition rate.
    const float rate = m_Config.Camera.FlyToLandCamTransition * k_Step; // 2 per second
    m_Plane->OpenPlaneLandingGears();
    ASSERT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneLanding);
    float expected = 0.0f;
    for (int i = 0; i < 40; ++i) {
        frame();
        expected += (k_LandingRise - expected) * rate;
    }
    EXPECT_NEAR(m_AutoCam->OffsetY(), expected, 1e-4f);
    // The same rise in closed form: with a rate of 0.04, 3 x (1 - 0.96^40) is about 2.41. The loop
    // above checks the rule step by step, this line checks its sum.
    EXPECT_NEAR(m_AutoCam->OffsetY(), k_LandingRise * (1.0f - std::pow(1.0f - rate, 40.0f)), 1e-4f);

    m_Plane->ClosePlaneLandingGears();
    ASSERT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneFlying);
    // The way down starts from the height actually reached, not from the full rise: about 2.41 x
    // 0.96^40 = 0.47 is left after 40 frames.
    const float top = m_AutoCam->OffsetY();
    frame(40);
    EXPECT_NEAR(m_AutoCam->OffsetY(), top * std::pow(1.0f - rate, 40.0f), 1e-4f);
}

TEST_F(CameraManagerTest, AResetPutsTheRigBackDownWithTheChassisCameraOffAndTheCameraStill) {
    launchRig();
    // Taken before the flight, as this is the place the reset has to restore.
    const engine::Vec3 home = m_Camera->transform().position();
    flyAt(60.0f);
    m_Plane->OpenPlaneLandingGears();
    frame(30);
    m_Camera->OpenChassisCam();
    // Moves the eye by hand, as a rumble cut short would leave it.
    m_Eye->transform().setLocalPosition(k_EyeOffset + engine::Vec3(0.05f, 0.0f, 0.0f));
    // These checks make sure that there is something to undo; without them the reset could pass by
    // doing nothing.
    ASSERT_GT(glm::length(m_Camera->transform().position() - home), 1.0f);
    ASSERT_GT(m_AutoCam->OffsetY(), 0.5f);
    ASSERT_TRUE(m_ChassisCamera->enabled());

    loop().ResetGame();
    EXPECT_EQ(m_Camera->transform().position(), home);
    EXPECT_LT(engine::angleBetween(m_Camera->transform().rotation(), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f)),
              1e-3f);
    EXPECT_EQ(m_AutoCam->OffsetY(), 0.0f);
    EXPECT_FALSE(m_ChassisCamera->enabled());
    EXPECT_EQ(m_Eye->transform().localPosition(), k_EyeOffset);

    // The rig sets off from where the reset put it, toward the plane back at its start.
    frame();
    // One frame covers 3 x 0.02 = 0.06 of the height between home and the plane's start. A follow
    // rig that still remembered its position in flight would start from there and miss this value.
    EXPECT_NEAR(m_AutoCam->StepPosition().y, home.y + (k_PlaneStart.y - home.y) * 3.0f * k_Step, 1e-3f);
}

TEST_F(CameraManagerTest, TheRumbleRunsOnlyOnTheRollOutOfAPlayedLevelScaledByTheSpeed) {
    struct Case {
        const char* name;
        std::function<void(CameraManagerTest&)> setUp;
        bool shakes;
    };
    // Each case changes one condition: airborne, on the ground with speed but without the level
    // being started through flyAt, and landed out of a played flight.
    const std::vector<Case> cases = {
        {"in flight", [](CameraManagerTest& t) { t.flyAt(30.0f); }, false},
        {"landed before the level starts",
         [](CameraManagerTest& t) {
             t.m_Plane->PlaneSpeed(30.0f);
             t.m_Plane->PlaneLanded();
         },
         false},
        {"rolling out",
         [](CameraManagerTest& t) {
             t.flyAt(30.0f);
             t.m_Plane->OpenPlaneLandingGears();
             t.m_Plane->PlaneLanded();
         },
         true},
    };
    // Every case gets a fresh world, shut down at the end of the loop, so no speed, state or shake
    // timer carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launchRig();
        c.setUp(*this);
        float largest = 0.0f;
        for (int i = 0; i < 30; ++i) {
            frame();
            // Read after each frame, because the speed may change during the roll-out and the
            // allowed shift changes with it.
            float speed = m_Plane->CurrentPlaneSpeed();
            // Amplitude: the speed mapped from 0 .. MaxFlyingSpeed onto 0 .. 0.1.
            EXPECT_LE(eyeShift(), speed / k_MaxSpeed * m_Shake->m_Distance + 1e-5f);
            largest = std::max(largest, eyeShift());
        }
        if (c.shakes) {
            EXPECT_EQ(m_Plane->CurrentPlaneState(), ePlaneState::PlaneLanded);
            // The limit above would also pass for a camera that never moves, so the largest shift
            // must exceed half the amplitude at the starting speed of 30.
            EXPECT_GT(largest, 0.5f * 30.0f / k_MaxSpeed * m_Shake->m_Distance);
            // Thirty frames make 0.6 s, so the timer ran in every one of them.
            EXPECT_NEAR(m_Shake->Timer(), 30 * k_Step, 1e-4f);
        } else {
            // Exactly zero: outside the roll-out the eye must not move at all.
            EXPECT_EQ(largest, 0.0f);
        }
        engine::SceneManager::shutdown();
    }
}

TEST_F(CameraManagerTest, TheUndercarriageCameraEasesTowardTheChassisAnchorAfterEveryFrame) {
    engine::GameObject* anchor = nullptr;
    ChasisCamera* follower = nullptr;
    // Captures by reference and fills in anchor and follower, which are used right after launch
    // returns, so launch has to run it before returning.
    launch([&](engine::Scene& s) {
        engine::GameObject& plane = m_Plane->gameObject();
        anchor = &s.createObject("Chassis", &plane);
        anchor->transform().setLocalPosition({0.0f, -0.9f, 0.8f});
        PlaneTheme& theme = plane.addComponent<PlaneTheme>();
        // One model and one chassis, at the same index in both lists, so the anchor is the only
        // chassis the follower can be led to.
        theme.m_AllPlanes = {engine::Ref<engine::GameObject>(s.createObject("Model 0", &plane))};
        theme.m_PlaneChasses = {engine::Ref<engine::GameObject>(*anchor)};
        m_Plane->m_PlaneTheme = theme;
        follower = &s.createObject("Chassis Camera").addComponent<ChasisCamera>();
        follower->m_Speed = 5.0f;
        follower->m_OffsetTarget = {-1.0f, 0.5f, -3.0f};
    });
    engine::Transform& camera = follower->transform();
    // Starting from the origin makes the first step simply a share of the goal: 5 x 0.02 = 0.1 of
    // it.
    camera.setPosition(engine::Vec3(0.0f));
    frame();
    // Worked out after the frame, so the anchor is taken where that frame left it. The offset is
    // added along the world's axes, not turned with the anchor.
    engine::Vec3 goal = anchor->transform().position() + follower->m_OffsetTarget;
    EXPECT_NEAR(glm::length(camera.position() - goal * (5.0f * k_Step)), 0.0f, 1e-4f);
    // Each frame leaves 0.9 of the gap, so 200 more bring the camera to the goal within the
    // tolerance.
    frame(200);
    EXPECT_NEAR(glm::length(camera.position() - goal), 0.0f, 1e-3f);
}

} // namespace
} // namespace glidepath::testing
