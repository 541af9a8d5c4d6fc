/*
 * Keeps a step pose that eases toward a target and writes a blend of its last two values to the
 * transform. The engine callbacks and ManualUpdate() first call adoptOutsideMove(), which spots a
 * foreign write by the transform's change count and restarts from it. updateRig() then looks for a
 * target if needed and FollowTarget() advances the pose; place() shows it and records the new
 * count. Position, rotation, roll direction and turn amount carry over between updates, so each
 * result builds on the steps before.
 */
#include "plane/AutoCam.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace glidepath {

namespace {

// Below this a direction counts as none.
constexpr float k_TinyLength = 1e-6f;

// Spherical interpolation of directions: turns a toward b by t of the angle between them and
// blends their lengths, so an up direction keeps its length while it follows another.
engine::Vec3 slerpDirection(const engine::Vec3& i_From, const engine::Vec3& i_To, float i_T) {
    float t = engine::clamp01(i_T);
    float fromLength = glm::length(i_From);
    float toLength = glm::length(i_To);
    // A vector near zero length has no direction to turn and cannot be normalised, so the two are
    // blended straight.
    if (fromLength < k_TinyLength || toLength < k_TinyLength) return engine::lerp(i_From, i_To, t);
    engine::Vec3 from = i_From / fromLength;
    engine::Vec3 to = i_To / toLength;
    float angle = std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f));
    if (angle < k_TinyLength) return engine::lerp(i_From, i_To, t);
    engine::Vec3 axis = glm::cross(from, to);
    if (glm::length(axis) < k_TinyLength) {
        // Opposite directions: any axis at right angles does.
        axis = glm::cross(from, engine::kRight);
        if (glm::length(axis) < k_TinyLength) axis = glm::cross(from, engine::kUp);
    }
    engine::Vec3 direction = engine::angleAxis(angle * t * engine::kRad2Deg, axis) * from;
    return direction * engine::lerpUnclamped(fromLength, toLength, t);
}

} // namespace

void AutoCam::start() {
    adoptOutsideMove();
    if (m_AutoTargetPlayer && (!m_Target || !m_Target->activeInHierarchy())) FindAndTargetPlayer();
    m_TargetRigidbody = m_Target ? m_Target->getComponent<engine::Rigidbody>() : nullptr;
}

void AutoCam::fixedUpdate() {
    adoptOutsideMove();
    if (m_UpdateType != eUpdateType::FixedUpdate) return;
    // Saved before the update, so place() can blend from the old step to the new one.
    m_PreviousPosition = m_Position;
    m_PreviousRotation = m_Rotation;
    updateRig(engine::Time::deltaTime());
}

void AutoCam::lateUpdate() {
    adoptOutsideMove();
    if (m_UpdateType == eUpdateType::LateUpdate) {
        updateRig(engine::Time::deltaTime());
        m_PreviousPosition = m_Position;
        m_PreviousRotation = m_Rotation;
    }
    place();
}

void AutoCam::ManualUpdate() {
    adoptOutsideMove();
    updateRig(engine::Time::deltaTime());
    // With both poses equal, place() shows the new pose whatever fraction it uses.
    m_PreviousPosition = m_Position;
    m_PreviousRotation = m_Rotation;
    place();
}

void AutoCam::updateRig(float i_DeltaTime) {
    if (m_AutoTargetPlayer && (!m_Target || !m_Target->activeInHierarchy())) FindAndTargetPlayer();
    // FollowTarget() divides by the delta time, so a frame with no time passed must not reach it.
    if (i_DeltaTime > 0.0f && m_Target) FollowTarget(i_DeltaTime);
}

void AutoCam::FindAndTargetPlayer() {
    if (engine::GameObject* player = scene().findWithTag(k_PlayerTag)) SetTarget(*player);
}

void AutoCam::FollowTarget(float i_DeltaTime) {
    const engine::Transform& target = m_Target->transform();
    engine::Vec3 forward = target.forward();
    engine::Vec3 up = target.up();

    if (m_FollowVelocity) {
        if (m_TargetRigidbody) {
            engine::Vec3 velocity = m_TargetRigidbody->velocity();
            if (glm::length(velocity) > m_TargetVelocityLowerLimit) forward = glm::normalize(velocity);
        }
        up = engine::kUp;
        m_CurrentTurnAmount = engine::smoothDamp(m_CurrentTurnAmount, 1.0f, m_TurnSpeedVelocityChange,
                                                 m_SmoothTurnTime, i_DeltaTime);
    } else {
        float heading = std::atan2(forward.x, forward.z) * engine::kRad2Deg;
        if (m_SpinTurnLimit > 0.0f) {
            float spin = std::fabs(engine::deltaAngle(m_LastFlatAngle, heading)) / i_DeltaTime;
            float full = k_SpinFullTurnShare * m_SpinTurnLimit;
            // Gives 1 up to the full-turn share and 0 from the limit on. With a limit of 90
            // degrees per second, full is 67.5: a heading change of 1.575 degrees in 0.02 s is a
            // spin of 78.75, and (78.75 - 90) / (67.5 - 90) = 0.5.
            float desired = std::clamp((spin - m_SpinTurnLimit) / (full - m_SpinTurnLimit), 0.0f, 1.0f);
            float smoothTime = m_CurrentTurnAmount > desired ? k_TurnAmountDropTime : k_TurnAmountRiseTime;
            m_CurrentTurnAmount = engine::smoothDamp(m_CurrentTurnAmount, desired, m_TurnSpeedVelocityChange,
                                                     smoothTime, i_DeltaTime);
        } else {
            m_CurrentTurnAmount = 1.0f;
        }
        m_LastFlatAngle = heading;
    }

    // Covers a share of the remaining gap: rate 3 and a 0.02 s step close 6% of it. The clamp
    // keeps a long step from overshooting.
    m_Position = engine::lerp(m_Position, target.position() + engine::Vec3(0.0f, m_OffsetY, 0.0f),
                              engine::clamp01(m_MoveSpeed * i_DeltaTime));

    if (!m_FollowTilt) {
        forward.y = 0.0f;
        // A target pointing straight up or down has no flat heading left, so the rig keeps its
        // own.
        if (glm::length(forward) < k_TinyLength) forward = m_Rotation * engine::kForward;
    }
    // Aimed with the up direction of the previous update.
    engine::Quat aim = engine::lookRotation(forward, m_RollUp);
    m_RollUp = m_RollSpeed > 0.0f ? slerpDirection(m_RollUp, up, m_RollSpeed * i_DeltaTime) : engine::kUp;
    m_Rotation = engine::nlerp(m_Rotation, aim, m_TurnSpeed * m_CurrentTurnAmount * i_DeltaTime);
}

void AutoCam::adoptOutsideMove() {
    engine::Transform& t = transform();
    if (m_HasPose && t.changeCount() == m_PlacedChange) return;
    // Both poses take the same value, or place() would sweep the picture across the jump.
    m_Position = m_PreviousPosition = t.position();
    m_Rotation = m_PreviousRotation = t.rotation();
    m_HasPose = true;
    m_PlacedChange = t.changeCount();
}

void AutoCam::place() {
    float fraction = m_UpdateType == eUpdateType::FixedUpdate ? engine::Time::fixedStepFraction() : 1.0f;
    engine::Transform& t = transform();
    t.setPositionAndRotation(engine::lerp(m_PreviousPosition, m_Position, fraction),
                             engine::slerp(m_PreviousRotation, m_Rotation, fraction));
    // Read after the write; otherwise the rig's own move would look like an outside one on the
    // next call.
    m_PlacedChange = t.changeCount();
}

} // namespace glidepath
