#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ray.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

// The rectangle of a UI element, placed inside its parent's rectangle.
//
// The anchors (0..1 of the parent's size) fix a reference point or stretch area in the parent;
// the element's pivot sits at anchoredPosition from the point between the anchors that the
// pivot selects; its size is the anchors' span plus sizeDelta. Units are canvas units with y up.
//
// The element stays an ordinary object of the hierarchy: layout writes the pivot's place into
// the Transform's local x and y, and rotation and scale are the Transform's own. A Transform moved
// by other code (a position tween) is adopted back into anchoredPosition. Re-parent UI objects
// with Transform::setParent(parent, false).
class RectTransform : public Cloneable<RectTransform, Component> {
  public:
    // The object's RectTransform, added when it has none.
    static RectTransform& of(GameObject& object);

    Vec2 anchorMin() const { return m_anchorMin; }
    Vec2 anchorMax() const { return m_anchorMax; }
    Vec2 pivot() const { return m_pivot; }
    Vec2 anchoredPosition() const;
    Vec2 sizeDelta() const { return m_sizeDelta; }
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 v);
    void setAnchoredPosition(Vec2 v);
    void setSizeDelta(Vec2 v);
    // Anchors and pivot together, e.g. (0.5, 0.5) for a centred element, (0, 1) for the top left.
    void setAnchorsAndPivot(Vec2 anchorAndPivot);
    // Stretches to fill the parent with the given insets (left, bottom) and (right, top).
    void stretch(Vec2 insetMin = Vec2(0.0f), Vec2 insetMax = Vec2(0.0f));

    // The element's rectangle in its own local space; the pivot is at the origin.
    Rect rect() const;
    Vec2 size() const { return rect().size; }
    // The parent's RectTransform through the hierarchy, null at the root.
    RectTransform* parentRect() const;
    // The outermost canvas this element belongs to; null when it is on none.
    Canvas* canvas() const;

    // Corners in world space: bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> worldCorners() const;
    // Corners as window pixels (origin top left), in the same order.
    std::array<Vec2, 4> windowCorners() const;
    // Bounds of the window corners.
    Rect windowRect() const;
    // Where a ray crosses the element's plane, in its local space; false when parallel.
    bool rayToLocal(const Ray& ray, Vec2& local) const;
    // A window pixel in the element's local space, through its canvas; false when off-plane.
    bool windowPointToLocal(Vec2 window, Vec2& local) const;
    bool containsWindowPoint(Vec2 window) const;

    // Writes the pivot's place into the Transform; the canvas runs this top-down each frame.
    void applyLayout();

    // Counts the edits of any element's anchors, pivot, anchored position or size (each edit also
    // tells the element's outermost canvas). With the hierarchy's version it tells a canvas laid
    // out on its own inside another that nothing it lays out changed since it last did. A
    // Transform moved by other code needs no layout: the move is adopted whenever it is read or
    // laid out, and the children's places hang on sizes, not positions.
    static std::uint64_t edits() { return s_edits; }

  private:
    friend class Canvas;
    Vec2 anchorReference(const Rect& parent) const;
    // Something this element's place or size hangs on changed: counted, and its canvas told, so
    // that the canvas lays out this element's subtree and leaves the rest alone.
    void edited();

    // The outermost canvas above, looked for again only after the hierarchy changed, and whether
    // that canvas already holds this element in its list of edits (by the list's generation). A
    // copy looks again.
    struct CanvasLink {
        CanvasLink() = default;
        CanvasLink(const CanvasLink&) {}
        CanvasLink& operator=(const CanvasLink&) { return *this; }
        std::uint64_t hierarchy = 0;
        Ref<Canvas> canvas;
        Ref<Canvas> queuedOn;
        std::uint64_t queuedGeneration = 0;
    };

    Vec2 m_anchorMin{0.5f};
    Vec2 m_anchorMax{0.5f};
    Vec2 m_pivot{0.5f};
    Vec2 m_anchoredPosition{0.0f};
    Vec2 m_sizeDelta{100.0f};
    Vec2 m_written{0.0f};                            // the local x, y layout last wrote
    mutable const Transform* m_parentSeen = nullptr; // the parent m_parentRect was looked up for
    mutable Ref<RectTransform> m_parentRect;
    bool m_hasWritten = false;
    CanvasLink m_link;
    static inline std::uint64_t s_edits = 0;
};

} // namespace engine
