/*
 * Runs small scenes through the runtime and checks that a run can be repeated exactly, whether
 * from a seed and a script or from the recording of a live run. Behaviours in the scene count what
 * they see; the numbers leave it through a probe or the summary hook and are compared once the run
 * has ended. Scene registration is global, so a scene is registered before the run that names it.
 * The last test steps the scene manager by hand, without a runtime.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"

using namespace engine;

namespace {

// Wanders randomly and jumps to wherever the pointer is pressed: a small stand-in for
// game code that must come out the same on every run.
struct Wanderer : Behaviour {
    Vec3 position{0};
    int presses = 0;
    // Draws random numbers per fixed step, so one step more or fewer shifts the rest of the
    // sequence and the end position.
    void fixedUpdate() override { position += Random::insideUnitSphere() * 0.1f; }
    void update() override {
        if (Input::getMouseButtonDown()) {
            ++presses;
            // Adds the pointer's x to the position reached so far, so the random walk before a
            // press still counts in the result.
            position.x += Input::mousePosition().x;
        }
    }
};

struct Probe {
    Vec3 position{0};
    int presses = 0;
};

// Registers the same scene name again on each call, with a builder bound to the given probe, which
// must therefore outlive the run. Comparing the probes relies on the newest registration being the
// one used.
nlohmann::json runOnce(std::uint32_t seed, Probe& probe) {
    SceneManager::registerScene("Wander", [&probe](Scene& scene) {
        struct Reporter : Wanderer {
            Probe* out = nullptr;
            void lateUpdate() override {
                out->position = position;
                out->presses = presses;
            }
        };
        scene.createObject("w").addComponent<Reporter>().out = &probe;
    });
    RuntimeOptions options;
    options.frames = 120;
    options.seed = seed;
    options.input = InputTimeline::parse(R"({"events": [{"t": 0.5, "type": "down", "x": 7, "y": 1},
        {"t": 0.6, "type": "up", "x": 7, "y": 1}, {"t": 1.2, "type": "down", "x": 5, "y": 1}]})",
                                         "script.json");
    Runtime runtime(options, nullptr);
    EXPECT_EQ(runtime.run("Wander"), 0);
    nlohmann::json summary = runtime.summary();
    return summary;
}

TEST(RuntimeTest, SameSeedAndInputGiveTheSameRun) {
    Probe a, b, c;
    nlohmann::json first = runOnce(7, a);
    runOnce(7, b);
    runOnce(8, c);
    EXPECT_EQ(first["frames"], 120);
    EXPECT_DOUBLE_EQ(first["seconds"].get<double>(), 2.0);
    EXPECT_EQ(a.presses, 2);
    EXPECT_EQ(a.position, b.position) << "bit for bit";
    EXPECT_NE(a.position, c.position) << "the seed matters";
}

// Calls the window's notifications from inside its poll, as the SDL window does, on the
// polls it is told to; and, for a live run, takes a different time over each poll.
class ScriptedPlatform : public Platform {
  public:
    std::function<void(std::uint64_t poll)> onPoll;
    bool pollEvents() override {
        // Counts from 1, and one poll a frame makes the poll number match the frame number. The
        // counter stands still while no callback is set.
        if (onPoll) onPoll(++m_polls);
        return true;
    }

  private:
    std::uint64_t m_polls = 0;
};

// A tap starts a "one step per frame" sequence and a delayed call; a pause is noted.
struct TapSequence : Behaviour {
    // Frame numbers start at 1 in these runs, so 0 means that the event was not seen.
    std::uint64_t tappedIn = 0, downReadIn = 0, delayedIn = 0, pausedIn = 0;
    std::vector<std::uint64_t> steps;
    std::uint64_t token = 0;
    void onEnable() override {
        token = Input::onPointer().subscribe([this](const PointerEvent& e) {
            if (e.type == PointerEvent::Type::Down) tapped();
        });
    }
    void onDisable() override { Input::onPointer().unsubscribe(token); }
    void tapped() {
        tappedIn = Time::frameCount();
        startCoroutine(oneStepPerFrame());
        invoke("Delayed", 0.05, [this] { delayedIn = Time::frameCount(); });
    }
    Coroutine oneStepPerFrame() {
        for (int i = 0; i < 3; ++i) {
            // Noted before the wait, so a sequence started in frame 4 gives 4, 5 and 6; the third
            // wait ends with nothing left to do.
            steps.push_back(Time::frameCount());
            co_await nextFrame();
        }
    }
    void update() override {
        if (Input::getMouseButtonDown()) downReadIn = Time::frameCount();
    }
    void onApplicationPause(bool) override { pausedIn = Time::frameCount(); }
};

TEST(RuntimeTest, PlatformEventsAreHandledInsideTheFrameOnItsClock) {
    TapSequence* seen = nullptr;
    SceneManager::registerScene(
        "Taps", [&seen](Scene& scene) { seen = &scene.createObject("taps").addComponent<TapSequence>(); });
    RuntimeOptions options;
    options.frames = 10;
    // Taken by frame 4, whose clock starts at 3/60 s.
    options.input =
        InputTimeline::parse(R"({"events": [{"t": 0.05, "type": "down", "x": 1, "y": 1}]})", "tap.json");
    auto platform = std::make_unique<ScriptedPlatform>();
    platform->onPoll = [](std::uint64_t poll) {
        if (poll == 4) Application::notifyPause(true);
    };
    struct Frames {
        std::uint64_t tapped, downRead, delayed, paused;
        std::vector<std::uint64_t> steps;
    } got;
    Runtime runtime(options, std::move(platform));
    // The pointer seen leads into the scene, so its values are copied from inside the run instead
    // of being read after it.
    runtime.setSummaryHook([&](nlohmann::json&) {
        got = {seen->tappedIn, seen->downReadIn, seen->delayedIn, seen->pausedIn, seen->steps};
    });
    ASSERT_EQ(runtime.run("Taps"), 0);

    EXPECT_EQ(got.tapped, 4u);
    EXPECT_EQ(got.downRead, 4u) << "the frame's own input state reads the tap";
    EXPECT_EQ(got.steps, (std::vector<std::uint64_t>{4, 5, 6})) << "one step in the tap's first frame";
    // Frame 4 starts at 3/60 s and the delay is 3/60 s, so the call is due at 6/60 s, which is
    // where frame 7 starts.
    EXPECT_EQ(got.delayed, 7u) << "0.05 s after the tap's frame began, not one frame early";
    EXPECT_EQ(got.paused, 4u);
}

// Game code whose outcome hangs on every frame length: fixed steps, scaled and real time, the
// random source, and the input on the frames it arrives.
struct FlightLog : Behaviour {
    double distance = 0;
    int fixedSteps = 0;
    Vec3 wander{0};
    int presses = 0;
    int spaceHeldFrames = 0;
    int realtimeTicks = 0;
    void start() override { startCoroutine(tickEveryTenthOfASecond()); }
    Coroutine tickEveryTenthOfASecond() {
        for (;;) {
            co_await waitSecondsRealtime(0.1);
            ++realtimeTicks;
        }
    }
    void fixedUpdate() override {
        ++fixedSteps;
        wander += Random::insideUnitSphere();
    }
    void update() override {
        // Weighs time by the pointer's x, so an event arriving a frame off changes the sum: a 0.02
        // s frame adds 0.02 at x = 0 but 0.12 at x = 5.
        distance += Time::deltaTime() * (1.0 + Input::mousePosition().x);
        if (Input::getMouseButtonDown()) ++presses;
        if (Input::getKey("Space")) ++spaceHeldFrames;
    }
};

// Serves as the summary hook: it needs the Flight scene to be still active, with its FlightLog,
// and does not check for null.
void summariseFlight(nlohmann::json& summary) {
    FlightLog* log = SceneManager::activeScene()->findObjectOfType<FlightLog>();
    summary["distance"] = log->distance;
    summary["fixedSteps"] = log->fixedSteps;
    summary["wander"] = {log->wander.x, log->wander.y, log->wander.z};
    summary["presses"] = log->presses;
    summary["spaceHeldFrames"] = log->spaceHeldFrames;
    summary["realtimeTicks"] = log->realtimeTicks;
    summary["time"] = Time::timeAsDouble();
}

TEST(RuntimeTest, ALiveRecordedRunAndItsReplayEndTheSame) {
    SceneManager::registerScene("Flight",
                                [](Scene& scene) { scene.createObject("log").addComponent<FlightLog>(); });
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("glidepath-replay-" + std::to_string(::getpid()) + ".json");

    // Live: measured frames of uneven length, window events queued during the polls.
    RuntimeOptions live;
    live.deterministic = false;
    live.frames = 60;
    live.seed = 5;
    live.record = file;
    auto platform = std::make_unique<ScriptedPlatform>();
    platform->onPoll = [](std::uint64_t poll) {
        // Sleeps between 0 ms (poll 37) and 36 ms (poll 21), which spreads the frame lengths well
        // beyond the 0.01 s asked for below.
        std::this_thread::sleep_for(std::chrono::milliseconds(poll * 7 % 37));
        if (poll == 10) Input::queuePointerDown({3, 0});
        if (poll == 14) Input::queuePointerMove({5, 0});
        if (poll == 20) Input::queuePointerUp({5, 0});
        if (poll == 25) Input::queueKeyDown("Space");
        // Press and release fall in a single poll: the press must still be counted, which makes
        // two with the one at poll 10.
        if (poll == 30) {
            Input::queuePointerDown({8, 0});
            Input::queuePointerUp({8, 0});
        }
        if (poll == 41) Input::queueKeyUp("Space");
    };
    Runtime liveRun(live, std::move(platform));
    liveRun.setSummaryHook(summariseFlight);
    ASSERT_EQ(liveRun.run("Flight"), 0);
    nlohmann::json recorded = liveRun.summary();

    InputTimeline recording = InputTimeline::load(file);
    std::filesystem::remove(file);
    const std::vector<double>& lengths = recording.frameLengths();
    ASSERT_EQ(lengths.size(), 60u);
    EXPECT_GT(*std::max_element(lengths.begin(), lengths.end()) -
                  *std::min_element(lengths.begin(), lengths.end()),
              0.01)
        << "the live frames must differ in length for this to show anything";
    EXPECT_EQ(recorded["presses"], 2);
    EXPECT_GT(recorded["spaceHeldFrames"].get<int>(), 10);

    RuntimeOptions replay;
    // The recording has to hold a seed, since it is read without a check. With no platform passed
    // below, input comes from the recording alone.
    replay.seed = *recording.seed();
    replay.input = recording;
    replay.replay = true; // no frame limit: the recording's own
    Runtime replayRun(replay, nullptr);
    replayRun.setSummaryHook(summariseFlight);
    ASSERT_EQ(replayRun.run("Flight"), 0);
    // Compares whole summaries exactly, floating-point sums included, so a single frame of another
    // length or a late event would show.
    EXPECT_EQ(replayRun.summary(), recorded);
}

TEST(SceneManagerTest, AsyncLoadWaitsForActivationAndSwitchesBetweenFrames) {
    int built = 0;
    SceneManager::registerScene("A", [](Scene& s) { s.createObject("in A"); });
    SceneManager::registerScene("B", [&](Scene& s) {
        ++built;
        s.createObject("in B");
    });
    SceneManager::loadScene("A");
    auto load = SceneManager::loadSceneAsync("B");
    // Set before the first advance, which would otherwise be free to switch to B once it is built.
    load->setAllowSceneActivation(false);
    SceneManager::advance();
    // The builder of B has run while A is still the active scene; progress stands at 0.9 while
    // activation is held back.
    EXPECT_EQ(built, 1);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(SceneManager::advance());
    EXPECT_EQ(SceneManager::activeSceneName(), "A");
    load->setAllowSceneActivation(true);
    EXPECT_TRUE(SceneManager::advance());
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "B");
    EXPECT_NE(SceneManager::activeScene()->find("in B"), nullptr);
    EXPECT_THROW(SceneManager::loadSceneAsync("nowhere"), std::invalid_argument);
    // The manager's state is static, so the loaded scene would otherwise be left over for
    // whichever test runs next.
    SceneManager::shutdown();
}

} // namespace
