#include <gtest/gtest.h>

#include <SDL.h>

#include "app/WindowPlatform.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace {

// Pushes SDL events as the desktop would deliver them and checks what game code then reads.
class WindowPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::reset();
        engine::WindowOptions options;
        options.offscreen = true; // the same event path, with no display needed
        platform = std::make_unique<glidepath::WindowPlatform>(options);
    }
    void TearDown() override { engine::Input::reset(); }

    static void pushButton(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void pushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<glidepath::WindowPlatform> platform;
};

TEST_F(WindowPlatformTest, LeftButtonIsThePointerKeysKeepTheirNamesAndPollingOnlyQueues) {
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 700);
    pushKey(SDL_KEYDOWN, SDLK_F1);
    int pointerEvents = 0;
    auto token = engine::Input::onPointer().subscribe([&](const engine::PointerEvent&) { ++pointerEvents; });
    ASSERT_TRUE(platform->pollEvents());
    // Polling only queues: the frame hands the events on once its time has begun.
    EXPECT_EQ(pointerEvents, 0);
    EXPECT_FALSE(engine::Input::getMouseButtonDown());
    EXPECT_FALSE(engine::Input::getKeyDown("F1"));
    engine::Input::dispatchQueued();
    engine::Input::onPointer().unsubscribe(token);
    EXPECT_EQ(pointerEvents, 1);
    EXPECT_TRUE(engine::Input::getMouseButtonDown());
    EXPECT_EQ(engine::Input::mousePosition(), engine::Vec2(270, 700)) << "the right button is not the pointer";
    EXPECT_TRUE(engine::Input::getKeyDown("F1"));
    engine::Input::endFrame();

    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 280, 710);
    pushKey(SDL_KEYUP, SDLK_F1);
    ASSERT_TRUE(platform->pollEvents());
    engine::Input::dispatchQueued();
    EXPECT_TRUE(engine::Input::getMouseButtonUp());
    EXPECT_FALSE(engine::Input::getMouseButton());
    EXPECT_TRUE(engine::Input::getKeyUp("F1"));
}

TEST_F(WindowPlatformTest, QuitEndsTheRun) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(platform->pollEvents());
}

// A window of another size shows the same 540x960 frame scaled to fit: the game keeps its
// reference size and the pointer arrives in the frame's pixels. F11 belongs to the window.
TEST(WindowPlatformFrame, ABiggerWindowKeepsTheReferenceFrameAndMapsThePointer) {
    engine::Input::reset();
    engine::WindowOptions options;
    options.offscreen = true;
    options.width = 1280; // a landscape window: bars left and right
    options.height = 960;
    glidepath::WindowPlatform platform(options);
    EXPECT_EQ(engine::Screen::width(), 540);
    EXPECT_EQ(engine::Screen::height(), 960);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 370 + 270; // the frame is 540 wide, centred: it starts at x 370
    e.button.y = 700;
    SDL_PushEvent(&e);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&key);
    ASSERT_TRUE(platform.pollEvents());
    engine::Input::dispatchQueued();
    EXPECT_EQ(engine::Input::mousePosition(), engine::Vec2(270, 700));
    EXPECT_FALSE(engine::Input::getKeyDown("F11"));
    EXPECT_EQ(engine::Screen::width(), 540) << "polling keeps the frame size";
    engine::Input::reset();
}

} // namespace
