#include "scene/CameraRigPrefab.h"

#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/PostEffects.h"
#include "engine/render/Texture.h"
#include "plane/AccelerationHandle.h"
#include "plane/AutoCam.h"
#include "plane/CameraManager.h"
#include "plane/ChasisCamera.h"
#include "plane/FOVController.h"
#include "plane/PlaneMovement.h"
#include "scene/FuelGaugePrefab.h"
#include "scene/ThrottlePrefab.h"
#include "world/Shake.h"

namespace glidepath {

namespace {

const engine::Vec4 k_SkyColour{0.45f, 0.72f, 0.93f, 1.0f};
constexpr float k_FarClip = 3000.0f;

// The normal glow keeps bright highlights soft; a theme change starts wide and strong, and
// eases back to normal.
constexpr float k_BloomThreshold = 0.8f;
constexpr float k_BloomIntensity = 0.35f;
constexpr float k_BlurSize = 1.0f;
constexpr int k_BlurIterations = 2;
constexpr float k_BloomIntensityHard = 2.5f;
constexpr float k_BlurSizeHard = 3.0f;
constexpr int k_BlurIterationHard = 4;

// The undercarriage camera: behind the left wheel and a little above it, looking ahead along the
// plane and down, so the picture shows the wheels over the runway; at landing speed its easing
// trails the anchor by a few more metres.
constexpr float k_ChassisFollowRate = 10.0f;
const engine::Vec3 k_ChassisOffset{-1.0f, 0.5f, -3.0f};
const engine::Vec3 k_ChassisAngles{14.0f, 8.0f, 0.0f};
constexpr float k_ChassisFieldOfView = 55.0f;

float maxFlyingSpeed() {
    const GameConfig* config = GameConfig::Instance();
    return config ? config->Player.MaxFlyingSpeed : PlayerVariablesEditor().MaxFlyingSpeed;
}

engine::Camera& buildMainCamera(engine::Scene& i_Scene, engine::GameObject& i_Rig, PlaneMovement& i_Plane,
                                CameraManager& o_Manager) {
    engine::GameObject& eye = i_Scene.createObject("Main Camera", &i_Rig);
    eye.setTag(engine::Camera::kMainCameraTag);
    eye.transform().setLocalPosition(k_MainCameraOffset);
    eye.transform().setLocalEulerAngles({k_MainCameraPitch, 0.0f, 0.0f});
    engine::Camera& camera = eye.addComponent<engine::Camera>();
    camera.backgroundColour = k_SkyColour;
    camera.farClip = k_FarClip;

    // Grey while the plane stands; speed brings the colour.
    engine::SaturationEffect& saturation = eye.addComponent<engine::SaturationEffect>();
    saturation.saturation = 0.0f;
    engine::BloomEffect& bloom = eye.addComponent<engine::BloomEffect>();
    bloom.threshold = k_BloomThreshold;
    bloom.intensity = k_BloomIntensity;
    bloom.blurSize = k_BlurSize;
    bloom.blurIterations = k_BlurIterations;

    FOVController& fov = eye.addComponent<FOVController>();
    fov.m_MainCamera = camera;
    fov.m_PlaneRigid = i_Plane.m_RigidPlane;
    fov.m_MaxSpeedSqr = maxFlyingSpeed() * maxFlyingSpeed();

    o_Manager.m_MainCamera = camera;
    o_Manager.m_ColorCorrectionCurves = saturation;
    o_Manager.m_Bloom = bloom;
    o_Manager.m_Shaker = eye.addComponent<Shake>();
    return camera;
}

// The lever and its hint anchor ride in front of the main camera, so they keep their place on
// screen; the UI camera looks the same way from the same point and draws only the UI layer.
void buildCameraChildren(engine::Scene& i_Scene, engine::GameObject& i_Eye, CameraManager& o_Manager) {
    o_Manager.m_AccelerationHandle = buildThrottleLever(i_Scene, i_Eye);
    engine::GameObject& anchor = i_Scene.createObject(CameraManager::k_HandlePosName, &i_Eye);
    anchor.transform().setLocalPosition(k_ThrottleLocalPosition);
    o_Manager.HandlePos = anchor;
    buildFuelGauge(i_Scene, i_Eye);

    engine::GameObject& ui = i_Scene.createObject(CameraManager::k_UICameraName, &i_Eye);
    engine::Camera& uiCamera = ui.addComponent<engine::Camera>();
    uiCamera.clearColour = false;
    uiCamera.order = 1;
    uiCamera.cullingMask = 1u << static_cast<unsigned>(engine::Physics::nameToLayer("UI"));
    o_Manager.m_UICamera = uiCamera;
}

void buildChassisCamera(engine::Scene& i_Scene, PlaneMovement& i_Plane, CameraManager& o_Manager) {
    engine::GameObject& object = i_Scene.createObject("Chassis Camera");
    engine::Vec3 anchor = i_Plane.transform().position();
    if (engine::Ref<engine::GameObject> chassis = i_Plane.PlaneChasses())
        anchor = chassis->transform().position();
    object.transform().setPositionAndRotation(anchor + k_ChassisOffset, engine::fromEuler(k_ChassisAngles));
    engine::Camera& camera = object.addComponent<engine::Camera>();
    camera.backgroundColour = k_SkyColour;
    camera.farClip = k_FarClip;
    camera.fieldOfView = k_ChassisFieldOfView;
    camera.targetTexture = engine::RenderTexture::create(k_ChassisTextureWidth, k_ChassisTextureHeight);
    camera.setEnabled(false);
    ChasisCamera& follower = object.addComponent<ChasisCamera>();
    follower.m_Speed = k_ChassisFollowRate;
    follower.m_OffsetTarget = k_ChassisOffset;
    o_Manager.m_ChassisCam = camera;
}

} // namespace

CameraManager& buildCameraRig(engine::Scene& i_Scene, PlaneMovement& i_Plane) {
    engine::GameObject& rig = i_Scene.createObject("Camera Rig");
    rig.transform().setPositionAndRotation(i_Plane.transform().position(), i_Plane.transform().rotation());
    AutoCam& follow = rig.addComponent<AutoCam>();
    follow.SetTarget(i_Plane.gameObject());
    CameraManager& manager = rig.addComponent<CameraManager>();
    manager.m_AutoCam = follow;
    manager.m_BloomIntensityHard = k_BloomIntensityHard;
    manager.m_BlurSizeHard = k_BlurSizeHard;
    manager.m_BlurIterationHard = k_BlurIterationHard;
    manager.m_Threshold = k_BloomThreshold;
    manager.m_BloomIntensity = k_BloomIntensity;
    manager.m_BlurSize = k_BlurSize;
    manager.m_BlurIteration = k_BlurIterations;
    manager.m_MaxLandingOffsetY = k_LandingCameraRise;

    engine::Camera& camera = buildMainCamera(i_Scene, rig, i_Plane, manager);
    buildCameraChildren(i_Scene, camera.gameObject(), manager);
    buildChassisCamera(i_Scene, i_Plane, manager);
    return manager;
}

} // namespace glidepath
