#pragma once

// Private to engine/physics: the Bullet side of colliders and bodies.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Behaviour;
class Collider;
class Rigidbody;
class Transform;

namespace detail {

// Stored in btCollisionObject::userIndex to tell what userPointer points at.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

struct BodyRecord;

// Whether a static or kinematic object has kept its pose and shape since the last step's
// contact test; two such objects touch exactly as they did, so their contacts are kept.
struct RestWatch {
    btTransform pose = btTransform::getIdentity();
    btTransform before = btTransform::getIdentity(); // the pose before the last change
    const btCollisionShape* shape = nullptr;
    int shapeRevision = -1;
    bool known = false;

    // Whether the last look found the same shape as the one before.
    bool sameShape = false;

    // True when the object is where and what it was at the last look.
    bool stillSinceLastLook(const btCollisionObject& o) {
        const btCollisionShape* s = o.getCollisionShape();
        int revision = s && s->isCompound() ? static_cast<const btCompoundShape*>(s)->getUpdateRevision() : 0;
        sameShape = known && s == shape && revision == shapeRevision;
        if (sameShape && o.getWorldTransform() == pose) return true;
        before = pose;
        pose = o.getWorldTransform();
        shape = s;
        shapeRevision = revision;
        known = true;
        return false;
    }
};

// Whether a moving object kept its place under the topmost transform above it since the last
// look: two such objects under one top move as one piece, so their contacts stay as they were.
struct CarryWatch {
    const Transform* top = nullptr; // only compared, never followed
    std::vector<float> values; // the local poses from the object up to the top, and the top's scale
    bool known = false;
};

struct ColliderRecord {
    Collider* collider = nullptr;
    Transform* transform = nullptr; // the collider's, kept for the per-step checks
    Ref<Collider> ref;
    std::uint64_t id = 0;
    const PhysicsWorld::Impl* world = nullptr;
    BodyRecord* body = nullptr;          // null: static
    int layer = 0;                       // as last seen, to notice layer changes
    std::vector<const Transform*> chain; // ancestors when the owner was last resolved
    bool trigger = false;
    int childIndex = -1; // in the body's compound, for solid colliders of a body
    int ignores = 0;     // ignored pairs naming this collider: none spares the look-up per pair

    // The shape and the data Bullet reads through it.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    std::vector<float> heights;
    int heightColumns = 0;                  // of the height field, which stores rows of columns
    float heightMiddle = 0.0f;              // between the lowest and highest sample, Bullet's origin
    btScalar contactReach = BT_LARGE_FLOAT; // Bullet's contact breaking threshold for the shape
    btTransform shapeOffset = btTransform::getIdentity(); // in the collider object's unscaled frame
    Vec3 builtScale{0.0f};
    bool needsShape = true;

    // Static colliders and triggers of a body are objects of their own.
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    bool placed = false; // the object was put in the world or moved since the last look at it

    btTransform relative = btTransform::getIdentity(); // shape pose in the body's frame
    std::vector<float> relativeInputs;                 // what relative was made from
    // For a solid of a body riding another (see BodyRecord::carrier): the shape's pose in the
    // carrier's frame, what it was made from, and the transform change it was checked at.
    btTransform carriedRelative = btTransform::getIdentity();
    std::vector<float> carriedInputs;
    std::uint64_t carriedSeen = ~std::uint64_t(0);
    std::uint64_t seenChange = ~std::uint64_t(0);
    RestWatch rest;
    CarryWatch carry;

    // The behaviours that hear the collider's trigger and collision notifications (those whose
    // class has such hooks), as of the scene's hierarchy version; only read while it holds.
    std::vector<Behaviour*> triggerReceivers;
    std::vector<Behaviour*> collisionReceivers;
    std::uint64_t receiversVersion = 0;
};

struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr; // the body's
    Ref<Rigidbody> ref;
    std::uint64_t id = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRecord*> solids;    // compound children in this order
    btScalar contactReach = BT_LARGE_FLOAT; // Bullet's contact breaking threshold for the shape
    bool inWorld = false;
    bool kinematic = false; // as configured in Bullet
    bool direct = false;    // the one solid shape is the body's shape, without a compound
    bool needsRebuild = true;
    // A body frozen on every axis, without gravity, under another body rides that one: its own
    // Bullet body stays out of the world (still posed each step, its turn worked out when read) and its
    // solids are children of the carrier's carried object, which moves with the carrier.
    BodyRecord* carrier = nullptr;
    // On a carrier: the kinematic object holding its riders' solids (rigidbody null, not listed
    // among the bodies), and whether it must be built again.
    std::unique_ptr<BodyRecord> carried;
    bool carriedDirty = false;
    std::uint64_t seenChange = ~std::uint64_t(0);
    Vec3 stepVelocity{0.0f}; // linear velocity as the last step began
    // Pushes collected since the last step, applied inside the next one after the frame's
    // velocity writes: forces over the step, impulses and velocity changes at once.
    Vec3 pendingForce{0.0f};
    Vec3 pendingAcceleration{0.0f};
    Vec3 pendingImpulse{0.0f};
    Vec3 pendingVelocityChange{0.0f};
    Vec3 pendingTorque{0.0f};
    Vec3 pendingAngularAcceleration{0.0f};
    Vec3 pendingTorqueImpulse{0.0f};
    Vec3 pendingAngularVelocityChange{0.0f};
    bool hasPending = false;
    // The poses Bullet held before and after the last step, for drawing interpolated frames.
    btTransform previousPose = btTransform::getIdentity();
    btTransform stepPose = btTransform::getIdentity();
    bool hasStepPoses = false;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vec3 movePosition{0.0f};
    Quat moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    RestWatch rest;
    CarryWatch carry;
    // A rider's turn over its last step, worked out only when read (see settleSpin): the rider
    // is out of the world, and nothing in a step reads it.
    btTransform spinFrom = btTransform::getIdentity();
    btTransform spinTo = btTransform::getIdentity();
    btScalar spinStep = 0;
    bool spinPending = false;
};

// What Bullet's saveKinematicState leaves on a rider's body, but for its turn, which is noted
// and worked out when read: the linear velocity is one subtraction, the turn a matrix product,
// a quaternion and an arc cosine.
inline void deferKinematicState(BodyRecord& b, btScalar timeStep) {
    if (timeStep == btScalar(0)) return;
    btRigidBody& body = *b.body;
    const btTransform& to = body.getWorldTransform();
    b.spinFrom = body.getInterpolationWorldTransform();
    b.spinTo = to;
    b.spinStep = timeStep;
    b.spinPending = true;
    const btVector3 linear = (to.getOrigin() - b.spinFrom.getOrigin()) / timeStep; // as Bullet's
    body.setLinearVelocity(linear);
    body.setInterpolationLinearVelocity(linear);
    body.setInterpolationWorldTransform(to);
}

// The noted turn, put on the body as Bullet would have put it; before anything reads or
// writes the body's angular velocity.
inline void settleSpin(BodyRecord& b) {
    if (!b.spinPending) return;
    b.spinPending = false;
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(b.spinFrom, b.spinTo, b.spinStep, linear, angular);
    b.body->setAngularVelocity(angular);
    b.body->setInterpolationAngularVelocity(angular);
}

inline btVector3 toBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 toVec3(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion toBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat toQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

} // namespace detail
} // namespace engine
