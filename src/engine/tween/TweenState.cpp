#include "engine/tween/TweenState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

double TweenState::span() const {
    return delay + duration * std::max(loops, 1);
}

void TweenState::seek(double t) {
    if (m_killed) return;
    const std::uint64_t seekId = ++m_seekCount;
    auto interrupted = [&] { return m_killed || m_seekCount != seekId; };
    m_elapsed = std::max(0.0, t);
    if (!m_started) {
        if (m_elapsed < delay) return;
        m_started = true;
        captureStart();
        run(onStart);
        if (interrupted()) return;
    }

    const double active = std::max(0.0, m_elapsed - delay);
    const bool finite = loops >= 0;
    const int passes = std::max(loops, 1);
    int cycle = 0;
    double fraction = 1.0;
    bool done = false;
    if (duration <= 0.0) {
        // Nothing to animate over: it reaches its end at once (an endless loop of nothing ends too).
        done = true;
        cycle = finite ? passes - 1 : 0;
    } else if (finite && active >= duration * passes) {
        done = true;
        cycle = passes - 1;
    } else {
        cycle = int(std::floor(active / duration));
        fraction = active / duration - cycle;
    }
    if (loopType == LoopType::Yoyo && cycle % 2 == 1) fraction = 1.0 - fraction;

    apply(cycle, evaluateEase(ease, float(fraction), easeParams));
    if (interrupted()) return;
    run(onUpdate);
    if (interrupted()) return;

    const int cyclesDone = done ? passes : cycle;
    if (cyclesDone > m_cyclesDone) {
        m_cyclesDone = cyclesDone;
        // Once per advance even when a long frame crossed several passes.
        run(onStepComplete);
        if (interrupted()) return;
    } else if (cyclesDone < m_cyclesDone) {
        m_cyclesDone = cyclesDone;
    }

    if (done && !m_completed) {
        m_completed = true;
        run(onComplete);
        if (autoKill && !nested) m_killed = true;
    } else if (!done) {
        m_completed = false;
    }
}

void TweenState::complete() {
    // Completing from a callback of the completing seek would recurse for ever.
    if (m_killed || m_completed || m_completing) return;
    if (loops < 0) {
        // End the pass in progress: the tween becomes one that has exactly that many passes.
        double active = std::max(0.0, m_elapsed - delay);
        loops = duration > 0.0 ? int(std::floor(active / duration)) + 1 : 1;
    }
    m_completing = true;
    seek(span());
    m_completing = false;
}

void TweenState::rewind() {
    m_elapsed = 0;
    m_cyclesDone = 0;
    m_completed = false;
}

void TweenState::setCallback(std::function<void()>& slot, std::function<void()> fn) {
    if (m_runningCallbacks > 0 && slot) m_replacedCallbacks.push_back(std::move(slot));
    slot = std::move(fn);
}

void TweenState::runCallback(const std::function<void()>& fn) {
    ++m_runningCallbacks;
    struct Leave {
        TweenState& state;
        ~Leave() {
            if (--state.m_runningCallbacks == 0) state.m_replacedCallbacks.clear();
        }
    } leave{*this};
    fn();
}

} // namespace engine
