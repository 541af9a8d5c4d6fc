/*
 * Runs the splash as one coroutine: OnAwakeEvent shows both layers and starts it, then showSplash
 * waits, fades the logo, waits again and fades the background. IsFinished changes before each
 * event is raised, so handlers read the new state.
 */
#include "core/SplashScreenManager.h"

#include "engine/core/Time.h"

namespace glidepath {

void SplashScreenManager::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    if (!ShowSplash) return;
    IsFinished = false;
    m_LogoOpacity = 1.0f;
    m_BackgroundOpacity = 1.0f;
    OnSplashScreenShownStart.raise();
    startCoroutine(showSplash());
}

engine::Coroutine SplashScreenManager::showSplash() {
    // Real time: the splash does not follow the game's time scale.
    co_await engine::waitSecondsRealtime(LogoFadeDelay);
    for (float t = 0.0f; t < LogoFadeDuration; t += engine::Time::unscaledDeltaTime()) {
        m_LogoOpacity = 1.0f - t / LogoFadeDuration;
        co_await engine::nextFrame();
    }
    // The loop exits before it writes a final 0, and with a duration of 0 it never runs at all.
    m_LogoOpacity = 0.0f;
    co_await engine::waitSecondsRealtime(BackgroundFadeDelay);
    for (float t = 0.0f; t < BackgroundFadeDuration; t += engine::Time::unscaledDeltaTime()) {
        m_BackgroundOpacity = 1.0f - t / BackgroundFadeDuration;
        co_await engine::nextFrame();
    }
    m_BackgroundOpacity = 0.0f;
    IsFinished = true;
    OnSplashScreenShownFinished.raise();
}

} // namespace glidepath
