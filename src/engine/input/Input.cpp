/*
 * Keeps one shared pointer and keyboard state and feeds it from a queue. The queue methods only
 * append; dispatchQueued later hands each entry to its delivery method, which updates the state
 * and then raises the event to subscribers. The getters read that state, so queued input stays
 * invisible to them until dispatch. Within a frame the order is dispatch, then game code, then
 * endFrame, which clears the press and release marks.
 */
#include "engine/input/Input.h"

#include <set>
#include <vector>

namespace engine {
namespace {

struct QueuedEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    Type type;
    Vec2 position{0.0f};
    std::string key;
};

// A key tapped within one frame is in pressed and released but no longer in held, so getKeyDown
// still sees it. The transparent std::less<> lets the getters look up a string_view without
// building a std::string.
struct InputState {
    std::set<std::string, std::less<>> held, pressed, released;
    bool pointerHeld = false, pointerPressed = false, pointerReleased = false;
    Vec2 pointer{0.0f};
    std::vector<QueuedEvent> queue;
    std::vector<QueuedEvent> dispatching; // the queue taken by dispatchQueued, its buffer kept
    bool inDispatch = false;
};

InputState& state() {
    static InputState s;
    return s;
}

} // namespace

bool Input::getKey(std::string_view key) { return state().held.contains(key); }
bool Input::getKeyDown(std::string_view key) { return state().pressed.contains(key); }
bool Input::getKeyUp(std::string_view key) { return state().released.contains(key); }
bool Input::anyKeyDown() { return !state().pressed.empty() || state().pointerPressed; }

bool Input::getMouseButton(int button) { return button == 0 && state().pointerHeld; }
bool Input::getMouseButtonDown(int button) { return button == 0 && state().pointerPressed; }
bool Input::getMouseButtonUp(int button) { return button == 0 && state().pointerReleased; }
Vec2 Input::mousePosition() { return state().pointer; }

// Lives outside InputState, so subscribers survive reset().
Event<const PointerEvent&>& Input::onPointer() {
    static Event<const PointerEvent&> e;
    return e;
}

Event<const std::string&>& Input::onKeyPressed() {
    static Event<const std::string&> e;
    return e;
}

Event<const std::string&>& Input::onKeyReleased() {
    static Event<const std::string&> e;
    return e;
}

void Input::queuePointerDown(Vec2 at) { state().queue.push_back({QueuedEvent::Type::PointerDown, at, {}}); }
void Input::queuePointerMove(Vec2 at) { state().queue.push_back({QueuedEvent::Type::PointerMove, at, {}}); }
void Input::queuePointerUp(Vec2 at) { state().queue.push_back({QueuedEvent::Type::PointerUp, at, {}}); }
void Input::queueKeyDown(const std::string& key) {
    state().queue.push_back({QueuedEvent::Type::KeyDown, {}, key});
}
void Input::queueKeyUp(const std::string& key) {
    state().queue.push_back({QueuedEvent::Type::KeyUp, {}, key});
}
bool Input::hasQueued() { return !state().queue.empty(); }

void Input::dispatchQueued() {
    InputState& s = state();
    if (s.queue.empty()) return;
    // Taken first: events a handler queues wait for the next frame. Both buffers are kept, so a
    // frame's events allocate nothing once they have grown; a nested call (a handler that asks for
    // dispatch) takes its own.
    std::vector<QueuedEvent> local;
    std::vector<QueuedEvent>& events = s.inDispatch ? local : s.dispatching;
    events.swap(s.queue);
    const bool outer = !s.inDispatch;
    s.inDispatch = true;
    // By index over moved-out events: a handler may reset the input state under the loop.
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Moved into a local because keyDown and keyUp take the key by reference, and a handler's
        // reset would destroy the vector's element.
        const QueuedEvent e = std::move(events[i]);
        switch (e.type) {
        case QueuedEvent::Type::PointerDown: pointerDown(e.position); break;
        case QueuedEvent::Type::PointerMove: pointerMove(e.position); break;
        case QueuedEvent::Type::PointerUp: pointerUp(e.position); break;
        case QueuedEvent::Type::KeyDown: keyDown(e.key); break;
        case QueuedEvent::Type::KeyUp: keyUp(e.key); break;
        }
    }
    // The next swap hands this buffer to the queue, so entries left here would be delivered a
    // second time.
    events.clear();
    if (outer) s.inDispatch = false;
}

// The state is set before the event is raised, so a handler that polls Input sees the new position
// and button.
void Input::pointerDown(Vec2 position) {
    state().pointer = position;
    state().pointerHeld = true;
    state().pointerPressed = true;
    onPointer().raise(PointerEvent{PointerEvent::Type::Down, position});
}

void Input::pointerMove(Vec2 position) {
    state().pointer = position;
    onPointer().raise(PointerEvent{PointerEvent::Type::Move, position});
}

void Input::pointerUp(Vec2 position) {
    state().pointer = position;
    state().pointerHeld = false;
    state().pointerReleased = true;
    onPointer().raise(PointerEvent{PointerEvent::Type::Up, position});
}

void Input::keyDown(const std::string& key) {
    if (state().held.contains(key)) return; // key repeat
    state().held.insert(key);
    state().pressed.insert(key);
    onKeyPressed().raise(key);
}

// A release without a held press, such as one arriving after reset(), leaves no mark and raises
// nothing.
void Input::keyUp(const std::string& key) {
    if (state().held.erase(key) == 0) return;
    state().released.insert(key);
    onKeyReleased().raise(key);
}

void Input::endFrame() {
    state().pressed.clear();
    state().released.clear();
    state().pointerPressed = false;
    state().pointerReleased = false;
}

// Called from a handler, this also empties the vector the outermost dispatchQueued is walking, so
// the rest of that batch is dropped.
void Input::reset() { state() = InputState{}; }

} // namespace engine
