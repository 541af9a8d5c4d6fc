#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

// Mesa's software rasteriser reads its thread count when the first context is made: a window
// limits it to eight unless the user set it.
TEST(WindowTest, SoftwareRasteriserThreadsAreLimitedUnlessTheUserChoseACount) {
    const char* before = std::getenv("LP_NUM_THREADS");
    std::string saved = before ? before : "";
    WindowOptions options;
    options.offscreen = true;
    options.vsync = false;
    for (const char* chosen : {static_cast<const char*>(nullptr), "3"}) {
        if (chosen)
            setenv("LP_NUM_THREADS", chosen, 1);
        else
            unsetenv("LP_NUM_THREADS");
        std::string error;
        auto window = Window::create(options, &error);
        ASSERT_NE(window, nullptr) << error;
        const char* now = std::getenv("LP_NUM_THREADS");
        ASSERT_NE(now, nullptr);
        unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        EXPECT_EQ(std::string(now), chosen ? std::string(chosen) : std::to_string(std::min(cores, 8u)));
    }
    if (before)
        setenv("LP_NUM_THREADS", saved.c_str(), 1);
    else
        unsetenv("LP_NUM_THREADS");
}

// Needs an X display (Xvfb in CI): SDL events pushed into the queue come out as WindowEvents.
TEST(WindowTest, SdlEventsBecomeWindowEventsAndReachTheApplication) {
    WindowOptions options;
    options.width = 120;
    options.height = 200;
    options.vsync = false;
    std::string error;
    auto window = Window::create(options, &error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_NE(window->videoDriver(), "offscreen");
    EXPECT_EQ(Screen::width(), 120);
    EXPECT_EQ(Screen::height(), 200);
    window->pollEvents(); // whatever the X server said on mapping the window

    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_s;
    push(e);
    e.key.repeat = 1; // a held key repeating is not a new press
    push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    push(e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    push(e);
    e = {};
    e.type = SDL_QUIT;
    push(e);

    std::vector<WindowEvent> events = window->pollEvents();
    using Kind = WindowEvent::Kind;
    std::vector<Kind> kinds;
    for (const WindowEvent& w : events)
        kinds.push_back(w.kind);
    ASSERT_EQ(kinds, (std::vector<Kind>{Kind::KeyDown, Kind::MouseDown, Kind::FocusLost, Kind::Minimized,
                                        Kind::Quit}));
    EXPECT_EQ(events[0].key, "S");
    EXPECT_EQ(events[1].x, 10);
    EXPECT_EQ(events[1].y, 20);
    EXPECT_EQ(events[1].button, 0);
    EXPECT_FALSE(Application::isFocused());
    EXPECT_TRUE(Application::isPaused());
    EXPECT_TRUE(window->closeRequested());
    Application::notifyFocus(true);
    Application::notifyPause(false);
}

} // namespace
