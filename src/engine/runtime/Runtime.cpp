#include "engine/runtime/Runtime.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/net/Http.h"
#include "engine/runtime/FrameEvents.h"
#include "engine/runtime/SceneManager.h"

namespace engine {
namespace {

// The wall clock, read here only: it measures a live run's frames and paces them. The game
// sees Time, which moves by whole frames.
double wallClock() {
    static const auto origin = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count();
}

} // namespace

Runtime::Runtime(RuntimeOptions options, std::unique_ptr<Platform> platform)
    : m_options(std::move(options)), m_platform(platform ? std::move(platform) : std::make_unique<Platform>()) {
    // The window reports these while it is polled; the frame hands them on.
    m_pauseToken = Application::onPause().subscribe([](bool paused) { FrameEvents::queuePause(paused); });
    m_focusToken = Application::onFocus().subscribe([](bool focused) { FrameEvents::queueFocus(focused); });
}

Runtime::~Runtime() {
    Application::onPause().unsubscribe(m_pauseToken);
    Application::onFocus().unsubscribe(m_focusToken);
}

bool Runtime::replaying() const {
    return m_options.replay && m_options.input && m_options.input->hasFrames();
}

bool Runtime::limitReached() const {
    if (m_options.frames && m_frames >= *m_options.frames) return true;
    if (m_options.seconds && Time::realtimeAsDouble() + 1e-9 >= *m_options.seconds) return true;
    if (replaying() && !m_options.frames && !m_options.seconds &&
        m_frames >= m_options.input->frameLengths().size())
        return true;
    return false;
}

// The length of the frame about to run: a recording's own, the fixed one, or the measured one.
double Runtime::frameLength(double measured) const {
    double fixed = 1.0 / std::max(1, Time::targetFrameRate());
    if (replaying()) {
        const std::vector<double>& lengths = m_options.input->frameLengths();
        return m_frames < lengths.size() ? lengths[m_frames] : fixed;
    }
    if (m_options.deterministic || m_frames == 0) return fixed;
    return measured;
}

void Runtime::pace(double frameStart) const {
    int fps = Time::targetFrameRate();
    if (m_options.deterministic || replaying() || fps <= 0 || m_platform->pacesFrames()) return;
    double remaining = frameStart + 1.0 / fps - wallClock();
    if (remaining > 0) std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
}

int Runtime::run(const std::string& firstScene) {
    bool deterministic = m_options.deterministic || replaying();
    Time::reset();
    Time::setDeterministic(deterministic);
    Random::seed(m_options.seed);
    Input::reset();
    FrameEvents::clear();
    Application::clearQuitRequest();
    std::optional<InputPlayer> player;
    if (m_options.input) player.emplace(*m_options.input);
    std::optional<InputRecorder> recorder;
    if (m_options.record) recorder.emplace(m_options.seed);

    // A deterministic run keeps sound on the simulated clock, so a clip ends on the same frame
    // every run; it hears nothing, so nothing is mixed. A live run plays to the default output
    // (silent when the machine has none).
    if (deterministic)
        AudioDevice::openClock();
    else
        AudioDevice::openOutput();

    SceneManager::loadScene(firstScene);
    double lastFrameStart = wallClock();
    while (!limitReached() && !Application::quitRequested()) {
        double frameStart = wallClock();
        if (!m_platform->pollEvents()) break;
        // Queued now, handled by the frame once its time has begun.
        if (player) {
            if (replaying())
                player->deliverFrame(m_frames + 1);
            else
                player->deliverUntil(Time::realtimeAsDouble());
        }
        SceneManager::advance();

        double delta = frameLength(frameStart - lastFrameStart);
        lastFrameStart = frameStart;

        Scene* scene = SceneManager::activeScene();
        if (!scene->service<FrameEvents>()) scene->addService<FrameEvents>(*scene);
        scene->frame(delta);
        if (recorder) recorder->frameEnded(delta);
        m_platform->present(*scene);
        if (deterministic) AudioDevice::current().advance(delta);
        Input::endFrame();
        ++m_frames;
        pace(frameStart);
    }

    // Taken while the last scene still exists, so the game can report its own state.
    m_summary = nlohmann::json::object();
    m_summary["frames"] = m_frames;
    // Microseconds are plenty, and hide the float dust of summing 1/60 s frames.
    m_summary["seconds"] = std::round(Time::realtimeAsDouble() * 1e6) / 1e6;
    if (m_summaryHook) m_summaryHook(m_summary);
    SceneManager::shutdown();
    Http::shutdown(); // requests still running are dropped with the scenes that made them
    AudioDevice::close();

    int status = 0;
    if (m_options.screenshot && !m_platform->saveScreenshot(*m_options.screenshot)) {
        Log::notice(LogType::Error, "could not write the screenshot " + m_options.screenshot->string() +
                                        " (this run draws no picture; --headless draws only with --screenshot)");
        status = 1;
    }
    if (recorder) {
        recorder->finish();
        if (!recorder->timeline().save(*m_options.record)) status = 1;
    }
    return status;
}

} // namespace engine
