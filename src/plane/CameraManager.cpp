#include "plane/CameraManager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/PostEffects.h"
#include "plane/AccelerationHandle.h"
#include "plane/AutoCam.h"
#include "plane/PlaneMovement.h"
#include "world/Shake.h"

namespace glidepath {

namespace {

float flyToLandCamTransition() {
    static const CameraVariablesEditor s_Defaults;
    const GameConfig* config = GameConfig::Instance();
    return (config ? config->Camera : s_Defaults).FlyToLandCamTransition;
}

engine::Camera* findMainCamera(const engine::GameObject& i_Rig) {
    engine::Camera* first = nullptr;
    for (engine::Camera* camera : i_Rig.getComponentsInChildren<engine::Camera>(true)) {
        if (camera->gameObject().tag() == engine::Camera::kMainCameraTag) return camera;
        if (!first && !camera->targetTexture && camera->gameObject().name() != CameraManager::k_UICameraName)
            first = camera;
    }
    return first;
}

} // namespace

void CameraManager::OnAwakeEvent() {
    engine::GameObject& rig = gameObject();
    if (!m_MainCamera) m_MainCamera = findMainCamera(rig);
    if (!m_UICamera)
        if (engine::Transform* ui = transform().findDeep(k_UICameraName))
            m_UICamera = ui->gameObject().getComponent<engine::Camera>();
    if (!m_AccelerationHandle)
        m_AccelerationHandle = rig.getComponentInChildren<glidepath::AccelerationHandle>(true);
    if (!HandlePos)
        if (engine::Transform* anchor = transform().findDeep(k_HandlePosName))
            HandlePos = anchor->gameObject();
    if (!m_AutoCam) m_AutoCam = rig.getComponent<glidepath::AutoCam>();
    if (engine::Camera* camera = m_MainCamera.get()) {
        engine::GameObject& eye = camera->gameObject();
        if (!m_ColorCorrectionCurves) m_ColorCorrectionCurves = eye.getComponent<engine::SaturationEffect>();
        if (!m_Bloom) m_Bloom = eye.getComponent<engine::BloomEffect>();
        if (!m_Shaker) m_Shaker = eye.getComponent<glidepath::Shake>();
    }
}

void CameraManager::onEnable() {
    GameManager::OnGameReset.subscribe(this, &CameraManager::onGameReset);
}

void CameraManager::onDisable() {
    Singleton<CameraManager>::onDisable();
    GameManager::OnGameReset.unsubscribe(this, &CameraManager::onGameReset);
}

void CameraManager::start() {
    m_InitialPosition = transform().position();
    m_InitialRotation = transform().eulerAngles();
}

// The closeTheme call survives a reset, so a theme change always ends with normal bloom.
void CameraManager::onGameReset() {
    stopAllCoroutines();
    transform().setPositionAndRotation(m_InitialPosition, engine::fromEuler(m_InitialRotation));
    if (glidepath::AutoCam* rig = m_AutoCam.get()) rig->OffsetY(0.0f);
    // The rumble may have left the camera a little off its place.
    if (glidepath::Shake* shaker = m_Shaker.get()) shaker->finishShaking();
    CloseChassisCam();
}

void CameraManager::fixedUpdate() {
    float dt = engine::Time::deltaTime();
    if (m_IsChangingTheme || m_FlashBloom) easeBloom(m_BloomEffectSpeed * dt);

    if (glidepath::AutoCam* rig = m_AutoCam.get()) {
        bool landing = !PlaneMovement::IsInstanceNull() &&
                       PlaneMovement::Instance().CurrentPlaneState() == ePlaneState::PlaneLanding;
        rig->OffsetY(engine::lerp(rig->OffsetY(), landing ? m_MaxLandingOffsetY : 0.0f,
                                  flyToLandCamTransition() * dt));
    }
}

// A theme change eases every bloom value back; a pickup flash only the intensity.
void CameraManager::easeBloom(float i_Factor) {
    engine::BloomEffect* bloom = m_Bloom.get();
    if (!bloom) return;
    bloom->intensity = engine::lerp(bloom->intensity, m_BloomIntensity, i_Factor);
    if (!m_IsChangingTheme) return;
    bloom->blurIterations =
        static_cast<int>(engine::lerp(float(bloom->blurIterations), float(m_BlurIteration), i_Factor));
    bloom->blurSize = engine::lerp(bloom->blurSize, m_BlurSize, i_Factor);
    bloom->threshold = engine::lerp(bloom->threshold, m_Threshold, i_Factor);
}

void CameraManager::FlashBloom(float i_Intensity) {
    m_FlashBloom = true;
    if (engine::BloomEffect* bloom = m_Bloom.get()) bloom->intensity = i_Intensity;
}

void CameraManager::ChangedTheme() {
    m_FlashBloom = false;
    if (engine::BloomEffect* bloom = m_Bloom.get()) {
        bloom->threshold = 0.0f;
        bloom->blurSize = m_BlurSizeHard;
        bloom->blurIterations = m_BlurIterationHard;
        bloom->intensity = m_BloomIntensityHard;
    }
    m_IsChangingTheme = true;
    invoke(k_CloseThemeInvoke, k_ThemeChangeDuration, [this] { closeTheme(); });
}

void CameraManager::closeTheme() {
    m_IsChangingTheme = false;
    if (engine::BloomEffect* bloom = m_Bloom.get()) {
        bloom->threshold = m_Threshold;
        bloom->intensity = m_BloomIntensity;
        bloom->blurSize = m_BlurSize;
        bloom->blurIterations = m_BlurIteration;
    }
}

engine::Camera* CameraManager::MainCamera() const {
    return m_MainCamera.get();
}

engine::Camera* CameraManager::UICamera() const {
    return m_UICamera.get();
}

glidepath::AccelerationHandle* CameraManager::Handle() const {
    return m_AccelerationHandle.get();
}

engine::GameObject* CameraManager::AccelerationHandle() const {
    return m_AccelerationHandle ? &m_AccelerationHandle->gameObject() : nullptr;
}

std::shared_ptr<engine::RenderTexture> CameraManager::ChassisTexture() const {
    return m_ChassisCam ? m_ChassisCam->targetTexture : nullptr;
}

bool CameraManager::DraggingHandle() const {
    return m_AccelerationHandle && m_AccelerationHandle->DraggingHandle();
}

void CameraManager::UpdateSaturation(float i_Speed, float i_MaxSpeed) {
    engine::SaturationEffect* effect = m_ColorCorrectionCurves.get();
    // Without a top speed the colour has nothing to scale by and holds.
    if (!effect || i_MaxSpeed <= 0.0f) return;
    effect->saturation =
        std::min(engine::remap(i_Speed, 0.0f, i_MaxSpeed, 0.0f, k_MaxSaturation), k_MaxSaturation);
}

float CameraManager::Saturation() const {
    engine::SaturationEffect* effect = m_ColorCorrectionCurves.get();
    return effect ? effect->saturation : 1.0f;
}

void CameraManager::Shake() {
    if (glidepath::Shake* shaker = m_Shaker.get()) shaker->Begin();
}

void CameraManager::OpenChassisCam() {
    if (m_ChassisCam) m_ChassisCam->setEnabled(true);
}

void CameraManager::CloseChassisCam() {
    if (m_ChassisCam) m_ChassisCam->setEnabled(false);
}

} // namespace glidepath
