#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// What the event system tells a handler about the pointer.
struct PointerEventData {
    Vec2 position{0.0f};          // window pixels, origin top left
    Vec2 delta{0.0f};             // since the previous pointer event
    Vec2 pressPosition{0.0f};     // where the current press began
    Ref<GameObject> hit;          // the object of the topmost graphic under the pointer
    Ref<GameObject> pointerPress; // the object that received the press
    Ref<GameObject> pointerDrag;  // the object receiving drag events
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;

    // The position in overlay pixels: origin at the bottom left, y up.
    Vec2 overlayPosition() const;
};

// Interfaces a component implements to hear the pointer. An event goes to the nearest object,
// from the hit graphic's object up through its parents, with a live component implementing it;
// every such live component on that object hears it.
class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEventData& e) = 0;
};
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEventData& e) = 0;
};
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEventData& e) = 0;
};
class BeginDragHandler {
  public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(const PointerEventData& e) = 0;
};
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void onDrag(const PointerEventData& e) = 0;
};
class EndDragHandler {
  public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(const PointerEventData& e) = 0;
};
class PointerEnterHandler {
  public:
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(const PointerEventData& e) = 0;
};
class PointerExitHandler {
  public:
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(const PointerEventData& e) = 0;
};

} // namespace engine
