#pragma once

#include <cstdint>
#include <memory>

#include "core/Singleton.h"
#include "core/eExecutionOrder.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {
class BloomEffect;
class Camera;
class GameObject;
class SaturationEffect;
} // namespace engine

namespace glidepath {

class AccelerationHandle;
class AutoCam;
class Shake;

// The camera rig's manager, on the rig's root next to the follow rig (AutoCam). It turns the
// flight into feedback: the picture gains colour with speed, bloom flashes on pickups and theme
// changes, the camera rises on the landing approach, rumbles on the roll-out, and the
// undercarriage camera runs while the plane is over the runway. It also carries the throttle
// lever among its children, which is why the plane asks it whether the lever is being dragged.
//
// Every physics step, after the plane and the other camera behaviours, it eases the bloom back
// and the rig's height offset toward the landing offset or 0. Scene references left empty are
// found among the rig's children when it wakes: the main camera and its two post effects and
// rumble, "Camera UI", the lever, "HandlePos", and the follow rig on the root.
class CameraManager : public QuarrixSDKSlim::Singleton<CameraManager> {
  public:
    static constexpr QuarrixSDKSlim::ExecutionOrderAttribute k_ExecutionOrder{
        QuarrixSDKSlim::eExecutionOrder::CameraManager};
    // A standing plane is grey; full speed gives this saturation, a boost no more.
    static constexpr float k_MaxSaturation = 0.8f;
    // The bloom of a theme change eases back this long, then snaps to normal.
    static constexpr double k_ThemeChangeDuration = 3.0;
    inline static const char* const k_CloseThemeInvoke = "closeTheme";
    inline static const char* const k_UICameraName = "Camera UI";
    inline static const char* const k_HandlePosName = "HandlePos";

    // Scene references.
    engine::Ref<engine::Camera> m_MainCamera;
    engine::Ref<engine::Camera> m_UICamera;
    engine::Ref<engine::SaturationEffect> m_ColorCorrectionCurves;
    engine::Ref<glidepath::Shake> m_Shaker;
    engine::Ref<glidepath::AccelerationHandle> m_AccelerationHandle;
    // Where the HUD's lever hint points.
    engine::Ref<engine::GameObject> HandlePos;
    engine::Ref<engine::BloomEffect> m_Bloom;
    engine::Ref<glidepath::AutoCam> m_AutoCam;
    engine::Ref<engine::Camera> m_ChassisCam;

    // Bloom: the easing rate back to normal, the values a theme change starts from, the normal ones.
    float m_BloomEffectSpeed = 2.0f;
    float m_BloomIntensityHard = 0.0f;
    float m_BlurSizeHard = 0.0f;
    std::int32_t m_BlurIterationHard = 0;
    float m_Threshold = 0.0f;
    float m_BloomIntensity = 0.0f;
    float m_BlurSize = 0.0f;
    std::int32_t m_BlurIteration = 0;
    // Height the camera rises by during the landing approach.
    float m_MaxLandingOffsetY = 0.0f;

    engine::Camera* MainCamera() const;
    engine::Camera* UICamera() const;
    glidepath::AccelerationHandle* Handle() const;
    // The lever's node.
    engine::GameObject* AccelerationHandle() const;
    // What the undercarriage camera draws into, for the HUD's chassis view (null without one).
    std::shared_ptr<engine::RenderTexture> ChassisTexture() const;

    // The finger holds the throttle lever.
    bool DraggingHandle() const;
    // The plane's speed as colour: grey at a standstill, k_MaxSaturation at full speed.
    void UpdateSaturation(float i_Speed, float i_MaxSpeed);
    float Saturation() const;
    // A pickup: bloom at i_Intensity at once, fading back every physics step.
    void FlashBloom(float i_Intensity);
    // The level's theme switched: a hard bloom that eases back and is normal 3 s later.
    void ChangedTheme();
    // Touch-down rumble.
    void Shake();
    void OpenChassisCam();
    void CloseChassisCam();

    bool IsFlashingBloom() const { return m_FlashBloom; }
    bool IsChangingTheme() const { return m_IsChangingTheme; }

  protected:
    void OnAwakeEvent() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void fixedUpdate() override;

  private:
    void onGameReset();
    void closeTheme();
    void easeBloom(float i_Factor);

    engine::Vec3 m_InitialPosition{0.0f};
    engine::Vec3 m_InitialRotation{0.0f};
    bool m_FlashBloom = false;
    bool m_IsChangingTheme = false;
};

} // namespace glidepath
