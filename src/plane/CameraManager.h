#pragma once

#include "core/Singleton.h"
#include "core/eExecutionOrder.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class BloomEffect;
class Camera;
class GameObject;
class SaturationEffect;
} // namespace engine

namespace glidepath {

class AccelerationHandle;

// The camera rig around the main camera: it follows the plane, carries the throttle lever among
// its children, turns the plane's speed into colour and switches the undercarriage camera on
// over the runway. The bloom, the field of view and the landing height come with the full rig.
class CameraManager : public QuarrixSDKSlim::Singleton<CameraManager> {
  public:
    static constexpr QuarrixSDKSlim::ExecutionOrderAttribute k_ExecutionOrder{
        QuarrixSDKSlim::eExecutionOrder::CameraManager};
    // A standing plane is grey; full speed gives this saturation, a boost no more.
    static constexpr float k_MaxSaturation = 0.8f;

    // Scene references; the lever is found among the children when not given.
    engine::Ref<engine::Camera> m_MainCamera;
    engine::Ref<AccelerationHandle> m_AccelerationHandle;
    engine::Ref<engine::Camera> m_ChassisCam;
    // What the rig follows (the plane's root), and its easing rates per second.
    engine::Ref<engine::GameObject> m_Target;
    float m_MoveSpeed = 3.0f;
    float m_TurnSpeed = 1.0f;

    engine::Camera* MainCamera() const;
    AccelerationHandle* Handle() const;
    // The finger holds the throttle lever.
    bool DraggingHandle() const;
    void UpdateSaturation(float i_Speed, float i_MaxSpeed);
    float Saturation() const;
    // Touch-down rumble: marks the camera as shaking until the next reset.
    void Shake();
    bool IsShaking() const { return m_IsShaking; }
    void OpenChassisCam();
    void CloseChassisCam();
    // A pickup's bloom flash: the intensity jumps to i_Intensity and eases back.
    void FlashBloom(float i_Intensity);
    // The theme-change bloom: hard values at once, easing back, exactly normal 3 s later.
    void ChangedTheme();
    bool IsChangingTheme() const { return m_IsChangingTheme; }

    // Bloom values: normal, at the start of a theme change, and the easing rate back, per second.
    float m_Threshold = 0.8f;
    float m_BloomIntensity = 1.0f;
    float m_BlurSize = 1.0f;
    int m_BlurIteration = 2;
    float m_BloomIntensityHard = 3.0f;
    float m_BlurSizeHard = 3.0f;
    int m_BlurIterationHard = 4;
    float m_BloomEffectSpeed = 2.0f;

  protected:
    void OnAwakeEvent() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void fixedUpdate() override;

  private:
    void onGameReset();
    engine::SaturationEffect* saturationEffect() const;
    engine::BloomEffect* bloomEffect() const;
    void closeTheme();
    void easeBloom();

    engine::Vec3 m_InitialPosition{0.0f};
    engine::Vec3 m_InitialRotation{0.0f};
    bool m_IsShaking = false;
    bool m_FlashBloom = false;
    bool m_IsChangingTheme = false;
};

} // namespace glidepath
