#include "engine/runtime/FrameEvents.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/net/Http.h"

namespace engine {
namespace {

struct WindowChange {
    enum class Kind { Pause, Focus };
    Kind kind;
    bool value;
};

std::vector<WindowChange>& windowChanges() {
    static std::vector<WindowChange> changes;
    return changes;
}

} // namespace

void FrameEvents::queuePause(bool paused) { windowChanges().push_back({WindowChange::Kind::Pause, paused}); }
void FrameEvents::queueFocus(bool focused) {
    windowChanges().push_back({WindowChange::Kind::Focus, focused});
}
void FrameEvents::clear() { windowChanges().clear(); }

void FrameEvents::beginFrame() {
    if (!windowChanges().empty()) {
        // Taken first: changes a handler queues wait for the next frame.
        std::vector<WindowChange> changes;
        changes.swap(windowChanges());
        for (const WindowChange& change : changes) {
            if (change.kind == WindowChange::Kind::Pause)
                m_scene.notifyApplicationPause(change.value);
            else
                m_scene.notifyApplicationFocus(change.value);
        }
    }
    Input::dispatchQueued();
    // Finished HTTP requests come back here, on this frame's clock like every platform event.
    Http::deliverCompletions();
}

} // namespace engine
