#pragma once

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "app/Letterbox.h"
#include "engine/runtime/Platform.h"

namespace glidepath {

// The desktop platform: an SDL window (or an offscreen context for headless screenshots)
// whose events are queued on engine::Input, and the renderer that draws each frame into it.
// The game sees one 540x960 portrait frame whatever the window's size: the window shows it
// letterboxed (Letterbox), and pointer positions are handed on in the frame's pixels. F11
// switches between a window and the full screen.
class WindowPlatform : public engine::Platform {
public:
    // Throws std::runtime_error when no OpenGL context can be made.
    explicit WindowPlatform(const engine::WindowOptions& options);

    bool pollEvents() override;
    void present(engine::Scene& scene) override;
    bool saveScreenshot(const std::filesystem::path& file) override;
    bool pacesFrames() const override { return !m_window->offscreen(); }

    // The frame the game lays out and draws, in pixels.
    static constexpr int k_FrameWidth = 540;
    static constexpr int k_FrameHeight = 960;

private:
    // Declared first so it is destroyed last: the renderer needs the window's context.
    std::unique_ptr<engine::Window> m_window;
    std::unique_ptr<engine::Renderer> m_renderer;
    bool m_drewFrame = false;
    Letterbox::Viewport m_viewport;

    void fitFrame();
};

} // namespace glidepath
