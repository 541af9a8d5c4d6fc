#pragma once

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/runtime/Platform.h"

namespace glidepath {

// The desktop platform: an SDL window (or an offscreen context for headless screenshots)
// whose events are queued on engine::Input, and the renderer that draws each frame into it.
class WindowPlatform : public engine::Platform {
public:
    // Throws std::runtime_error when no OpenGL context can be made.
    explicit WindowPlatform(const engine::WindowOptions& options);

    bool pollEvents() override;
    void present(engine::Scene& scene) override;
    bool saveScreenshot(const std::filesystem::path& file) override;
    bool pacesFrames() const override { return !m_window->offscreen(); }

private:
    // Declared first so it is destroyed last: the renderer needs the window's context.
    std::unique_ptr<engine::Window> m_window;
    std::unique_ptr<engine::Renderer> m_renderer;
    bool m_drewFrame = false;
};

} // namespace glidepath
