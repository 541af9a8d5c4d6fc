#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

// Position, rotation and scale of a game object, and its place in the hierarchy.
// The world matrix is cached and recomputed only after this node or an ancestor moved.
class Transform {
public:
    explicit Transform(GameObject& owner) : m_gameObject(&owner) {}
    ~Transform() { clearDrawnPose(); }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *m_gameObject; }

    // Local space.
    const Vec3& localPosition() const { return m_localPosition; }
    const Quat& localRotation() const { return m_localRotation; }
    const Vec3& localScale() const { return m_localScale; }
    Vec3 localEulerAngles() const { return toEuler(m_localRotation); }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(fromEuler(e)); }

    // World space.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return toEuler(rotation()); }
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setEulerAngles(const Vec3& e) { setRotation(fromEuler(e)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 right() const { return rotation() * kRight; }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    void translate(const Vec3& delta, Space space = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void lookAt(const Vec3& worldPoint, const Vec3& worldUp = kUp);

    // Hierarchy.
    Transform* parent() const { return m_parent; }
    // Re-parents; with worldPositionStays the world pose is kept, else the local one.
    void setParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return m_children.size(); }
    Transform& child(std::size_t index) const { return *m_children.at(index); }
    const std::vector<Transform*>& children() const { return m_children; }
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    // A direct child by name, or a slash path such as "Body/Wing"; null if absent.
    Transform* find(std::string_view path) const;
    // The first descendant with this name, depth first.
    Transform* findDeep(std::string_view name) const;
    bool isChildOf(const Transform& ancestor) const;
    Transform& root();

    // Increases whenever the world pose of this node changes (own or ancestors' move).
    std::uint64_t changeCount() const {
        if (m_countStale) refreshChangeCount();
        return m_changeCount;
    }

    // A development check: called whenever a write leaves this node's local position, rotation
    // or scale holding a NaN or an infinity, with which of them ("position"...). Null (the
    // default) checks nothing.
    using NonFiniteHook = void (*)(const Transform& transform, const char* what);
    static void setNonFiniteHook(NonFiniteHook hook) { s_nonFiniteHook = hook; }

    // Where the node and its subtree are drawn this frame, when that differs from the pose
    // scripts see (an interpolated body). Any later move of the node or an ancestor clears it,
    // so a teleport is drawn where it lands.
    void setDrawnPose(const Vec3& position, const Quat& rotation);
    void clearDrawnPose();
    bool hasDrawnPose() const { return m_drawnSlot >= 0; }
    // The world matrix to draw with: the nearest drawn pose among this node and its ancestors
    // carries the subtree along; without one it is localToWorldMatrix().
    Mat4 drawnMatrix() const;
    Vec3 drawnPosition() const { return Vec3(drawnMatrix()[3]); }
    Quat drawnRotation() const;

private:
    friend class Scene;
    // This node moved: it and its subtree are marked, down to nodes already marked in full.
    void markDirty();
    void markSubtreeDirty();
    void refreshChangeCount() const;
    void detachFromParent();
    void checkFinite() const;

    GameObject* m_gameObject;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_localScale{1.0f};
    mutable Mat4 m_world{1.0f};
    mutable Quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool m_dirty = true;
    mutable bool m_rotationDirty = true; // kept apart from the matrix: many read only the rotation
    // Change counts are worked out when read: a node's is the latest stamp of its own moves and
    // its ancestors', so a move marks only the part of the subtree read since the last one.
    mutable bool m_countStale = true;
    mutable std::uint64_t m_changeCount = 0;
    std::uint64_t m_moveStamp = 0; // the clock when this node itself last moved
    static inline std::uint64_t s_moveClock = 0;
    // Drawn poses are few (interpolated bodies) and transforms many: each correction, the drawn
    // world matrix times the inverse of the real one, sits in a shared table of reused slots.
    std::int32_t m_drawnSlot = -1;
    static const Mat4& drawnCorrection(std::int32_t slot);
    static inline int s_drawnPoses = 0; // how many nodes have one, to skip the walk when none do
    static inline NonFiniteHook s_nonFiniteHook = nullptr;
};

} // namespace engine
