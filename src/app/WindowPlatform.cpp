#include "app/WindowPlatform.h"

#include <stdexcept>

#include "engine/input/Input.h"

namespace glidepath {

WindowPlatform::WindowPlatform(const engine::WindowOptions& options) {
    std::string error;
    m_window = engine::Window::create(options, &error);
    if (!m_window) throw std::runtime_error("cannot open a window: " + error);
    m_renderer = std::make_unique<engine::Renderer>();
}

bool WindowPlatform::pollEvents() {
    using Kind = engine::WindowEvent::Kind;
    for (const engine::WindowEvent& e : m_window->pollEvents()) {
        engine::Vec2 at(float(e.x), float(e.y));
        switch (e.kind) {
        case Kind::Quit: return false;
        // Only the left button is the pointer, as a finger would be.
        case Kind::MouseDown:
            if (e.button == 0) engine::Input::queuePointerDown(at);
            break;
        case Kind::MouseUp:
            if (e.button == 0) engine::Input::queuePointerUp(at);
            break;
        case Kind::MouseMove: engine::Input::queuePointerMove(at); break;
        case Kind::KeyDown: engine::Input::queueKeyDown(e.key); break;
        case Kind::KeyUp: engine::Input::queueKeyUp(e.key); break;
        default: break; // focus, pause and resize reach Application and Screen inside the window
        }
    }
    return !m_window->closeRequested();
}

void WindowPlatform::present(engine::Scene& scene) {
    m_renderer->render(scene);
    m_drewFrame = true;
    if (!m_window->offscreen()) m_window->swap();
}

bool WindowPlatform::saveScreenshot(const std::filesystem::path& file) {
    return m_drewFrame && m_renderer->writePng(file);
}

} // namespace glidepath
