/*
 * Holds a number and shows it through the anchors of the fill and handle rectangles. Pointer
 * events, normalized values and range changes end in set(), which constrains the value, stores it,
 * updates the visuals and only then raises onValueChanged, so listeners see the finished state.
 * Pointer input becomes a 0..1 proportion along the track, normally the parent rectangle of the
 * handle or fill.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/CanvasGroup.h"

namespace engine {

// Listeners stay with the original; the fill and handle are remapped onto the copied tree.
Slider::Slider(const Slider& other)
    : Cloneable<Slider, Behaviour>(other), m_min(other.m_min), m_max(other.m_max), m_value(other.m_value),
      m_wholeNumbers(other.m_wholeNumbers), m_interactable(other.m_interactable),
      m_direction(other.m_direction), m_fill(other.m_fill), m_handle(other.m_handle) {}

void Slider::setRange(float min, float max) {
    m_min = min;
    m_max = max;
    set(m_value, true);
}

void Slider::setWholeNumbers(bool v) {
    m_wholeNumbers = v;
    set(m_value, true);
}

void Slider::setDirection(Direction d) {
    m_direction = d;
    updateVisuals();
}

bool Slider::isInteractable() const {
    return m_interactable && isAttached() && isLive() && CanvasGroup::allowsInteraction(gameObject());
}

float Slider::constrain(float v) const {
    // The ends may be given in reverse, so they are sorted before clamping.
    float lo = std::min(m_min, m_max), hi = std::max(m_min, m_max);
    v = glm::clamp(v, lo, hi);
    if (m_wholeNumbers) v = std::round(v);
    return v;
}

void Slider::set(float v, bool notify) {
    float next = constrain(v);
    bool changed = next != m_value;
    m_value = next;
    // Runs even when the value is unchanged, because a new range moves the fill and handle for the
    // same value: 5 is halfway in 0..10 but a quarter in 0..20.
    updateVisuals();
    if (changed && notify) onValueChanged.raise(m_value);
}

void Slider::setValue(float v) {
    set(v, true);
}
void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

float Slider::normalizedValue() const {
    return m_max == m_min ? 0.0f : inverseLerp(m_min, m_max, m_value);
}
void Slider::setNormalizedValue(float t) {
    setValue(lerp(m_min, m_max, t));
}

void Slider::setFillRect(RectTransform* fill) {
    m_fill = Ref<RectTransform>(fill);
    updateVisuals();
}

void Slider::setHandleRect(RectTransform* handle) {
    m_handle = Ref<RectTransform>(handle);
    updateVisuals();
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    bool reversed = m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom;
    int axis = (m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft) ? 0 : 1;
    if (m_fill) {
        Vec2 min(0.0f), max(1.0f);
        if (reversed)
            min[axis] = 1.0f - t;
        else
            max[axis] = t;
        // At t = 0.25 the fill spans 0 to 0.25 of the axis, or 0.75 to 1 when reversed; the other
        // axis stays full.
        m_fill->setAnchors(min, max);
    }
    if (m_handle) {
        Vec2 min(0.0f), max(1.0f);
        // Both anchors meet at one point on the axis, so the handle's length there comes from its
        // size delta alone.
        min[axis] = max[axis] = reversed ? 1.0f - t : t;
        m_handle->setAnchors(min, max);
    }
}

RectTransform* Slider::track() const {
    if (m_handle && m_handle->parentRect()) return m_handle->parentRect();
    if (m_fill && m_fill->parentRect()) return m_fill->parentRect();
    return isAttached() ? getComponent<RectTransform>() : nullptr;
}

void Slider::followPointer(const PointerEventData& e) {
    if (!isInteractable()) return;
    RectTransform* t = track();
    Vec2 local;
    if (!t || !t->windowPointToLocal(e.position, local)) return;
    Rect r = t->rect();
    int axis = (m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft) ? 0 : 1;
    if (r.size[axis] <= 0.0f) return;
    // On a track 200 wide with pivot 0.5, position is -100, so a pointer at local x 50 gives 150 /
    // 200 = 0.75, or 0.25 for right to left.
    float n = clamp01((local[axis] - r.position[axis]) / r.size[axis]);
    if (m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom) n = 1.0f - n;
    setNormalizedValue(n);
}

void Slider::onPointerDown(const PointerEventData& e) {
    followPointer(e);
}
void Slider::onBeginDrag(const PointerEventData& e) {
    followPointer(e);
}
void Slider::onDrag(const PointerEventData& e) {
    followPointer(e);
}

} // namespace engine
