/*
 * Runs a countdown overlay as a coroutine and calls back when the ad should show and when the
 * overlay closes. Showing stores both callbacks and restarts the countdown, which updates the
 * number and ends by closing; each callback is moved out before it runs, so it fires at most once.
 */
#include "ads/AdsInterstitialPreview.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace QuarrixSDKSlim {

void AdsInterstitialPreview::awake() {
    SetRefs();
}

void AdsInterstitialPreview::SetRefs() {
    if (!Root)
        if (engine::GameObject* root = gameObject().findChild("Root")) Root = root;
    if (!CountText)
        if (engine::GameObject* count = gameObject().findDeep("Count"))
            CountText = count->getComponent<engine::Text>();
}

void AdsInterstitialPreview::Show(std::function<void()> i_ShowCallback,
                                  std::function<void()> i_CloseCallback) {
    if (!IsEnabled) {
        if (i_ShowCallback) i_ShowCallback();
        if (i_CloseCallback) i_CloseCallback();
        return;
    }
    m_ShowCallback = std::move(i_ShowCallback);
    m_CloseCallback = std::move(i_CloseCallback);
    display(StepCount);
    if (Root) Root->setActive(true);
    // A countdown still running is stopped first, or two would share the text and the callbacks.
    if (m_Countdown) stopCoroutine(m_Countdown);
    m_Countdown = {};
    m_Countdown = startCoroutine(countdown());
}

engine::Coroutine AdsInterstitialPreview::countdown() {
    int step = StepCount;
    display(step);
    for (;;) {
        co_await engine::waitSecondsRealtime(DelayPerStep);
        // With 3 steps of 0.5 s, the callback runs at 1.5 s, just before 0 is displayed, and the
        // overlay closes at 2 s.
        if (step == 1 && m_ShowCallback) {
            // Forgotten before it runs, so the ad is asked for once whatever the callback does.
            auto show = std::move(m_ShowCallback);
            m_ShowCallback = nullptr;
            show();
        }
        --step;
        if (step < 0) {
            close();
            co_return;
        }
        display(step);
    }
}

void AdsInterstitialPreview::display(int i_Step) {
    if (CountText) CountText->setText(std::to_string(i_Step));
}

void AdsInterstitialPreview::close() {
    // Cleared first, so IsShowing() already answers false inside the close callback.
    m_Countdown = {};
    if (m_CloseCallback) {
        auto closeCallback = std::move(m_CloseCallback);
        m_CloseCallback = nullptr;
        closeCallback();
    }
    if (Root) Root->setActive(false);
}

} // namespace QuarrixSDKSlim
