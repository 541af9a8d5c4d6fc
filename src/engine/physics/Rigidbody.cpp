/*
 * Keeps a body's settings in the component itself, while its motion lives in a record that exists
 * only while the body is registered with the physics world. Enabling registers the body and
 * disabling removes it. Without a record, velocities read as zero, and velocity writes, pushes and
 * moves are dropped. Velocity writes reach Bullet at once, whereas forces and moves wait in the
 * record for the next step. Pose reads choose between Bullet and the transform, depending on which
 * was written last.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using detail::toBt;
using detail::toQuat;
using detail::toVec3;

namespace {

// Ids start at 1 and are not reused. The counter is a plain static without locking, so bodies must
// be created on one thread.
std::uint64_t nextBodyId() {
    static std::uint64_t id = 0;
    return ++id;
}

} // namespace

Rigidbody::Rigidbody() : m_physicsId(nextBodyId()) {}

// Copies the settings only. The copy takes a fresh id and starts with null world and record
// pointers, so it has no velocity or waiting forces until it is enabled itself.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Cloneable<Rigidbody, Component>(other), m_mass(other.m_mass), m_drag(other.m_drag),
      m_angularDrag(other.m_angularDrag), m_useGravity(other.m_useGravity),
      m_isKinematic(other.m_isKinematic), m_constraints(other.m_constraints), m_interpolate(other.m_interpolate),
      m_physicsId(nextBodyId()) {}

Rigidbody::~Rigidbody() {
    if (m_world && m_record) m_world->removeBody(*this);
}

void Rigidbody::onEnable() {
    PhysicsWorld::of(scene()).addBody(*this);
}

void Rigidbody::onDisable() {
    if (m_world) m_world->removeBody(*this);
}

// Before the body has a world there is nobody to tell, and the new value simply stays in its
// field.
void Rigidbody::changed() {
    if (m_world) m_world->bodyChanged(*this);
}

void Rigidbody::setMass(float mass) {
    m_mass = mass;
    changed();
}

void Rigidbody::setDrag(float drag) {
    // Clamping at zero keeps the per-step factor 1 / (1 + dt * drag) from exceeding 1. Drag 5 over
    // 0.02 s gives 1 / 1.1, about 0.91.
    m_drag = std::max(0.0f, drag);
}

void Rigidbody::setAngularDrag(float drag) {
    m_angularDrag = std::max(0.0f, drag);
}

void Rigidbody::setUseGravity(bool use) {
    m_useGravity = use;
    changed();
}

void Rigidbody::setIsKinematic(bool kinematic) {
    m_isKinematic = kinematic;
    changed();
}

void Rigidbody::setConstraints(std::uint32_t constraints) {
    // Bits outside the six freeze flags are dropped: 0xFF is stored as 0x7E.
    m_constraints = constraints & kFreezeAll;
    changed();
}

void Rigidbody::setInterpolate(bool interpolate) {
    m_interpolate = interpolate;
    // Otherwise the last blended pose would remain in place of the real one.
    if (!interpolate) transform().clearDrawnPose();
}

Vec3 Rigidbody::velocity() const {
    return m_record ? toVec3(m_record->body->getLinearVelocity()) : Vec3(0.0f);
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (m_record) m_record->body->setLinearVelocity(toBt(v));
}

Vec3 Rigidbody::angularVelocity() const {
    if (!m_record) return Vec3(0.0f);
    detail::settleSpin(*m_record);
    const btRigidBody& body = *m_record->body;
    // A body following its transform that was put somewhere since the last step turns as that
    // move says; Bullet takes the same turn when its step begins (see PhysicsWorld's pushPoses).
    if (m_record->kinematic && !(body.getInterpolationWorldTransform() == body.getWorldTransform())) {
        btVector3 linear, angular;
        // Turn divided by step time: 0.1 rad over 0.02 s reads as 5 rad/s. The linear part is not
        // used.
        btTransformUtil::calculateVelocity(body.getInterpolationWorldTransform(), body.getWorldTransform(),
                                           Physics::kFixedStep, linear, angular);
        return toVec3(angular);
    }
    return toVec3(body.getAngularVelocity());
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!m_record) return;
    // A spin still pending must not later replace the value written here.
    m_record->spinPending = false; // overwritten
    m_record->body->setAngularVelocity(toBt(w));
}

// A transform written since the last step is the body's pose until the next step takes it.
bool Rigidbody::poseIsInBullet() const {
    return m_record && transform().changeCount() == m_record->seenChange;
}

Vec3 Rigidbody::position() const {
    return poseIsInBullet() ? toVec3(m_record->body->getWorldTransform().getOrigin()) : transform().position();
}

Quat Rigidbody::rotation() const {
    return poseIsInBullet() ? toQuat(m_record->body->getWorldTransform().getRotation()) : transform().rotation();
}

// Collected here and applied inside the next physics step, after the frame's velocity writes,
// so a push from a trigger callback survives the owner's own velocity write.
void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    // Each mode has its own sum because mass enters differently; repeated calls within a step add
    // up.
    if (!m_record || m_record->kinematic) return;
    detail::BodyRecord& r = *m_record;
    switch (mode) {
    case ForceMode::Force: r.pendingForce += force; break;
    case ForceMode::Acceleration: r.pendingAcceleration += force; break;
    case ForceMode::Impulse: r.pendingImpulse += force; break;
    case ForceMode::VelocityChange: r.pendingVelocityChange += force; break;
    }
    r.hasPending = true;
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    if (!m_record || m_record->kinematic) return;
    detail::BodyRecord& r = *m_record;
    switch (mode) {
    case ForceMode::Force: r.pendingTorque += torque; break;
    case ForceMode::Acceleration: r.pendingAngularAcceleration += torque; break;
    case ForceMode::Impulse: r.pendingTorqueImpulse += torque; break;
    case ForceMode::VelocityChange: r.pendingAngularVelocityChange += torque; break;
    }
    r.hasPending = true;
}

void Rigidbody::addExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!m_record || m_record->kinematic) return;
    Vec3 here = this->position();
    float distance = glm::length(here - position);
    float falloff = 1.0f;
    if (radius > 0.0f) {
        if (distance > radius) return;
        // At distance 4 of radius 10 the push keeps 0.6 of its force; exactly at the radius it is
        // zero.
        falloff = 1.0f - distance / radius;
    }
    // The modifier tilts the direction but leaves the fall-off alone. An offset of (3, 0, 0) with
    // modifier 4 becomes (3, 4, 0), so the push points along (0.6, 0.8, 0).
    Vec3 direction = here - (position - Vec3(0.0f, upwardsModifier, 0.0f));
    float length = glm::length(direction);
    if (length < 1e-6f) return; // at the very centre there is no way to push
    addForce(direction / length * (force * falloff), mode);
}

// The last call before the step wins. Position and rotation have separate flags, so either can be
// requested alone.
void Rigidbody::movePosition(const Vec3& position) {
    if (!m_record) return;
    m_record->hasMovePosition = true;
    m_record->movePosition = position;
}

void Rigidbody::moveRotation(const Quat& rotation) {
    if (!m_record) return;
    m_record->hasMoveRotation = true;
    m_record->moveRotation = rotation;
}

} // namespace engine
