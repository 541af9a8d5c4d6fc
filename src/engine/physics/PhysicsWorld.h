#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/SceneService.h"
#include "engine/physics/Physics.h"

namespace engine {

class Scene;
class Collider;
class Rigidbody;

// The scene's physics world over Bullet, added by the first physics component of the scene.
// Each fixed step (physicsStep):
//   1. colliders and bodies added, removed or changed since the last step are (re)built;
//   2. poses go to Bullet: bodies that follow their transform, and any object moved by code
//      (a dynamic body moved that way is teleported and keeps its velocity);
//   3. Bullet steps exactly once by 0.02 s;
//   4. dynamic bodies write their pose back into their transforms;
//   5. contacts are compared with the last step's and Enter / Stay / Exit go out.
// A pair is touching when Bullet's contact manifold for it has a point no farther apart than
// kContactDistance (for solids) or overlapping (when either is a trigger); at least one side must
// belong to a body; a pair of static or kinematic objects is followed only while a behaviour
// hears it (see below). Notifications go, in the order of the colliders' creation, to every behaviour
// on each collider's object and on the object of its body when that is another one; disabled
// behaviours receive them too (as the trigger scripts of the game expect), inactive ones cannot.
// A behaviour hears triggers or collisions when its class overrides one of those hooks.
class PhysicsWorld : public SceneService {
  public:
    static constexpr float kContactDistance = 0.01f;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& of(Scene& scene);

    void physicsStep() override;
    // Places the drawn poses of interpolated bodies for this frame.
    void update() override;

    // The closest hit along the ray within maxDistance (clamped to Physics::kMaxQueryDistance) on the
    // layers of layerMask. Rays that start inside a shape do not hit it. A zero direction hits nothing.
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = Physics::kInfinity,
                                      std::uint32_t layerMask = Physics::kDefaultRaycastLayers,
                                      TriggerInteraction triggers = TriggerInteraction::Collide);
    // Every hit, nearest first.
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                       float maxDistance = Physics::kInfinity,
                                       std::uint32_t layerMask = Physics::kDefaultRaycastLayers,
                                       TriggerInteraction triggers = TriggerInteraction::Collide);
    // A sphere swept from origin; shapes it overlaps at the start are not reported.
    std::optional<RaycastHit> sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                         float maxDistance = Physics::kInfinity,
                                         std::uint32_t layerMask = Physics::kDefaultRaycastLayers,
                                         TriggerInteraction triggers = TriggerInteraction::Collide);

    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool isIgnoringCollision(const Collider& a, const Collider& b) const;

    std::size_t colliderCount() const;
    std::size_t bodyCount() const;
    // Every registered body, in the order of creation (development checks read them each step).
    void forEachBody(const std::function<void(const Rigidbody&)>& visit) const;
    // Solid and trigger pairs touching after the last step.
    std::size_t touchingPairCount() const;

    struct Impl;

  private:
    friend class Collider;
    friend class Rigidbody;
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderChanged(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void bodyChanged(Rigidbody& body);

    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
