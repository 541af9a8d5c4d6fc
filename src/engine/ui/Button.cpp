/*
 * Turns the pointer's position and press, the interactable flag and the opacity groups above into
 * one state, and that state into a tint on the target graphic. Pointer and setter methods store
 * their change first, then call applyState, which works the state out afresh because no field
 * holds it. Press and release raise their events after tinting, so handlers find the new state
 * already in place.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

// Handlers subscribed to the original stay with it; the copy starts with empty events.
Button::Button(const Button& other)
    : Cloneable<Button, Behaviour>(other), m_targetGraphic(other.m_targetGraphic), m_colors(other.m_colors),
      m_interactable(other.m_interactable) {}

void Button::setInteractable(bool v) {
    m_interactable = v;
    applyState();
}

bool Button::isInteractable() const {
    return m_interactable && isAttached() && isLive() && CanvasGroup::allowsInteraction(gameObject());
}

void Button::setColors(const ColorBlock& c) {
    m_colors = c;
    applyState();
}

Graphic* Button::targetGraphic() const {
    if (m_targetGraphic) return m_targetGraphic.get();
    return isAttached() ? getComponent<Graphic>() : nullptr;
}

Button::State Button::state() const {
    // The order ranks the states: held while not interactable reads Disabled, held and hovered
    // reads Pressed.
    if (!isInteractable()) return State::Disabled;
    if (m_down) return State::Pressed;
    if (m_hovered) return State::Highlighted;
    return State::Normal;
}

void Button::applyState() {
    Graphic* g = targetGraphic();
    if (!g) return;
    Color c = m_colors.normal;
    switch (state()) {
    case State::Normal:
        c = m_colors.normal;
        break;
    case State::Highlighted:
        c = m_colors.highlighted;
        break;
    case State::Pressed:
        c = m_colors.pressed;
        break;
    case State::Disabled:
        c = m_colors.disabled;
        break;
    }
    g->setTint(c * m_colors.colorMultiplier);
}

void Button::onEnable() {
    applyState();
}

void Button::onDisable() {
    // Without this reset, a button disabled while held could come back as Pressed.
    m_down = false;
    m_hovered = false;
    // Tints directly, so the disabled colour doesn't depend on what state() reads during this
    // call.
    if (Graphic* g = targetGraphic()) g->setTint(m_colors.disabled * m_colors.colorMultiplier);
}

// An opacity group above may change at any time; follow it once a frame.
void Button::update() {
    applyState();
}

void Button::onPointerDown(const PointerEventData& e) {
    m_down = true;
    applyState();
    downEvent.raise(e);
}

void Button::onPointerUp(const PointerEventData& e) {
    m_down = false;
    applyState();
    upEvent.raise(e);
}

void Button::onPointerClick(const PointerEventData& e) {
    clickEvent.raise(e);
    // Read after the raise, so a clickEvent handler that calls setInteractable(false) stops
    // onClick for the same click.
    if (isInteractable()) onClick.raise();
}

void Button::onBeginDrag(const PointerEventData& e) {
    beginDragEvent.raise(e);
}
void Button::onDrag(const PointerEventData& e) {
    dragEvent.raise(e);
}
void Button::onEndDrag(const PointerEventData& e) {
    endDragEvent.raise(e);
}

void Button::onPointerEnter(const PointerEventData&) {
    m_hovered = true;
    applyState();
}

void Button::onPointerExit(const PointerEventData&) {
    m_hovered = false;
    applyState();
}

} // namespace engine
