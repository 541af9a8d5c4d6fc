/*
 * Computes a rectangle from anchors, pivot and size delta, and keeps the Transform in step with
 * it. Sizes resolve upwards, since rect() asks the parent for its own rect(), while applyLayout()
 * writes the position of one element at a time. m_written remembers the local x, y that layout
 * last produced, so a difference from the Transform is read as an outside move and added to the
 * anchored position.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform& RectTransform::of(GameObject& object) {
    if (RectTransform* rt = object.getComponent<RectTransform>()) return *rt;
    return object.addComponent<RectTransform>();
}

Vec2 RectTransform::anchoredPosition() const {
    if (!m_hasWritten || !isAttached()) return m_anchoredPosition;
    // Another system may have moved the Transform since the last layout.
    Vec2 local(transform().localPosition());
    return m_anchoredPosition + (local - m_written);
}

void RectTransform::setAnchorMin(Vec2 v) {
    if (v != m_anchorMin) edited();
    m_anchorMin = v;
    applyLayout();
}
void RectTransform::setAnchorMax(Vec2 v) {
    if (v != m_anchorMax) edited();
    m_anchorMax = v;
    applyLayout();
}
void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    if (min != m_anchorMin || max != m_anchorMax) edited();
    m_anchorMin = min;
    m_anchorMax = max;
    applyLayout();
}
void RectTransform::setPivot(Vec2 v) {
    if (v != m_pivot) edited();
    m_pivot = v;
    applyLayout();
}
void RectTransform::setAnchoredPosition(Vec2 v) {
    if (v != anchoredPosition()) edited();
    m_anchoredPosition = v;
    if (m_hasWritten) m_written = Vec2(transform().localPosition()); // the new value wins over any move
    applyLayout();
}
void RectTransform::setSizeDelta(Vec2 v) {
    if (v != m_sizeDelta) edited();
    m_sizeDelta = v;
    applyLayout();
}
void RectTransform::setAnchorsAndPivot(Vec2 v) {
    edited();
    m_anchorMin = m_anchorMax = m_pivot = v;
    applyLayout();
}
void RectTransform::stretch(Vec2 insetMin, Vec2 insetMax) {
    edited();
    m_anchorMin = Vec2(0.0f);
    m_anchorMax = Vec2(1.0f);
    // With insets of 10 left and 30 right, pivot 0.5 and a parent 200 wide, the width is 200 - 40
    // = 160 and the anchored x is 10 - 0.5 * 40 = -10, which puts the left edge 10 from the
    // parent's.
    m_sizeDelta = -(insetMin + insetMax);
    if (m_hasWritten) m_written = Vec2(transform().localPosition());
    // The pivot of the inset rectangle lies at insetMin + pivot * (span - insets) from the parent's
    // minimum; the anchor reference is at pivot * span.
    m_anchoredPosition = insetMin - m_pivot * (insetMin + insetMax);
    applyLayout();
}

void RectTransform::edited() {
    // Counted even while detached, when there is no canvas to tell.
    ++s_edits;
    if (!isAttached()) return;
    // The cached canvas holds until the hierarchy version moves, so repeated edits skip the walk
    // up the parents.
    if (m_link.hierarchy != scene().hierarchyVersion()) {
        m_link.canvas = Ref<Canvas>(canvas());
        m_link.hierarchy = scene().hierarchyVersion();
    }
    if (Canvas* c = m_link.canvas.get()) c->noteEdited(*this);
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    if (!p) return nullptr;
    // A null result is looked up again on the next call, so a RectTransform added to the parent
    // later is found.
    if (p != m_parentSeen || !m_parentRect) {
        m_parentSeen = p;
        m_parentRect = Ref<RectTransform>(p->gameObject().getComponent<RectTransform>());
    }
    return m_parentRect.get();
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // The walk doesn't stop at the first canvas: the last one met, nearest the root, wins.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().getComponent<Canvas>()) found = c;
    return found;
}

Vec2 RectTransform::anchorReference(const Rect& parent) const {
    Vec2 a = parent.position + m_anchorMin * parent.size;
    Vec2 b = parent.position + m_anchorMax * parent.size;
    return a + (b - a) * m_pivot;
}

Rect RectTransform::rect() const {
    Vec2 span(0.0f);
    if (RectTransform* p = parentRect()) span = (m_anchorMax - m_anchorMin) * p->rect().size;
    // Anchors 0.25 and 0.75 in a parent 400 wide span 200; a size delta of -20 leaves 180, and
    // pivot 0.5 puts x from -90 to 90.
    Vec2 size = span + m_sizeDelta;
    return Rect{-m_pivot * size, size};
}

void RectTransform::applyLayout() {
    if (!isAttached()) return;
    Vec3 local = transform().localPosition();
    // A Transform moved from 10 to 25 since the last layout adds 15 here, so the target below
    // keeps the move instead of undoing it.
    if (m_hasWritten) m_anchoredPosition += Vec2(local) - m_written;
    Vec2 reference(0.0f);
    if (RectTransform* p = parentRect()) reference = anchorReference(p->rect());
    Vec2 target = reference + m_anchoredPosition;
    if (Vec2(local) != target) transform().setLocalPosition(Vec3(target, local.z));
    m_written = target;
    m_hasWritten = true;
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
    Rect r = rect();
    const Mat4& m = transform().localToWorldMatrix();
    auto at = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.min().x, r.min().y), at(r.min().x, r.max().y), at(r.max().x, r.max().y),
            at(r.max().x, r.min().y)};
}

std::array<Vec2, 4> RectTransform::windowCorners() const {
    std::array<Vec3, 4> world = worldCorners();
    Canvas* c = canvas();
    std::array<Vec2, 4> out;
    for (int i = 0; i < 4; ++i)
        out[i] = c ? c->worldToWindowPoint(world[i]) : Vec2(world[i]);
    return out;
}

Rect RectTransform::windowRect() const {
    std::array<Vec2, 4> c = windowCorners();
    Vec2 lo = c[0], hi = c[0];
    // With rotation and a window y that runs downwards, no fixed corner is the minimum, so all
    // four are compared.
    for (const Vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect{lo, hi - lo};
}

bool RectTransform::rayToLocal(const Ray& ray, Vec2& local) const {
    Mat4 inv = transform().worldToLocalMatrix();
    Vec3 o = Vec3(inv * Vec4(ray.origin, 1.0f));
    // The w of 0 keeps translation out of the direction.
    Vec3 d = Vec3(inv * Vec4(ray.direction, 0.0f));
    if (std::abs(d.z) < 1e-9f) return false;
    float t = -o.z / d.z;
    Vec3 hit = o + d * t;
    local = Vec2(hit);
    return true;
}

bool RectTransform::windowPointToLocal(Vec2 window, Vec2& local) const {
    Canvas* c = canvas();
    if (!c) return false;
    std::optional<Ray> ray = c->windowPointToRay(window);
    return ray && rayToLocal(*ray, local);
}

bool RectTransform::containsWindowPoint(Vec2 window) const {
    Vec2 local;
    // Tested in local space, so a rotated element is hit by its true outline rather than its
    // window bounds.
    return windowPointToLocal(window, local) && rect().contains(local);
}

} // namespace engine
