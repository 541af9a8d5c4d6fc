/*
 * Stores local poses and derives world poses from them lazily. A write changes the local values,
 * stamps the node and marks its subtree; a later read walks up through the parents, recomputes
 * what is marked and caches it. World-space setters convert into the parent's space and end in the
 * same local writes. Hierarchy edits keep the parent's child list, or the scene's root list, in
 * step with the parent pointer and tell the scene. Drawn poses are a separate layer of correction
 * matrices that a move clears.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

void Transform::markDirty() {
    // One counter serves all transforms, so a new stamp is higher than any given before and a
    // node's change count rises even when it moves under a parent that has been still for long.
    m_moveStamp = ++s_moveClock;
    markSubtreeDirty();
}

// Every descendant's world pose changed. A child marked in full is skipped with its subtree:
// whatever cleans a node's matrix, rotation or count cleans its ancestors' first, so below a
// fully marked node everything is marked, and no drawn pose survives there either.
void Transform::markSubtreeDirty() {
    m_countStale = true;
    m_dirty = true;
    m_rotationDirty = true;
    // The correction was worked out against the old world matrix, so it would put the node in the
    // wrong place after a move.
    if (m_drawnSlot >= 0) clearDrawnPose();
    for (Transform* c : m_children)
        if (!(c->m_dirty && c->m_rotationDirty && c->m_countStale)) c->markSubtreeDirty();
}

void Transform::refreshChangeCount() const {
    // Asking the parent through changeCount() refreshes stale ancestors first. With an own stamp
    // of 5 and a parent count of 9 the result is 9; after the node itself moves at 10 it is 10.
    const std::uint64_t inherited = m_parent ? m_parent->changeCount() : 0;
    m_changeCount = std::max(m_moveStamp, inherited);
    m_countStale = false;
}

// Callers test the hook for null first. One call reports at most one field, in the order position,
// rotation, scale.
void Transform::checkFinite() const {
    auto finite = [](const auto& v) {
        for (int i = 0; i < v.length(); ++i)
            if (!std::isfinite(v[i])) return false;
        return true;
    };
    if (!finite(m_localPosition))
        s_nonFiniteHook(*this, "position");
    else if (!finite(m_localRotation))
        s_nonFiniteHook(*this, "rotation");
    else if (!finite(m_localScale))
        s_nonFiniteHook(*this, "scale");
}

void Transform::setLocalPosition(const Vec3& p) {
    m_localPosition = p;
    if (s_nonFiniteHook) checkFinite();
    markDirty();
}

void Transform::setLocalRotation(const Quat& q) {
    m_localRotation = glm::normalize(q);
    if (s_nonFiniteHook) checkFinite();
    markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
    m_localScale = s;
    if (s_nonFiniteHook) checkFinite();
    markDirty();
}

namespace {

// Never freed, so a transform destroyed at exit can still hand its slot back.
struct DrawnPoseTable {
    std::vector<Mat4> corrections;
    // Slots given back by cleared poses, reused before the table grows.
    std::vector<std::int32_t> free;
};
DrawnPoseTable& drawnPoseTable() {
    static DrawnPoseTable* table = new DrawnPoseTable;
    return *table;
}

} // namespace

// The reference points into a vector that setDrawnPose may grow, so use it before another pose is
// set.
const Mat4& Transform::drawnCorrection(std::int32_t slot) {
    return drawnPoseTable().corrections[std::size_t(slot)];
}

void Transform::setDrawnPose(const Vec3& position, const Quat& rotation) {
    Mat4 drawn = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) *
                 glm::scale(Mat4(1.0f), lossyScale());
    // Chosen so that correction * world = drawn. If an unturned, unscaled node at x = 10 is drawn
    // at 9.8, the correction shifts by -0.2, and a child at 12 is drawn at 11.8. Reading the world
    // matrix here also unmarks this node and its ancestors, so a later move above is sure to reach
    // this node and clear the pose.
    const Mat4 correction = drawn * glm::inverse(localToWorldMatrix());
    DrawnPoseTable& table = drawnPoseTable();
    if (m_drawnSlot < 0) {
        if (table.free.empty()) {
            m_drawnSlot = std::int32_t(table.corrections.size());
            table.corrections.emplace_back(1.0f);
        } else {
            m_drawnSlot = table.free.back();
            table.free.pop_back();
        }
        ++s_drawnPoses;
    }
    table.corrections[std::size_t(m_drawnSlot)] = correction;
}

// Does nothing without a pose, so the marking pass and the destructor can call it freely. The slot
// goes back to the free list and the count drops with it, which keeps the early exit in
// drawnMatrix() right.
void Transform::clearDrawnPose() {
    if (m_drawnSlot < 0) return;
    drawnPoseTable().free.push_back(m_drawnSlot);
    m_drawnSlot = -1;
    --s_drawnPoses;
}

Mat4 Transform::drawnMatrix() const {
    if (s_drawnPoses > 0)
        for (const Transform* t = this; t; t = t->m_parent)
            if (t->m_drawnSlot >= 0) return drawnCorrection(t->m_drawnSlot) * localToWorldMatrix();
    return localToWorldMatrix();
}

// Finds the correction as drawnMatrix() does. The drawn and real matrices carry the same scale, so
// without skew it cancels out and the correction's upper 3x3 part is the turn to put in front of
// the real rotation.
Quat Transform::drawnRotation() const {
    if (s_drawnPoses > 0)
        for (const Transform* t = this; t; t = t->m_parent)
            if (t->m_drawnSlot >= 0)
                return glm::normalize(glm::quat_cast(glm::mat3(drawnCorrection(t->m_drawnSlot))) *
                                      rotation());
    return rotation();
}

namespace {

// translate * mat4_cast * scale, the product every node's matrix starts from. Unturned nodes
// with a positive finite scale (most parts and props) need none of its products: with a
// rotation of exactly (1, +0, +0, +0) the product holds the scale on its diagonal, the position
// (-0 turned to +0, as the translation's sums leave it) in its last column and +0 elsewhere, to
// the bit.
Mat4 localMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    // Bits are compared because == would also accept -0, for which the full product may leave
    // zeros of the other sign.
    const bool unturned = std::bit_cast<std::uint32_t>(rotation.w) == 0x3f800000u &&
                          std::bit_cast<std::uint32_t>(rotation.x) == 0 &&
                          std::bit_cast<std::uint32_t>(rotation.y) == 0 &&
                          std::bit_cast<std::uint32_t>(rotation.z) == 0;
    constexpr float kMax = std::numeric_limits<float>::max();
    // A NaN fails these comparisons, so it goes through the full product, as infinities and zero
    // or negative scales do.
    if (unturned && scale.x > 0.0f && scale.y > 0.0f && scale.z > 0.0f && scale.x <= kMax &&
        scale.y <= kMax && scale.z <= kMax && std::fabs(position.x) <= kMax &&
        std::fabs(position.y) <= kMax && std::fabs(position.z) <= kMax) {
        Mat4 m(1.0f);
        m[0][0] = scale.x;
        m[1][1] = scale.y;
        m[2][2] = scale.z;
        m[3] = Vec4(position.x + 0.0f, position.y + 0.0f, position.z + 0.0f, 1.0f);
        return m;
    }
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.0f), scale);
}

} // namespace

const Mat4& Transform::localToWorldMatrix() const {
    if (m_dirty) {
        Mat4 local = localMatrix(m_localPosition, m_localRotation, m_localScale);
        // The recursion cleans the ancestors before this node's flag is cleared; markSubtreeDirty
        // relies on that order when it skips a marked child.
        m_world = m_parent ? m_parent->localToWorldMatrix() * local : local;
        m_dirty = false;
    }
    return m_world;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

// Only the matrix's last column: the parent's matrix times the local position, the very sums
// the whole product would give it, without building the rest.
Vec3 Transform::position() const {
    // When the matrix is marked, the result below is not cached and the mark stays, though the
    // parent's matrix does get cached.
    if (!m_dirty) return Vec3(m_world[3]);
    const Vec4 local(m_localPosition.x + 0.0f, m_localPosition.y + 0.0f, m_localPosition.z + 0.0f, 1.0f);
    if (!m_parent) return Vec3(local);
    const Mat4& p = m_parent->localToWorldMatrix();
    return Vec3(p[0] * local.x + p[1] * local.y + p[2] * local.z + p[3] * local.w);
}

Quat Transform::rotation() const {
    // A root's world rotation is its local one, so its cache and flag are left alone.
    if (!m_parent) return m_localRotation;
    if (m_rotationDirty) {
        m_worldRotation = glm::normalize(m_parent->rotation() * m_localRotation);
        m_rotationDirty = false;
    }
    return m_worldRotation;
}

// Multiplies scales per axis up the chain and ignores rotations, so it is exact only while turned
// nodes have no unevenly scaled ancestor. Nothing is cached: each call walks to the root.
Vec3 Transform::lossyScale() const {
    return m_parent ? m_parent->lossyScale() * m_localScale : m_localScale;
}

Vec3 Transform::transformPoint(const Vec3& p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f));
}

void Transform::setPosition(const Vec3& p) {
    // Goes through the inverse of the parent's matrix, so the ancestors' scales must not be zero.
    setLocalPosition(m_parent ? m_parent->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quat& q) {
    setLocalRotation(m_parent ? glm::inverse(m_parent->rotation()) * q : q);
}

// Both written before the subtree is marked, so it is walked once.
void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    m_localPosition = m_parent ? m_parent->inverseTransformPoint(p) : p;
    m_localRotation = glm::normalize(m_parent ? glm::inverse(m_parent->rotation()) * q : q);
    if (s_nonFiniteHook) checkFinite();
    markDirty();
}

void Transform::translate(const Vec3& delta, Space space) {
    // A Self delta is turned by the world rotation but not scaled: (1, 0, 0) under a parent of
    // scale 2 still moves one world unit.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

// The side of the product picks the axes: q on the right turns about the node's own axes, q on the
// left about the world's.
void Transform::rotate(const Vec3& e, Space space) {
    Quat q = fromEuler(e);
    if (space == Space::Self)
        setLocalRotation(m_localRotation * q);
    else
        setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    setRotation(lookRotation(worldPoint - position(), worldUp));
}

// Only unlinks: the caller must put the node into a new list and mark it, since cached world
// values still reflect the old parent.
void Transform::detachFromParent() {
    auto& siblings = m_parent ? m_parent->m_children : m_gameObject->scene().m_roots;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
    m_gameObject->scene().hierarchyChanged();
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && (parent == this || parent->isChildOf(*this))) return; // no cycles
    // The world pose and active state have to be read while the old parent is still linked.
    Vec3 p = position();
    Quat r = rotation();
    Vec3 s = lossyScale();
    bool wasActive = m_gameObject->activeInHierarchy();
    detachFromParent();
    m_parent = parent;
    (parent ? parent->m_children : m_gameObject->scene().m_roots).push_back(this);
    if (worldPositionStays) {
        Vec3 parentScale = parent ? parent->lossyScale() : Vec3(1.0f);
        m_localPosition = parent ? parent->inverseTransformPoint(p) : p;
        m_localRotation = parent ? glm::normalize(glm::inverse(parent->rotation()) * r) : r;
        // A world scale of 6 under a parent scale of 2 becomes a local 3, so lossyScale() gives 6
        // again.
        m_localScale = s / parentScale;
        if (s_nonFiniteHook) checkFinite();
    }
    // Needed even when the world pose is kept, because the caches and change count must now follow
    // the new ancestors.
    markDirty();
    m_gameObject->scene().activationChanged(*m_gameObject, wasActive);
}

std::size_t Transform::siblingIndex() const {
    const auto& siblings = m_parent ? m_parent->m_children : m_gameObject->scene().m_roots;
    return std::size_t(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The index counts positions after the node is taken out: moving A to 1 in A, B, C gives B, A, C.
// An index past the end puts it last. Poses don't depend on sibling order, so nothing is marked.
void Transform::setSiblingIndex(std::size_t index) {
    auto& siblings = m_parent ? m_parent->m_children : m_gameObject->scene().m_roots;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.insert(siblings.begin() + std::ptrdiff_t(std::min(index, siblings.size())), this);
    m_gameObject->scene().hierarchyChanged();
}

// Each step takes the first child of that name, active or not, and never backtracks: with two
// children called "Body", "Body/Wing" looks only in the first. An empty path gives this node.
Transform* Transform::find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : node->m_children)
            if (c->gameObject().name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(node);
}

// A child's whole subtree is searched before its next sibling, so a deep match under the first
// child wins over a direct second child. This node's own name is not tested.
Transform* Transform::findDeep(std::string_view name) const {
    for (Transform* c : m_children) {
        if (c->gameObject().name() == name) return c;
        if (Transform* found = c->findDeep(name)) return found;
    }
    return nullptr;
}

// A node counts as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return *t;
}

} // namespace engine
