/*
 * Connects colliders to their scene's physics world: enabling adds one, while disabling or
 * destroying takes it out. Setters store the new value first and then call shapeChanged, which
 * passes the collider to the world. While m_world is null that call does nothing, so the value
 * simply stays in its field.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Ids start at 1. The counter has no lock, so colliders must not be constructed on two threads at
// once.
std::uint64_t nextColliderId() {
    static std::uint64_t id = 0;
    return ++id;
}

} // namespace

Collider::Collider() : m_physicsId(nextColliderId()) {}

// A copy gets its own id, and its m_world and m_record start null, so it is not taken for a
// registered collider.
Collider::Collider(const Collider& other)
    : Behaviour(other), m_isTrigger(other.m_isTrigger), m_physicsId(nextColliderId()) {}

// The derived part is already gone here, so removeCollider must not call shapeKind(), which is
// pure virtual at this point.
Collider::~Collider() {
    if (m_world && m_record) m_world->removeCollider(*this);
}

void Collider::setIsTrigger(bool trigger) {
    if (trigger == m_isTrigger) return;
    m_isTrigger = trigger;
    // Triggers are kept as separate objects while a body's solids sit in its compound, so flipping
    // the flag counts as a shape change.
    shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    return m_record && m_record->body ? m_record->body->rigidbody : nullptr;
}

void Collider::onEnable() {
    PhysicsWorld::of(scene()).addCollider(*this);
}

void Collider::onDisable() {
    if (m_world) m_world->removeCollider(*this);
}

void Collider::shapeChanged() {
    if (m_world) m_world->colliderChanged(*this);
}

void BoxCollider::setSize(const Vec3& size) {
    m_size = size;
    shapeChanged();
}

void BoxCollider::setCenter(const Vec3& center) {
    m_center = center;
    shapeChanged();
}

void SphereCollider::setRadius(float radius) {
    m_radius = radius;
    shapeChanged();
}

void SphereCollider::setCenter(const Vec3& center) {
    m_center = center;
    shapeChanged();
}

void CapsuleCollider::setRadius(float radius) {
    m_radius = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    m_height = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    m_direction = axis;
    shapeChanged();
}

void CapsuleCollider::setCenter(const Vec3& center) {
    m_center = center;
    shapeChanged();
}

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    shapeChanged();
}

// The caller must supply columns * rows samples: 3 columns and 2 rows need 6, with row 1, column 1
// at index 4.
void TerrainCollider::setHeights(int columns, int rows, std::vector<float> heights, const Vec2& size) {
    m_columns = columns;
    m_rows = rows;
    m_heights = std::move(heights);
    m_size = size;
    shapeChanged();
}

} // namespace engine
