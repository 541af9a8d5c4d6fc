#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderRecord;
}

enum class ColliderShape { Box, Sphere, Capsule, Mesh, Terrain };

// A shape in the physics world. It belongs to the nearest live Rigidbody on its object or an
// ancestor (and moves with it), or is static. The object's scale applies to the shape. A collider
// that is disabled, deactivated or destroyed leaves its contacts without an Exit.
class Collider : public Behaviour {
  public:
    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return m_isTrigger; }
    void setIsTrigger(bool trigger);

    virtual ColliderShape shapeKind() const = 0;
    // The body this collider moves with, or null when static (or not in a world yet).
    Rigidbody* attachedRigidbody() const;
    // Creation order; physics orders its contacts by it so runs repeat exactly.
    std::uint64_t physicsId() const { return m_physicsId; }

  protected:
    void onEnable() override;
    void onDisable() override;
    // Call after changing a shape parameter.
    void shapeChanged();

  private:
    friend class PhysicsWorld;
    bool m_isTrigger = false;
    std::uint64_t m_physicsId;
    PhysicsWorld* m_world = nullptr;
    detail::ColliderRecord* m_record = nullptr;
};

class BoxCollider : public Cloneable<BoxCollider, Collider> {
  public:
    BoxCollider() = default;
    explicit BoxCollider(const Vec3& size, const Vec3& center = Vec3(0.0f))
        : m_size(size), m_center(center) {}
    ColliderShape shapeKind() const override { return ColliderShape::Box; }
    const Vec3& size() const { return m_size; }
    const Vec3& center() const { return m_center; }
    void setSize(const Vec3& size);
    void setCenter(const Vec3& center);

  private:
    Vec3 m_size{1.0f};
    Vec3 m_center{0.0f};
};

class SphereCollider : public Cloneable<SphereCollider, Collider> {
  public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const Vec3& center = Vec3(0.0f))
        : m_radius(radius), m_center(center) {}
    ColliderShape shapeKind() const override { return ColliderShape::Sphere; }
    float radius() const { return m_radius; }
    const Vec3& center() const { return m_center; }
    void setRadius(float radius);
    void setCenter(const Vec3& center);

  private:
    float m_radius = 0.5f;
    Vec3 m_center{0.0f};
};

// A capsule along one local axis (0 x, 1 y, 2 z); height is the full length, caps included.
class CapsuleCollider : public Cloneable<CapsuleCollider, Collider> {
  public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int direction = 1, const Vec3& center = Vec3(0.0f))
        : m_radius(radius), m_height(height), m_direction(direction), m_center(center) {}
    ColliderShape shapeKind() const override { return ColliderShape::Capsule; }
    float radius() const { return m_radius; }
    float height() const { return m_height; }
    int direction() const { return m_direction; }
    const Vec3& center() const { return m_center; }
    void setRadius(float radius);
    void setHeight(float height);
    void setDirection(int axis);
    void setCenter(const Vec3& center);

  private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
    Vec3 m_center{0.0f};
};

// A triangle mesh in the object's local space (three indices per triangle). Meant for static
// geometry; on a moving body it only meets convex shapes.
class MeshCollider : public Cloneable<MeshCollider, Collider> {
  public:
    MeshCollider() = default;
    MeshCollider(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices)
        : m_vertices(std::move(vertices)), m_indices(std::move(indices)) {}
    ColliderShape shapeKind() const override { return ColliderShape::Mesh; }
    const std::vector<Vec3>& vertices() const { return m_vertices; }
    const std::vector<std::uint32_t>& indices() const { return m_indices; }
    void setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);

  private:
    std::vector<Vec3> m_vertices;
    std::vector<std::uint32_t> m_indices;
};

// A height field: columns x rows samples, heights[row * columns + column] in local units, spread
// over size.x along local x and size.y along local z from the object's origin (its corner).
class TerrainCollider : public Cloneable<TerrainCollider, Collider> {
  public:
    TerrainCollider() = default;
    TerrainCollider(int columns, int rows, std::vector<float> heights, const Vec2& size)
        : m_columns(columns), m_rows(rows), m_heights(std::move(heights)), m_size(size) {}
    ColliderShape shapeKind() const override { return ColliderShape::Terrain; }
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    const std::vector<float>& heights() const { return m_heights; }
    const Vec2& size() const { return m_size; }
    void setHeights(int columns, int rows, std::vector<float> heights, const Vec2& size);

  private:
    int m_columns = 0;
    int m_rows = 0;
    std::vector<float> m_heights;
    Vec2 m_size{0.0f};
};

} // namespace engine
