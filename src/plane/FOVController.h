#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Rigidbody;
} // namespace engine

namespace glidepath {

// Widens the main camera's view with the square of the plane's speed: at the reference speed
// (m_MaxSpeedSqr, squared) the field of view is MaxFieldOfViewFactor times the authored one, and
// faster widens it further. The view is worked out every physics step and shown blended between
// the last two steps, like the rig's pose, so a 60 fps picture zooms without steps.
class FOVController : public engine::Behaviour {
  public:
    float MaxFieldOfViewFactor = 1.2f;
    engine::Ref<engine::Camera> m_MainCamera;
    engine::Ref<engine::Rigidbody> m_PlaneRigid;
    // The scene gives it (the plane's top speed, squared); without it the view stays as authored.
    float m_MaxSpeedSqr = 0.0f;

    float BaseFov() const { return m_BaseFov; }
    float MaxFovIncrease() const { return m_MaxFovIncrease; }
    // The field of view of the last physics step.
    float StepFieldOfView() const { return m_StepFov; }

  protected:
    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;

  private:
    float m_BaseFov = 0.0f;
    float m_MaxFovIncrease = 0.0f;
    float m_StepFov = 0.0f;
    float m_PreviousFov = 0.0f;
};

} // namespace glidepath
