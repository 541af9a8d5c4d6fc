#pragma once

namespace engine {

// A system that lives with a scene and runs at fixed points of its frame (tweens, physics,
// rendering). Services run in the order they were added.
class SceneService {
public:
    virtual ~SceneService() = default;
    // Each frame, right after its time begins and before any start(): the queued platform events.
    virtual void beginFrame() {}
    // Each fixed step, after every behaviour's fixedUpdate (fixed-timed tweens).
    virtual void fixedUpdate() {}
    // Each fixed step, after fixedUpdate of all services: simulate, then notify contacts.
    virtual void physicsStep() {}
    // Each frame, after update, delayed calls and coroutines (frame-timed tweens).
    virtual void update() {}
    // Each frame, after every behaviour's lateUpdate (late-timed tweens).
    virtual void lateUpdate() {}
    // Each frame, after destroyed objects were freed.
    virtual void endOfFrame() {}
};

} // namespace engine
