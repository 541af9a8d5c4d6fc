#pragma once

#include <filesystem>

namespace engine {

class Scene;

// What the runtime needs from the machine around it: events in, pictures out.
// Headless runs use the default, which has neither.
class Platform {
public:
    virtual ~Platform() = default;
    // Queues window, pointer and key events on engine::Input and engine::Application, for the
    // coming frame to handle. Returns false when the player closed the window.
    virtual bool pollEvents() { return true; }
    // Draws the frame that was just simulated.
    virtual void present(Scene&) {}
    // Writes the last drawn frame as a PNG; false when there is no picture to write.
    virtual bool saveScreenshot(const std::filesystem::path&) { return false; }
    // True when present() waits for the display, so the runtime need not pace frames itself.
    virtual bool pacesFrames() const { return false; }
};

} // namespace engine
