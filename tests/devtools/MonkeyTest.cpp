#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devtools/Monkey.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace {

using engine::Vec2;
using glidepath::Monkey;

// A screen with one button to press and one faded out, and the monkey in front of it. No game
// loop runs, so to the monkey the game is held up by that screen. Every event it queues is
// written down as the frame delivers it, one line each.
struct Session {
    explicit Session(std::uint32_t i_Seed) {
        engine::Time::reset();
        engine::Input::reset();
        engine::Screen::setSize(540, 960);
        engine::Random::seed(i_Seed);
        scene.start();
        engine::EventSystem::of(scene);
        engine::GameObject& canvas = scene.createObject("Canvas");
        canvas.addComponent<engine::Canvas>().updateLayout();
        canvas.addComponent<engine::CanvasScaler>();
        playButton = &button(canvas, "Play", Vec2(0.0f, -300.0f));
        engine::GameObject& faded = scene.createObject("Faded", &canvas);
        engine::RectTransform::of(faded).setSizeDelta(Vec2(1080.0f, 1920.0f));
        faded.addComponent<engine::CanvasGroup>().setAlpha(0.0f);
        hidden = &button(faded, "Hidden", Vec2(300.0f, 600.0f));
        playButton->onClick.subscribe([this] { ++playClicks; });
        hidden->onClick.subscribe([this] { ++hiddenClicks; });
        pointerToken = engine::Input::onPointer().subscribe([this](const engine::PointerEvent& e) {
            static const char* names[] = {"down", "move", "up"};
            note(std::string(names[static_cast<int>(e.type)]) + " " + std::to_string(int(e.position.x)) +
                 "," + std::to_string(int(e.position.y)));
        });
        pressToken =
            engine::Input::onKeyPressed().subscribe([this](const std::string& k) { note("key " + k); });
        releaseToken =
            engine::Input::onKeyReleased().subscribe([this](const std::string& k) { note("release " + k); });
        monkey = &scene.createObject("Monkey").addComponent<Monkey>();
    }
    ~Session() {
        engine::Input::onPointer().unsubscribe(pointerToken);
        engine::Input::onKeyPressed().unsubscribe(pressToken);
        engine::Input::onKeyReleased().unsubscribe(releaseToken);
        engine::Input::reset();
    }

    engine::Button& button(engine::GameObject& i_Parent, const std::string& i_Name, Vec2 i_At) {
        engine::GameObject& go = scene.createObject(i_Name, &i_Parent);
        engine::RectTransform& rect = engine::RectTransform::of(go);
        rect.setSizeDelta(Vec2(200.0f, 100.0f));
        rect.setAnchoredPosition(i_At);
        go.addComponent<engine::UiImage>();
        return go.addComponent<engine::Button>();
    }

    void note(std::string i_Line) {
        ++eventsThisFrame;
        events.push_back(std::to_string(frame) + " " + i_Line);
    }

    // Seconds of play; the queued events go out at the start of the next frame, as in the game.
    void play(double i_Seconds) {
        for (int n = static_cast<int>(i_Seconds * 60.0); n > 0; --n) {
            ++frame;
            eventsThisFrame = 0;
            engine::Input::dispatchQueued();
            maxEventsPerFrame = std::max(maxEventsPerFrame, eventsThisFrame);
            scene.frame(1.0 / 60.0);
            engine::Input::endFrame();
        }
    }

    engine::Scene scene;
    engine::Button* playButton = nullptr;
    engine::Button* hidden = nullptr;
    Monkey* monkey = nullptr;
    int playClicks = 0;
    int hiddenClicks = 0;
    std::vector<std::string> events;
    int frame = 0;
    int eventsThisFrame = 0;
    int maxEventsPerFrame = 0;
    std::uint64_t pointerToken = 0, pressToken = 0, releaseToken = 0;
};

// The events of a minute's session (one at a time: the input and the clock are the process's).
std::vector<std::string> minuteOf(std::uint32_t i_Seed) {
    Session s(i_Seed);
    s.play(60.0);
    return s.events;
}

TEST(MonkeyTest, ASeedPlaysTheSameSessionAndAnotherSeedAnother) {
    std::vector<std::string> first = minuteOf(5);
    EXPECT_GT(first.size(), 60u);
    EXPECT_EQ(minuteOf(5), first);
    EXPECT_NE(minuteOf(6), first);
}

// One finger and one hand: a press is let go before the next, the finger moves only while it is
// down and stays on the window, and no frame brings more than one event.
TEST(MonkeyTest, MovesLikeOneHand) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Session s(seed);
        s.play(120.0);
        bool down = false, key = false;
        for (const std::string& line : s.events) {
            std::string what = line.substr(line.find(' ') + 1);
            std::string kind = what.substr(0, what.find(' '));
            if (kind == "down" || kind == "move" || kind == "up") {
                int x = std::stoi(what.substr(what.find(' ') + 1));
                int y = std::stoi(what.substr(what.find(',') + 1));
                EXPECT_TRUE(x >= 0 && x < 540 && y >= 0 && y < 960) << line;
            }
            if (kind == "down") {
                EXPECT_FALSE(down) << line;
                down = true;
            } else if (kind == "move" || kind == "up") {
                EXPECT_TRUE(down) << line;
                down = kind == "move";
            } else if (kind == "key") {
                EXPECT_FALSE(key) << line;
                key = true;
            } else if (kind == "release") {
                EXPECT_TRUE(key) << line;
                key = false;
            }
        }
        EXPECT_LE(s.maxEventsPerFrame, 1);
        const Monkey::Counts& done = s.monkey->Done();
        EXPECT_GT(done.taps, 0);
        EXPECT_GT(done.keys, 0);
    }
}

// Held up by a screen, it presses the button it can see, never the faded one.
TEST(MonkeyTest, PressesTheVisibleButtonsOfAScreenThatHoldsItUp) {
    Session s(7);
    s.play(60.0);
    EXPECT_GE(s.playClicks, 3);
    EXPECT_EQ(s.hiddenClicks, 0);
    EXPECT_GE(s.monkey->Done().buttonTaps, s.playClicks);
}

} // namespace
