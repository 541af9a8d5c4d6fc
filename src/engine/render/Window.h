#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FramePacer.h"
#include "engine/render/Image.h"

namespace engine {

// A platform event, free of SDL types. Positions are window pixels with the origin at the top left.
struct WindowEvent {
    enum class Kind {
        Quit,
        Resized,
        FocusGained,
        FocusLost,
        Minimized,
        Restored,
        MouseDown,
        MouseUp,
        MouseMove,
        KeyDown,
        KeyUp
    };
    Kind kind = Kind::Quit;
    int x = 0;       // pointer position, or the new width for Resized
    int y = 0;       // pointer position, or the new height for Resized
    int button = 0;  // 0 left, 1 middle, 2 right
    std::string key; // SDL's key name: "Space", "S", "Escape"
};

struct WindowOptions {
    std::string title = "Glidepath";
    int width = 540; // portrait by default
    int height = 960;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    // No window on any display: an OpenGL context drawing into an offscreen surface
    // (SDL's offscreen video driver over EGL). Draws the same pixels as a window.
    bool offscreen = false;
};

// An SDL2 window with an OpenGL 3.3 core context, or the same context offscreen.
// Only one exists at a time; its context is current on the calling (main) thread.
class Window {
  public:
    // Null, with the reason in error, when no context can be made.
    static std::unique_ptr<Window> create(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains SDL's queue. Focus and minimise changes are also passed to Application::notifyFocus
    // and notifyPause, and a resize updates Screen. Key repeats are dropped.
    std::vector<WindowEvent> pollEvents();
    // Shows the drawn frame, then waits out the rest of the frame time for Time::targetFrameRate
    // (FramePacer: a late frame is made up by the next ones).
    void swap();

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool offscreen() const { return m_offscreen; }
    // SDL's video driver: "x11", "wayland", "offscreen".
    std::string videoDriver() const;
    bool closeRequested() const { return m_closeRequested; }
    void setFullscreen(bool fullscreen);
    bool fullscreen() const;
    void setTitle(const std::string& title);
    // The picture the desktop shows for the window (title bar, task switcher).
    void setIcon(const Image& icon);

  private:
    Window() = default;
    void* m_window = nullptr;  // SDL_Window
    void* m_context = nullptr; // SDL_GLContext
    int m_width = 0;
    int m_height = 0;
    bool m_offscreen = false;
    bool m_closeRequested = false;
    FramePacer m_pacer;
};

} // namespace engine
