#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/InputTimeline.h"
#include "engine/runtime/Platform.h"

namespace engine {

struct RuntimeOptions {
    // Fixed frame lengths instead of measured ones: the same seed and input give the same run.
    bool deterministic = true;
    std::optional<std::uint64_t> frames;  // stop after this many frames
    std::optional<double> seconds;        // or after this much simulated time
    std::uint32_t seed = 1;
    std::optional<InputTimeline> input;   // scripted pointer and keys
    // The input is a recording to run frame for frame: its frame lengths (the run is then
    // deterministic whatever `deterministic` says), its events on their frames, and, without a
    // frame or time limit, exactly as many frames as it recorded. A timeline without frame
    // lengths plays by its times.
    bool replay = false;
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> screenshot; // written after the last frame
};

// The frame loop: platform events, scripted input, scene switches, one scene frame, drawing.
class Runtime {
public:
    Runtime(RuntimeOptions options, std::unique_ptr<Platform> platform);
    ~Runtime();

    // Runs from the named scene until the frame or time limit, a quit request or a closed
    // window, then tears the scene down. Returns the process exit status.
    int run(const std::string& firstScene);

    // Called at exit to add the game's fields to the summary.
    void setSummaryHook(std::function<void(nlohmann::json&)> hook) { m_summaryHook = std::move(hook); }
    // The summary of the finished run: frames, seconds and whatever the hook added.
    const nlohmann::json& summary() const { return m_summary; }

    std::uint64_t framesRun() const { return m_frames; }

private:
    bool replaying() const;
    bool limitReached() const;
    double frameLength(double measured) const;
    void pace(double frameStart) const;

    RuntimeOptions m_options;
    std::unique_ptr<Platform> m_platform;
    std::function<void(nlohmann::json&)> m_summaryHook;
    nlohmann::json m_summary;
    std::uint64_t m_frames = 0;
    std::uint64_t m_pauseToken = 0;
    std::uint64_t m_focusToken = 0;
};

} // namespace engine
