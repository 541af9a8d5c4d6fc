#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Rigidbody;
} // namespace engine

namespace glidepath {

// The follow-camera rig: on the rig's root object, it trails its target, eases its position
// toward the target's, turns toward the target's heading (or its direction of travel) and lets
// its up direction follow the target's roll slowly. A heading that swings faster than the spin
// limit stops the rig turning, so a spinning plane does not spin the picture.
//
// With the default timing the rig moves once per physics step; what the scene shows is the
// blend of its last two step poses by the frame's share of the next step, written to the
// transform after all updates, exactly as the plane it follows is drawn. The transform is
// the shown pose, so the camera's picture, its screen rays and the colliders of the throttle
// lever riding on the rig all agree; the step pose lives in StepPosition / StepRotation.
// A move of the transform by other code (the camera manager's reset) is taken as a teleport.
class AutoCam : public engine::Behaviour {
  public:
    enum class eUpdateType : std::uint8_t {
        FixedUpdate, // every physics step
        LateUpdate,  // every frame, after all updates
        ManualUpdate // only through ManualUpdate()
    };

    inline static const char* const k_PlayerTag = "Player";
    // Turn amount smoothing times when following the heading: quick to give up turning, slow
    // to resume.
    static constexpr float k_TurnAmountDropTime = 0.1f;
    static constexpr float k_TurnAmountRiseTime = 1.0f;
    // The rig turns fully while the heading changes at most this share of the spin limit.
    static constexpr float k_SpinFullTurnShare = 0.75f;

    engine::Ref<engine::GameObject> m_Target;
    bool m_AutoTargetPlayer = true;
    eUpdateType m_UpdateType = eUpdateType::FixedUpdate;
    float m_MoveSpeed = 3.0f;
    float m_TurnSpeed = 1.0f;
    float m_RollSpeed = 0.2f;
    bool m_FollowVelocity = false;
    bool m_FollowTilt = true;
    float m_SpinTurnLimit = 90.0f;
    float m_TargetVelocityLowerLimit = 4.0f;
    float m_SmoothTurnTime = 0.2f;

    float OffsetY() const { return m_OffsetY; }
    void OffsetY(float i_Value) { m_OffsetY = i_Value; }
    void SetTarget(const engine::Ref<engine::GameObject>& i_Target) { m_Target = i_Target; }
    engine::GameObject* Target() const { return m_Target.get(); }
    engine::Rigidbody* TargetRigidbody() const { return m_TargetRigidbody.get(); }

    // One update with the frame's delta time, for the manual timing.
    void ManualUpdate();

    // The rig's pose as its last update left it.
    const engine::Vec3& StepPosition() const { return m_Position; }
    const engine::Quat& StepRotation() const { return m_Rotation; }
    float CurrentTurnAmount() const { return m_CurrentTurnAmount; }
    const engine::Vec3& RollUp() const { return m_RollUp; }

  protected:
    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;

  private:
    // One update: target upkeep, then the follow when there is a target and time passed.
    void updateRig(float i_DeltaTime);
    void FollowTarget(float i_DeltaTime);
    void FindAndTargetPlayer();
    // Takes a pose written by other code as the rig's own, with nothing to blend from.
    void adoptOutsideMove();
    // Writes the shown pose to the transform.
    void place();

    engine::Ref<engine::Rigidbody> m_TargetRigidbody;
    float m_OffsetY = 0.0f;
    float m_LastFlatAngle = 0.0f;
    float m_CurrentTurnAmount = 0.0f;
    float m_TurnSpeedVelocityChange = 0.0f;
    engine::Vec3 m_RollUp{0.0f, 1.0f, 0.0f};

    engine::Vec3 m_Position{0.0f};
    engine::Quat m_Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vec3 m_PreviousPosition{0.0f};
    engine::Quat m_PreviousRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool m_HasPose = false;
    std::uint64_t m_PlacedChange = 0;
};

} // namespace glidepath
