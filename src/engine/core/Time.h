#pragma once

#include <cstdint>

namespace engine {

// The process clock, advanced once per frame by the scene's frame loop. "Real" time is the sum
// of the unscaled frame lengths: fixed in deterministic runs, measured on the wall clock by the
// platform in live ones. Nothing here reads the wall clock, so a run with the same seed, input
// and frame lengths is identical every time.
class Time {
public:
    static constexpr double kFixedDeltaTime = 0.02;
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

    static float deltaTime();         // scaled; the fixed step inside fixedUpdate
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static float time();              // scaled time since start-up (fixed time inside fixedUpdate)
    static float unscaledTime();
    static float fixedTime();
    static float timeSinceLevelLoad();
    static float realtimeSinceStartup();
    static double timeAsDouble();
    static double realtimeAsDouble();
    static std::uint64_t frameCount();
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    static bool inFixedStep();
    // How far the frame has run into the next fixed step, in [0, 1): interpolated bodies are
    // drawn this far between their last two step poses.
    static float fixedStepFraction();

    // Whether frame lengths are given (fixed, or a recording's) rather than measured; set by the runtime.
    static void setDeterministic(bool deterministic);
    static bool deterministic();

    // The frame loop's side: everything below is called by Scene.
    static void reset();
    static void markLevelLoaded();
    // Starts a frame whose unscaled length is realDelta; returns the scaled length to simulate.
    static double beginFrame(double realDelta);
    static void beginFixedStep();
    static void endFixedStep();
    static void setFixedStepFraction(double fraction);
};

} // namespace engine
