/*
 * Turns the plane's squared speed into a field of view per physics step, then blends the last two
 * results for each frame.
 */
#include "plane/FOVController.h"

#include <glm/geometric.hpp>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace glidepath {

void FOVController::start() {
    if (engine::Camera* main = engine::Camera::main(scene())) m_MainCamera = *main;
    if (!m_MainCamera) return;
    m_BaseFov = m_MainCamera->fieldOfView;
    m_MaxFovIncrease = m_BaseFov * (MaxFieldOfViewFactor - 1.0f);
    m_StepFov = m_PreviousFov = m_BaseFov;
}

void FOVController::fixedUpdate() {
    if (!m_MainCamera || !m_PlaneRigid) return;
    // Copied before the early return, so both values agree when no reference speed is set.
    m_PreviousFov = m_StepFov;
    // No reference speed: nothing to measure the widening against.
    if (m_MaxSpeedSqr <= 0.0f) return;
    float speedSqr = glm::dot(m_PlaneRigid->velocity(), m_PlaneRigid->velocity());
    // With a base of 60 and a factor of 1.2 the increase is 12; half the reference speed gives a
    // quarter of it, so 63.
    m_StepFov = m_BaseFov + m_MaxFovIncrease * (speedSqr / m_MaxSpeedSqr);
}

void FOVController::lateUpdate() {
    if (!m_MainCamera || !m_PlaneRigid) return;
    m_MainCamera->fieldOfView =
        engine::lerpUnclamped(m_PreviousFov, m_StepFov, engine::Time::fixedStepFraction());
}

} // namespace glidepath
