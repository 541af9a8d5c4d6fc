#pragma once

#include "engine/core/SceneService.h"

namespace engine {

class Scene;

// Hands the platform's events to the frame right after its time begins, before any start():
// the window's pause and focus changes first, then keys and pointer in arrival order (queued
// on Input), then finished HTTP requests. Polling only queues, so every handler runs on the clock of the frame it belongs
// to. The runtime adds one to each scene it runs; the queues outlive scene switches.
class FrameEvents : public SceneService {
public:
    explicit FrameEvents(Scene& scene) : m_scene(scene) {}
    void beginFrame() override;

    static void queuePause(bool paused);
    static void queueFocus(bool focused);
    static void clear();

private:
    Scene& m_scene; // the owning scene, which outlives its services
};

} // namespace engine
