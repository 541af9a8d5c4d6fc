/*
 * Keeps one process-wide clock in a function-local static and answers time queries from it. A
 * frame begins with beginFrame, which advances the real and scaled totals; beginFixedStep and
 * endFixedStep then bracket each fixed step. Between those two calls deltaTime and timeAsDouble
 * switch to fixed time, so the same gameplay code works in both kinds of update.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {

struct Clock {
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double levelLoadTime = 0;
    double realtime = 0;
    std::uint64_t frameCount = 0;
    int targetFrameRate = 60;
    bool inFixedStep = false;
    double fixedStepFraction = 0;
    bool deterministic = false;
};

Clock& clock() {
    static Clock c;
    return c;
}

} // namespace

float Time::deltaTime() { return float(clock().inFixedStep ? kFixedDeltaTime : clock().deltaTime); }
float Time::unscaledDeltaTime() { return float(clock().unscaledDeltaTime); }
float Time::fixedDeltaTime() { return float(kFixedDeltaTime); }
float Time::timeScale() { return float(clock().timeScale); }
// A negative scale becomes 0, which stops scaled time while the unscaled totals keep running.
void Time::setTimeScale(float scale) { clock().timeScale = std::max(0.0f, scale); }
float Time::time() { return float(timeAsDouble()); }
double Time::timeAsDouble() { return clock().inFixedStep ? clock().fixedTime : clock().time; }
float Time::unscaledTime() { return float(clock().unscaledTime); }
float Time::fixedTime() { return float(clock().fixedTime); }
float Time::timeSinceLevelLoad() { return float(clock().time - clock().levelLoadTime); }
float Time::realtimeSinceStartup() { return float(realtimeAsDouble()); }
std::uint64_t Time::frameCount() { return clock().frameCount; }
int Time::targetFrameRate() { return clock().targetFrameRate; }
void Time::setTargetFrameRate(int fps) { clock().targetFrameRate = fps; }
bool Time::inFixedStep() { return clock().inFixedStep; }
float Time::fixedStepFraction() { return float(clock().fixedStepFraction); }
void Time::setFixedStepFraction(double fraction) { clock().fixedStepFraction = std::clamp(fraction, 0.0, 1.0); }
void Time::setDeterministic(bool d) { clock().deterministic = d; }
bool Time::deterministic() { return clock().deterministic; }

// Whole frames only, in live runs too: the platform measures each frame's length on the wall
// clock, so a recording of those lengths replays every real-time wait on the same frame.
double Time::realtimeAsDouble() { return clock().realtime; }

// The run's settings outlive a reset; the time scale returns to 1 and the totals and frame count
// to 0.
void Time::reset() {
    bool deterministic = clock().deterministic;
    int fps = clock().targetFrameRate;
    clock() = Clock{};
    clock().deterministic = deterministic;
    clock().targetFrameRate = fps;
}

void Time::markLevelLoaded() { clock().levelLoadTime = clock().time; }

double Time::beginFrame(double realDelta) {
    Clock& c = clock();
    realDelta = std::max(0.0, realDelta);
    c.unscaledDeltaTime = realDelta;
    c.unscaledTime += realDelta;
    c.realtime += realDelta;
    // The cap comes before the scale: a 0.5 s frame at scale 2 adds 0.5 to real time but 1/3 * 2,
    // about 0.667, to scaled time.
    c.deltaTime = std::min(realDelta, kMaximumDeltaTime) * c.timeScale;
    c.time += c.deltaTime;
    ++c.frameCount;
    return c.deltaTime;
}

void Time::beginFixedStep() {
    // Advanced before the step runs, so the first step after a reset sees time 0.02, not 0.
    clock().fixedTime += kFixedDeltaTime;
    clock().inFixedStep = true;
}

void Time::endFixedStep() { clock().inFixedStep = false; }

} // namespace engine
