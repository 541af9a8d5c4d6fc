#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Rigidbody;

// One point of a solid contact, seen from the receiving collider: the normal points from the
// other collider towards this one; separation is negative while they interpenetrate.
struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float separation = 0.0f;
};

// What onCollisionEnter/Stay/Exit receive: the other side of the contact.
struct Collision {
    Ref<GameObject> gameObject; // the other collider's object
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;           // the other collider's body, null when it is static
    std::string tag;                    // the other collider's object tag, read when the contact was found
    std::vector<ContactPoint> contacts; // empty for Exit
    Vec3 relativeVelocity{0.0f};        // other body's velocity minus this body's

    bool compareTag(const std::string& t) const { return tag == t; }
};

} // namespace engine
