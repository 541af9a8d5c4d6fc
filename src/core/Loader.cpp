/*
 * Three coroutines work together through shared fields: progress() fills the bar, loading() loads
 * the scene with activation held back, and stop(), started once the load is ready, waits and then
 * allows the switch.
 */
#include "core/Loader.h"

namespace glidepath {

namespace {

constexpr float k_SliderStep = 0.01f;
// The bar stops here until the switch is allowed; the load reports the same value when ready.
constexpr float k_ReadyProgress = 0.9f;

} // namespace

void Loader::awake() {
    Behaviour::awake();
    startCoroutine(progress());
    startCoroutine(loading());
}

engine::Coroutine Loader::progress() {
    while (Slider < k_ReadyProgress) {
        Slider += k_SliderStep;
        co_await engine::nextFrame();
    }
}

engine::Coroutine Loader::loading() {
    co_await engine::nextFrame();
    m_Load = engine::SceneManager::loadSceneAsync(SceneName);
    m_Load->setAllowSceneActivation(false);
    while (!m_Load->isDone()) {
        // The flag keeps later frames of this loop from starting stop() again.
        if (m_Load->progress() >= k_ReadyProgress && !m_IsInitStop) {
            m_IsInitStop = true;
            startCoroutine(stop());
        }
        if (m_IsSwitchAllowed) m_Load->setAllowSceneActivation(true);
        co_await engine::nextFrame();
    }
}

engine::Coroutine Loader::stop() {
    co_await engine::waitSeconds(DelayToSwitchScene);
    // A full bar also ends progress() if it is still filling.
    Slider = 1.0f;
    m_IsSwitchAllowed = true;
}

} // namespace glidepath
