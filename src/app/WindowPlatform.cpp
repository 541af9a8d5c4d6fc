/*
 * Joins the window, the renderer and engine::Input. Each poll fetches the window's events, refits
 * the frame to the current size, then queues keys and converted pointer positions; present draws
 * the scene and shows it. The viewport that fitFrame stores is shared by drawing and pointer
 * conversion, so taps land where the picture is.
 */
#include "app/WindowPlatform.h"

#include <stdexcept>

#include "app/AppIcon.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace glidepath {

namespace {
constexpr int k_IconSize = 128;
constexpr const char* k_FullscreenKey = "F11";
} // namespace

WindowPlatform::WindowPlatform(const engine::WindowOptions& options) {
    std::string error;
    m_window = engine::Window::create(options, &error);
    if (!m_window) throw std::runtime_error("cannot open a window: " + error);
    // Made only after the window, whose context it needs.
    m_renderer = std::make_unique<engine::Renderer>();
    m_window->setTitle(engine::Application::productName());
    m_window->setIcon(drawAppIcon(k_IconSize));
    fitFrame();
}

void WindowPlatform::fitFrame() {
    // The window keeps Screen at its own size; the game's frame stays the reference one.
    engine::Screen::setSize(k_FrameWidth, k_FrameHeight);
    m_viewport = Letterbox::fit(m_window->width(), m_window->height(), k_FrameWidth, k_FrameHeight);
    m_renderer->setOutputRect(m_viewport.x, m_viewport.y, m_viewport.width, m_viewport.height, m_window->width(),
                              m_window->height());
}

bool WindowPlatform::pollEvents() {
    using Kind = engine::WindowEvent::Kind;
    std::vector<engine::WindowEvent> events = m_window->pollEvents();
    // Comes after the poll and before the loop, so a resize just received already counts when
    // positions are converted.
    fitFrame();
    for (const engine::WindowEvent& e : events) {
        engine::Vec2 at = Letterbox::toFrame(engine::Vec2(float(e.x), float(e.y)), m_viewport, k_FrameWidth,
                                             k_FrameHeight);
        switch (e.kind) {
        // Returns at once; events later in the batch are dropped.
        case Kind::Quit: return false;
        case Kind::KeyDown:
            // F11 is kept from the game on press and on release, so Input never sees half of a key
            // stroke.
            if (e.key == k_FullscreenKey)
                m_window->setFullscreen(!m_window->fullscreen());
            else
                engine::Input::queueKeyDown(e.key);
            break;
        case Kind::KeyUp:
            if (e.key != k_FullscreenKey) engine::Input::queueKeyUp(e.key);
            break;
        // Only the left button is the pointer, as a finger would be.
        case Kind::MouseDown:
            if (e.button == 0) engine::Input::queuePointerDown(at);
            break;
        case Kind::MouseUp:
            if (e.button == 0) engine::Input::queuePointerUp(at);
            break;
        case Kind::MouseMove: engine::Input::queuePointerMove(at); break;
        default: break; // focus and pause reach Application inside the window; a resize refits the frame
        }
    }
    return !m_window->closeRequested();
}

void WindowPlatform::present(engine::Scene& scene) {
    m_renderer->render(scene);
    m_drewFrame = true;
    // An offscreen context has nothing to show; its picture stays with the renderer for
    // saveScreenshot.
    if (!m_window->offscreen()) m_window->swap();
}

bool WindowPlatform::saveScreenshot(const std::filesystem::path& file) {
    // False before the first present, without touching the file, as there is no picture to write
    // yet.
    return m_drewFrame && m_renderer->writePng(file);
}

} // namespace glidepath
