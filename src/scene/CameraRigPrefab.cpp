#include "scene/CameraRigPrefab.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostEffects.h"
#include "engine/render/Texture.h"
#include "plane/AccelerationHandle.h"
#include "plane/AutoCam.h"
#include "plane/CameraManager.h"
#include "plane/ChasisCamera.h"
#include "plane/DashboardScaling.h"
#include "plane/FOVController.h"
#include "plane/PlaneMovement.h"
#include "plane/SteeringWheel.h"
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

// The cockpit: a dashboard strip along the bottom of the view, a little further out than the
// lever so the lever stays in front, and the yoke rising from its middle. With banner ads the
// strip rises by the banner's height: 90 pixels of a 960-pixel window (the shortest screen), the
// same 90 pixels of a 1920-pixel one, and it shrinks a little on the short screen.
constexpr float k_DashboardDistance = 1.7f;
constexpr float k_DashboardY = -0.9f;
constexpr int k_DashboardMinYRes = 960;
constexpr int k_DashboardMaxYRes = 1920;
constexpr float k_DashboardRiseShortest = 0.184f;
constexpr float k_DashboardRiseTallest = 0.092f;
constexpr float k_DashboardScaleShortest = 0.9f;
constexpr float k_YokeScale = 0.7f;
constexpr float k_YokeLimitUpDown = 20.0f;
constexpr float k_YokeLimitSides = 35.0f;

std::shared_ptr<engine::Material> cockpitMaterial(engine::Vec4 i_Colour, float i_Glow = 0.35f) {
    std::shared_ptr<engine::Material> result = engine::Material::create(i_Colour);
    // Part of the screen, like the lever: no fog, and a glow of its own so it reads in any light.
    result->fog = false;
    result->emission = engine::Vec3(i_Colour) * i_Glow;
    return result;
}

engine::GameObject& cockpitShape(engine::Scene& i_Scene, const std::string& i_Name,
                                 engine::GameObject& i_Parent, std::shared_ptr<engine::Mesh> i_Mesh,
                                 std::shared_ptr<engine::Material> i_Material, engine::Vec3 i_Position,
                                 engine::Vec3 i_Euler = engine::Vec3(0.0f)) {
    engine::GameObject& object = i_Scene.createObject(i_Name, &i_Parent);
    object.transform().setLocalPosition(i_Position);
    object.transform().setLocalEulerAngles(i_Euler);
    object.addComponent<engine::MeshRenderer>(std::move(i_Mesh), std::move(i_Material));
    return object;
}

// The yoke: a column out of the dashboard, and on its pivot a bar with a grip at each end.
engine::GameObject& buildYoke(engine::Scene& i_Scene, engine::GameObject& i_Dashboard) {
    auto metal = cockpitMaterial({0.55f, 0.58f, 0.64f, 1.0f});
    auto dark = cockpitMaterial({0.12f, 0.13f, 0.16f, 1.0f});
    auto red = cockpitMaterial({0.9f, 0.22f, 0.18f, 1.0f}, 0.5f);
    cockpitShape(i_Scene, "Column", i_Dashboard, engine::Mesh::cylinder(0.012f, 0.1f, 10), metal,
                 {0.0f, 0.04f, 0.03f});
    engine::GameObject& pivot = i_Scene.createObject("Yoke", &i_Dashboard);
    pivot.transform().setLocalPosition({0.0f, 0.09f, 0.0f});
    pivot.transform().setLocalScale(engine::Vec3(k_YokeScale));
    cockpitShape(i_Scene, "Bar", pivot, engine::Mesh::box({0.25f, 0.026f, 0.03f}), dark, engine::Vec3(0.0f));
    // The hub faces the camera: the cylinder's axis is laid along the view.
    cockpitShape(i_Scene, "Hub", pivot, engine::Mesh::cylinder(0.03f, 0.035f, 12), metal, engine::Vec3(0.0f),
                 {90.0f, 0.0f, 0.0f});
    for (float side : {-1.0f, 1.0f}) {
        engine::GameObject& grip =
            cockpitShape(i_Scene, side < 0.0f ? "Grip Left" : "Grip Right", pivot,
                         engine::Mesh::capsule(0.02f, 0.1f, 10, 4), dark, {side * 0.125f, 0.035f, 0.0f});
        cockpitShape(i_Scene, "Button", grip, engine::Mesh::box({0.022f, 0.012f, 0.022f}), red,
                     {0.0f, 0.05f, 0.0f});
    }
    return pivot;
}

void buildDashboard(engine::Scene& i_Scene, engine::GameObject& i_Eye) {
    engine::GameObject& dashboard = i_Scene.createObject("Dashboard", &i_Eye);
    dashboard.transform().setLocalPosition({0.0f, k_DashboardY, k_DashboardDistance});
    // Thin slabs facing the camera: from below eye level a deep box would show its whole top.
    cockpitShape(i_Scene, "Panel", dashboard, engine::Mesh::box({1.4f, 0.22f, 0.03f}),
                 cockpitMaterial({0.16f, 0.18f, 0.24f, 1.0f}, 0.2f), {0.0f, -0.11f, 0.06f});
    cockpitShape(i_Scene, "Trim", dashboard, engine::Mesh::box({1.4f, 0.014f, 0.035f}),
                 cockpitMaterial({1.0f, 0.6f, 0.16f, 1.0f}, 0.5f), {0.0f, 0.0f, 0.06f});
    SteeringWheel& wheel = dashboard.addComponent<SteeringWheel>();
    wheel.m_SteeringPivot = buildYoke(i_Scene, dashboard);
    wheel.m_LimitUpDown = k_YokeLimitUpDown;
    wheel.m_LimitSides = k_YokeLimitSides;

    DashboardScaling& scaling = dashboard.addComponent<DashboardScaling>();
    scaling.m_MinYRes = k_DashboardMinYRes;
    scaling.m_MaxYRes = k_DashboardMaxYRes;
    scaling.m_ControlPanelMinY = k_DashboardY + k_DashboardRiseShortest;
    scaling.m_ControlPanelMaxY = k_DashboardY + k_DashboardRiseTallest;
    scaling.m_ControlPanelScaleMin = k_DashboardScaleShortest;
    scaling.m_ControlPanelScaleMax = 1.0f;
    // Its placement is a remap between the two heights: they must differ.
    if (!scaling.HasResolutionRange())
        throw std::logic_error("the dashboard needs two different screen heights to scale between");
}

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
    buildDashboard(i_Scene, i_Eye);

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
