#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyRecord;
}

// How addForce / addTorque change the motion: Force and Acceleration act over the coming step
// (Force divided by mass), Impulse and VelocityChange at once (Impulse divided by mass).
// Every kind is collected per body and applied inside the next physics step, after the
// frame's velocity writes: a push survives the owner's own setVelocity in the same step.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Freeze flags along world axes.
enum RigidbodyConstraints : std::uint32_t {
    kConstraintsNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// A moving body. Its colliders are those on its object and descendants not claimed by a nearer
// body. The centre of mass is the object's origin. A kinematic body, or one with every axis
// frozen, follows its transform or movePosition/moveRotation, pushes dynamic bodies without
// being pushed, and still reports
// contacts with static colliders and with other such bodies. Such a body carries the velocity of
// its pose change over the step, so what it hits feels it move. A dynamic body moved through its
// transform is teleported and keeps its velocity.
// Bodies nested in one another touch like any others: keep a body's own colliders apart from its
// nested parts with Physics::ignoreCollision or the layer matrix. A body frozen on every axis,
// without gravity, neither kinematic nor interpolated, rides its nearest ancestor body as one
// piece with it (the plane's breakable parts): it still meets everything else as a body of its
// own, but two such bodies riding the same body never touch each other.
// Drag works per step as velocity *= 1 / (1 + dt * drag), before forces are applied.
// Bodies never sleep. Angular velocity and torque are in radians per second and newton metres.
class Rigidbody : public Cloneable<Rigidbody, Component> {
  public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return m_mass; }
    void setMass(float mass);
    float drag() const { return m_drag; }
    void setDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    void setAngularDrag(float drag);
    bool useGravity() const { return m_useGravity; }
    void setUseGravity(bool use);
    bool isKinematic() const { return m_isKinematic; }
    void setIsKinematic(bool kinematic);
    std::uint32_t constraints() const { return m_constraints; }
    void setConstraints(std::uint32_t constraints);
    // Kinematic or frozen on every axis: moved by its transform, not by forces.
    bool followsTransform() const { return m_isKinematic || (m_constraints & kFreezeAll) == kFreezeAll; }

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);

    // The body's pose: the step's, or the transform's when code wrote it since the last step.
    Vec3 position() const;
    Quat rotation() const;

    // On: drawn at the blend of its last two step poses by the fraction of a step the frame
    // has run into, so 50 Hz physics shows no judder at 60 fps. Scripts and queries keep seeing
    // the step poses. For the plane and whatever a camera follows.
    bool interpolate() const { return m_interpolate; }
    void setInterpolate(bool interpolate);

    // Ignored by bodies that follow their transform, and before the body is in a world.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // Pushes away from position, which is first moved down by upwardsModifier; the strength falls
    // linearly from force at the centre to zero at radius, and nothing beyond (radius <= 0: no fall-off).
    void addExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // For bodies that follow their transform: reach this pose during the next step, with the
    // velocity that takes; the transform is updated after the step.
    void movePosition(const Vec3& position);
    void moveRotation(const Quat& rotation);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    void changed();
    bool poseIsInBullet() const;

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    std::uint32_t m_constraints = kConstraintsNone;
    bool m_interpolate = false;
    std::uint64_t m_physicsId;
    PhysicsWorld* m_world = nullptr;
    detail::BodyRecord* m_record = nullptr;
};

} // namespace engine
