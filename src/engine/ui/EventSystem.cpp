/*
 * Turns pointer events into handler calls on scene objects. Each event updates the shared pointer
 * data, is tested against the canvases and then runs as a press, a move or a release, which
 * refresh the hover and call handlers through execute. The press records which objects are due the
 * release, the click and the drag, and later events work from those references until the release
 * clears them.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSpace.h"

namespace engine {

Vec2 PointerEventData::overlayPosition() const {
    return UiSpace::windowToOverlay(position);
}

EventSystem::EventSystem(Scene& scene) : m_scene(scene) {
    m_token = Input::onPointer().subscribe([this](const PointerEvent& e) { handle(e); });
}

// The subscribed lambda holds this, so it has to be removed before the object goes.
EventSystem::~EventSystem() {
    Input::onPointer().unsubscribe(m_token);
}

EventSystem& EventSystem::of(Scene& scene) {
    if (EventSystem* es = scene.service<EventSystem>()) return *es;
    return scene.addService<EventSystem>(scene);
}

Graphic* EventSystem::raycast(Vec2 window) const {
    const std::vector<Canvas*>& canvases = m_canvases.of(m_scene);
    // Walked from the back, since the topmost canvas is last in the list.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        (*it)->updateLayout(); // code may have moved elements since the last frame's layout
        if (Graphic* g = (*it)->raycast(window)) return g;
    }
    return nullptr;
}

bool EventSystem::isPointerOverUi() const {
    return raycast(Input::mousePosition()) != nullptr;
}

template <class H, class Fn> void EventSystem::execute(const Ref<GameObject>& target, Fn call) {
    if (!target) return;
    // Handlers may create or destroy objects; take the list first and check each one is still live.
    if (m_handlerLists.size() <= m_executeDepth)
        m_handlerLists.push_back(std::make_unique<std::vector<Ref<Component>>>());
    // Each list sits behind a unique_ptr, so this reference stays valid when a nested call grows
    // m_handlerLists.
    std::vector<Ref<Component>>& handlers = *m_handlerLists[m_executeDepth];
    handlers.clear();
    for (const auto& c : target->components())
        if (c->isLive() && componentCast<H>(c.get())) handlers.emplace_back(c.get());
    // While the handlers run, a nested execute takes the next list instead of clearing the one
    // being walked.
    ++m_executeDepth;
    for (const Ref<Component>& c : handlers)
        if (c && c->isLive()) call(*componentCast<H>(c.get()));
    --m_executeDepth;
    handlers.clear();
}

void EventSystem::handle(const PointerEvent& event) {
    // Taken before the position is overwritten, as it needs the previous one.
    m_data.delta = event.position - m_data.position;
    m_data.position = event.position;
    Graphic* graphic = raycast(event.position);
    GameObject* hit = graphic ? &graphic->gameObject() : nullptr;
    m_data.hit = Ref<GameObject>(hit);
    switch (event.type) {
    case PointerEvent::Type::Down:
        press(hit);
        break;
    case PointerEvent::Type::Move:
        move(hit);
        break;
    case PointerEvent::Type::Up:
        release(hit);
        break;
    }
}

void EventSystem::press(GameObject* hit) {
    updateHover(hit);
    if (m_data.pressed) release(hit); // a lost release: finish the old press first
    // handle measured a delta from the last known position; a press does not count as movement.
    m_data.delta = Vec2(0.0f);
    m_data.pressPosition = m_data.position;
    m_data.pressed = true;
    m_data.dragging = false;
    m_data.eligibleForClick = true;
    m_pressClick = Ref<GameObject>(handlerFor<PointerClickHandler>(hit));
    GameObject* down = handlerFor<PointerDownHandler>(hit);
    // Without a pointer-down handler the click handler holds the press, so it still hears the
    // pointer go up.
    m_data.pointerPress = Ref<GameObject>(down ? down : m_pressClick.get());
    m_data.pointerDrag = Ref<GameObject>(handlerFor<DragHandler>(hit));
    execute<PointerDownHandler>(Ref<GameObject>(down),
                                [&](PointerDownHandler& h) { h.onPointerDown(m_data); });
}

void EventSystem::move(GameObject* hit) {
    updateHover(hit);
    if (!m_data.pressed || !m_data.pointerDrag) return;
    // Measured from the press, not from the last event: with a threshold of 5, an offset of (3, 4)
    // has length 5 and starts the drag. After that the drag lasts until the release, even if the
    // pointer comes back.
    if (!m_data.dragging && glm::length(m_data.position - m_data.pressPosition) >= m_dragThreshold) {
        m_data.dragging = true;
        execute<BeginDragHandler>(m_data.pointerDrag, [&](BeginDragHandler& h) { h.onBeginDrag(m_data); });
        // An object that takes both the press and the drag keeps its press, and can still be
        // clicked at the release.
        if (!(m_data.pointerPress == m_data.pointerDrag)) {
            // Dragging something else ends the press: it hears its release now and no click.
            execute<PointerUpHandler>(m_data.pointerPress,
                                      [&](PointerUpHandler& h) { h.onPointerUp(m_data); });
            m_data.eligibleForClick = false;
            m_data.pointerPress.reset();
        }
    }
    // The move that crosses the threshold also delivers the first drag, right after begin-drag.
    if (m_data.dragging) execute<DragHandler>(m_data.pointerDrag, [&](DragHandler& h) { h.onDrag(m_data); });
}

void EventSystem::release(GameObject* hit) {
    if (m_data.pressed) {
        execute<PointerUpHandler>(m_data.pointerPress, [&](PointerUpHandler& h) { h.onPointerUp(m_data); });
        GameObject* clickUnder = handlerFor<PointerClickHandler>(hit);
        // Compares the handlers found by climbing, not the graphics hit, so pressing a button's
        // label and releasing on its background is still a click.
        if (m_data.eligibleForClick && m_pressClick && clickUnder == m_pressClick.get())
            execute<PointerClickHandler>(m_pressClick,
                                         [&](PointerClickHandler& h) { h.onPointerClick(m_data); });
        if (m_data.dragging)
            execute<EndDragHandler>(m_data.pointerDrag, [&](EndDragHandler& h) { h.onEndDrag(m_data); });
    }
    // Cleared only after the handlers have run, so they can still read the press and drag state
    // from the event data.
    m_data.pressed = false;
    m_data.dragging = false;
    m_data.eligibleForClick = false;
    m_data.pointerPress.reset();
    m_data.pointerDrag.reset();
    m_pressClick.reset();
    updateHover(hit);
}

void EventSystem::updateHover(GameObject* hit) {
    GameObject* target = handlerFor<PointerEnterHandler>(hit);
    // An object that handles only the exit can be hovered too, but an enter handler anywhere up
    // the chain is preferred.
    if (!target) target = handlerFor<PointerExitHandler>(hit);
    if (m_hovered == target) return;
    Ref<GameObject> old = m_hovered;
    // Set before the calls, so an event raised by a handler compares with the new target; old
    // keeps the object that is due the exit.
    m_hovered = Ref<GameObject>(target);
    execute<PointerExitHandler>(old, [&](PointerExitHandler& h) { h.onPointerExit(m_data); });
    execute<PointerEnterHandler>(m_hovered, [&](PointerEnterHandler& h) { h.onPointerEnter(m_data); });
}

} // namespace engine
