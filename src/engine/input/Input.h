#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

// One pointer event: the mouse and a finger on a touch screen are the same pointer.
// Positions are window pixels with the origin at the top left.
struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type;
    Vec2 position;
};

// The pointer and keyboard state seen by game code during a frame.
// The platform side (live window events, a scripted timeline or a replay) queues its events as
// they arrive; the frame dispatches them right after its time begins, so a handler, and any
// coroutine or delayed call it starts, runs on the clock of the frame that handles it.
// Keys use SDL's key names: "F1", "Space", "M".
class Input {
public:
    static bool getKey(std::string_view key);
    static bool getKeyDown(std::string_view key); // pressed this frame
    static bool getKeyUp(std::string_view key);   // released this frame
    static bool anyKeyDown();

    // Button 0 is the pointer (left mouse button or the finger).
    static bool getMouseButton(int button = 0);
    static bool getMouseButtonDown(int button = 0);
    static bool getMouseButtonUp(int button = 0);
    static Vec2 mousePosition();

    // Every pointer event as it is dispatched (the UI event system listens here).
    static Event<const PointerEvent&>& onPointer();
    // Every key press and release as it is dispatched (recording listens here).
    static Event<const std::string&>& onKeyPressed();
    static Event<const std::string&>& onKeyReleased();

    // Platform side: kept in arrival order until dispatchQueued().
    static void queuePointerDown(Vec2 position);
    static void queuePointerMove(Vec2 position);
    static void queuePointerUp(Vec2 position);
    static void queueKeyDown(const std::string& key);
    static void queueKeyUp(const std::string& key);
    static bool hasQueued();
    // The frame's side: delivers the queued events, oldest first.
    static void dispatchQueued();

    // Delivery of one event at once (what dispatchQueued does for each; tests inject with these).
    static void pointerDown(Vec2 position);
    static void pointerMove(Vec2 position);
    static void pointerUp(Vec2 position);
    static void keyDown(const std::string& key);
    static void keyUp(const std::string& key);
    // Ends a frame: what was pressed or released this frame stops reading as "down"/"up".
    static void endFrame();
    // Forgets the state and anything still queued.
    static void reset();
};

} // namespace engine
