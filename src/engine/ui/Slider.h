#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A value between min and max set by pressing or dragging along a track. The track is the
// handle's parent rectangle when a handle is set, else the fill's parent, else the slider's own
// rectangle. The fill stretches from the start of the track to the value and the handle sits at
// the value, both by their anchors.
class Slider : public Cloneable<Slider, Behaviour>,
               public PointerDownHandler,
               public BeginDragHandler,
               public DragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;
    Slider(const Slider& other);
    void remapReferences(const CloneMap& map) override {
        m_fill = map.map(m_fill);
        m_handle = map.map(m_handle);
    }

    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    void setRange(float min, float max);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void setWholeNumbers(bool v);
    Direction direction() const { return m_direction; }
    void setDirection(Direction d);
    bool interactable() const { return m_interactable; }
    void setInteractable(bool v) { m_interactable = v; }
    bool isInteractable() const;

    float value() const { return m_value; }
    // Clamps (and rounds with wholeNumbers); raises onValueChanged when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void setFillRect(RectTransform* fill);
    void setHandleRect(RectTransform* handle);

    Event<float> onValueChanged;

    void onPointerDown(const PointerEventData& e) override;
    void onBeginDrag(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;

  private:
    float constrain(float v) const;
    void set(float v, bool notify);
    void updateVisuals();
    RectTransform* track() const;
    void followPointer(const PointerEventData& e);

    float m_min = 0.0f;
    float m_max = 1.0f;
    float m_value = 0.0f;
    bool m_wholeNumbers = false;
    bool m_interactable = true;
    Direction m_direction = Direction::LeftToRight;
    Ref<RectTransform> m_fill;
    Ref<RectTransform> m_handle;
};

} // namespace engine
