/*
 * Opens the SDL window or offscreen surface with its OpenGL context, turns SDL events into
 * WindowEvent values, and shows finished frames at the target rate. Window::create does the setup
 * in a fixed order: video driver, context attributes, window, context, then the size given to
 * Screen. From the moment the Window object exists, its destructor undoes whatever part of that
 * succeeded. After that, pollEvents keeps the stored size and the close flag current, while swap
 * presents and paces each frame.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

SDL_Window* sdl(void* w) {
    return static_cast<SDL_Window*>(w);
}

// Keeps the GL driver libraries mapped for the rest of the process. SDL unloads them with the video
// subsystem; a later context (a window after an offscreen run, each GL test) would load Mesa's LLVM
// back-end again, and leak checkers cannot name allocations made by code that is no longer mapped.
void keepGraphicsDriverLoaded() {
    static bool done = false;
    if (done) return;
    done = true;
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> seen;
    for (std::string line; std::getline(maps, line);) {
        // A mapping's file path begins at the first slash of its line; anonymous mappings have
        // none and are skipped.
        auto slash = line.find('/');
        if (slash == std::string::npos) continue;
        std::string path = line.substr(slash);
        bool driver = path.find("dri") != std::string::npos || path.find("mesa") != std::string::npos ||
                      path.find("gallium") != std::string::npos || path.find("LLVM") != std::string::npos ||
                      path.find("libGL") != std::string::npos || path.find("libEGL") != std::string::npos ||
                      path.find("glapi") != std::string::npos;
        // RTLD_NOLOAD touches only libraries already in the process, and RTLD_NODELETE pins them
        // there. A library is usually mapped in several segments, so its path turns up on several
        // lines and seen lets it through once.
        if (driver && path.find(".so") != std::string::npos && seen.insert(path).second)
            dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

// Mesa's software rasteriser starts a thread per core and wakes all of them for every pass;
// past eight, the game's frame gets no faster while the waking and waiting costs more CPU time.
// A count the user chose is kept.
void limitSoftwareRasteriserThreads() {
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. So 16
    // cores give 8 threads, 4 give 4 and unknown gives 1.
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::string threads = std::to_string(std::min(cores, 8u));
    // The final 0 tells setenv not to overwrite a value already in the environment.
    setenv("LP_NUM_THREADS", threads.c_str(), 0);
}

// Call it straight after the SDL call that failed, since SDL_GetError holds only the latest
// message. The error pointer may be null.
bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return false;
}

} // namespace

std::unique_ptr<Window> Window::create(const WindowOptions& options, std::string* error) {
    limitSoftwareRasteriserThreads();
    // The driver is chosen when the video subsystem starts, so the hint must come first.
    if (options.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    int initialised = SDL_InitSubSystem(SDL_INIT_VIDEO);
    // Hints are global to the process, so this one is lifted at once; a later ordinary window then
    // chooses its driver as usual.
    if (options.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (initialised != 0) {
        fail(error, "SDL video");
        return nullptr;
    }
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!options.offscreen && (driver == "offscreen" || driver == "dummy")) {
        // SDL falls back to these without a display; a window that nobody can see is an error here.
        if (error) *error = "no display to open a window on (video driver " + driver + ")";
        // No Window object exists yet to do this in its destructor, so the successful init is
        // balanced by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable && !options.offscreen) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen && !options.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The constructor is private, so make_unique cannot be used. From here on, an early return
    // cleans up through the destructor.
    std::unique_ptr<Window> window(new Window());
    window->m_offscreen = options.offscreen;
    window->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
    if (!window->m_window) {
        fail(error, "window");
        return nullptr; // the destructor quits the video subsystem
    }
    window->m_context = SDL_GL_CreateContext(sdl(window->m_window));
    if (!window->m_context) {
        fail(error, "OpenGL 3.3 context");
        return nullptr;
    }
    SDL_GL_MakeCurrent(sdl(window->m_window), window->m_context);
    // Has to follow context creation, because the driver libraries are found by looking at what is
    // mapped by now.
    keepGraphicsDriverLoaded();
    if (!options.offscreen) SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    SDL_GL_GetDrawableSize(sdl(window->m_window), &window->m_width, &window->m_height);
    if (options.offscreen) {
        // The offscreen surface has exactly the asked size.
        window->m_width = options.width;
        window->m_height = options.height;
    }
    Screen::setSize(window->m_width, window->m_height);
    return window;
}

// The context goes before the window it was made for, and the video subsystem last. The null
// checks cover a create that stopped halfway.
Window::~Window() {
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) SDL_DestroyWindow(sdl(m_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<WindowEvent> Window::pollEvents() {
    std::vector<WindowEvent> events;
    SDL_Event e;
    // The returned pointer lets a caller fill in the button or key. It is good only until the next
    // push, which may move the vector's storage.
    auto push = [&](WindowEvent::Kind kind, int x = 0, int y = 0) {
        WindowEvent out;
        out.kind = kind;
        out.x = x;
        out.y = y;
        events.push_back(std::move(out));
        return &events.back();
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            // Once set, the flag stays set for the life of the window.
            m_closeRequested = true;
            push(WindowEvent::Kind::Quit);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            // SDL sends this for changes made by the program as well as by the user, so a switch
            // to fullscreen also updates the size here.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                SDL_GL_GetDrawableSize(sdl(m_window), &m_width, &m_height);
                Screen::setSize(m_width, m_height);
                push(WindowEvent::Kind::Resized, m_width, m_height);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                Application::notifyFocus(true);
                push(WindowEvent::Kind::FocusGained);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                Application::notifyFocus(false);
                push(WindowEvent::Kind::FocusLost);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                Application::notifyPause(true);
                push(WindowEvent::Kind::Minimized);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                Application::notifyPause(false);
                push(WindowEvent::Kind::Restored);
                break;
            // SDL normally follows the closing of the last window with SDL_QUIT, so one click on
            // the close button can give two Quit events.
            case SDL_WINDOWEVENT_CLOSE:
                m_closeRequested = true;
                push(WindowEvent::Kind::Quit);
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            auto kind =
                e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Kind::MouseDown : WindowEvent::Kind::MouseUp;
            // Any button other than left and middle is reported as 2.
            int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_MIDDLE ? 1
                                                                : 2;
            push(kind, e.button.x, e.button.y)->button = button;
            break;
        }
        case SDL_MOUSEMOTION:
            push(WindowEvent::Kind::MouseMove, e.motion.x, e.motion.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key thus gives one KeyDown, and later one KeyUp.
            if (e.key.repeat) break;
            push(e.type == SDL_KEYDOWN ? WindowEvent::Kind::KeyDown : WindowEvent::Kind::KeyUp)->key =
                SDL_GetKeyName(e.key.keysym.sym);
            break;
        default:
            break;
        }
    }
    return events;
}

void Window::swap() {
    SDL_GL_SwapWindow(sdl(m_window));
    int fps = Time::targetFrameRate();
    // Without a target rate, or offscreen, frames run without any sleep here, and the pacer is
    // reset.
    if (m_offscreen || fps <= 0) {
        m_pacer.reset();
        return;
    }
    // Vsync may be off or ignored (Xvfb); sleep away what is left of the frame either way.
    auto seconds = [] { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); };
    // Both arguments are in seconds: a target of 60 passes a frame length of about 0.0167. A
    // result of zero or less means there is nothing to sleep away.
    double wait = m_pacer.wait(seconds(), 1.0 / fps);
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

std::string Window::videoDriver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null while no video driver is running, and a std::string must not be built from
    // null.
    return driver ? driver : "";
}

void Window::setFullscreen(bool fullscreen) {
    if (m_offscreen) return;
    // The desktop variant keeps the display's current mode. The new size is not stored here but
    // arrives as an event in pollEvents.
    SDL_SetWindowFullscreen(sdl(m_window), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::fullscreen() const {
    return !m_offscreen && (SDL_GetWindowFlags(sdl(m_window)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::setIcon(const Image& icon) {
    if (m_offscreen || icon.empty()) return;
    // The surface borrows the icon's pixels instead of copying them, so icon must stay alive until
    // SDL_FreeSurface. Rows are tightly packed at four bytes a pixel: a 32-pixel-wide icon has a
    // pitch of 128. The const_cast is there because SDL takes a non-const pointer.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), icon.width,
                                           icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(sdl(m_window), surface);
    // SDL keeps its own copy of the icon, so the surface can go right away.
    SDL_FreeSurface(surface);
}

void Window::setTitle(const std::string& title) {
    SDL_SetWindowTitle(sdl(m_window), title.c_str());
}

} // namespace engine
