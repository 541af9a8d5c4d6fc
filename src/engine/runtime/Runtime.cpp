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
#include "engine/runtime/SceneManager.h"

namespace engine {

Runtime::Runtime(RuntimeOptions options, std::unique_ptr<Platform> platform)
    : m_options(std::move(options)), m_platform(platform ? std::move(platform) : std::make_unique<Platform>()) {
    m_pauseToken = Application::onPause().subscribe([](bool paused) {
        if (Scene* scene = SceneManager::activeScene()) scene->notifyApplicationPause(paused);
    });
    m_focusToken = Application::onFocus().subscribe([](bool focused) {
        if (Scene* scene = SceneManager::activeScene()) scene->notifyApplicationFocus(focused);
    });
}

Runtime::~Runtime() {
    Application::onPause().unsubscribe(m_pauseToken);
    Application::onFocus().unsubscribe(m_focusToken);
}

bool Runtime::limitReached() const {
    if (m_options.frames && m_frames >= *m_options.frames) return true;
    if (m_options.seconds && Time::realtimeAsDouble() + 1e-9 >= *m_options.seconds) return true;
    return false;
}

void Runtime::pace(double frameStart) const {
    int fps = Time::targetFrameRate();
    if (m_options.deterministic || fps <= 0 || m_platform->pacesFrames()) return;
    double remaining = frameStart + 1.0 / fps - Time::realtimeAsDouble();
    if (remaining > 0) std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
}

int Runtime::run(const std::string& firstScene) {
    Time::reset();
    Time::setDeterministic(m_options.deterministic);
    Random::seed(m_options.seed);
    Input::reset();
    Application::clearQuitRequest();
    std::optional<InputPlayer> player;
    if (m_options.input) player.emplace(*m_options.input);
    std::optional<InputRecorder> recorder;
    if (m_options.record) recorder.emplace();

    // A deterministic run mixes sound on the simulated clock, so a clip ends on the same frame
    // every run; a live run plays to the default output (silent when the machine has none).
    if (m_options.deterministic)
        AudioDevice::openLoopback();
    else
        AudioDevice::openOutput();

    SceneManager::loadScene(firstScene);
    double lastFrameStart = Time::realtimeAsDouble();
    while (!limitReached() && !Application::quitRequested()) {
        double frameStart = Time::realtimeAsDouble();
        if (!m_platform->pollEvents()) break;
        if (player) player->deliverUntil(frameStart);
        SceneManager::advance();

        int fps = std::max(1, Time::targetFrameRate());
        double delta = m_options.deterministic ? 1.0 / fps : frameStart - lastFrameStart;
        if (m_frames == 0 && !m_options.deterministic) delta = 1.0 / fps;
        lastFrameStart = frameStart;

        Scene* scene = SceneManager::activeScene();
        scene->frame(delta);
        m_platform->present(*scene);
        if (m_options.deterministic) AudioDevice::current().advance(delta);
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
    AudioDevice::close();

    int status = 0;
    if (m_options.screenshot && !m_platform->saveScreenshot(*m_options.screenshot)) {
        Log::notice(LogType::Error, "could not write the screenshot " + m_options.screenshot->string() +
                                        " (this run draws no picture; --headless draws only with --screenshot)");
        status = 1;
    }
    if (recorder && m_options.record && !recorder->timeline().save(*m_options.record)) status = 1;
    return status;
}


} // namespace engine
