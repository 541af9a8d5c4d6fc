#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One entry of a scripted or recorded input timeline.
struct TimedInput {
    enum class Type { Down, Move, Up, Key };
    double t = 0;      // seconds since start-up (simulated in deterministic runs)
    Type type = Type::Key;
    Vec2 position{0}; // window pixels, origin top left
    std::string key;  // SDL key name, for Key
};

// A pointer and keyboard script in the format `--input` reads and `--record` writes:
//   {"events": [{"t": 1.5, "type": "down", "x": 270, "y": 800}, {"t": 3.0, "type": "key", "key": "F1"}]}
class InputTimeline {
public:
    // Throws engine::JsonError naming the file and the offending event.
    static InputTimeline load(const std::filesystem::path& file);
    static InputTimeline parse(const std::string& text, const std::string& fileName);

    void add(TimedInput event) { m_events.push_back(std::move(event)); }
    const std::vector<TimedInput>& events() const { return m_events; }
    std::string toJson() const;
    // Writes the file; false (with a notice in the log) when it cannot be written.
    bool save(const std::filesystem::path& file) const;

private:
    std::vector<TimedInput> m_events;
};

// Feeds a timeline to engine::Input as time passes. A key event is a press: down now, up on
// the next frame.
class InputPlayer {
public:
    explicit InputPlayer(InputTimeline timeline) : m_timeline(std::move(timeline)) {}
    // Delivers every event due by `now`.
    void deliverUntil(double now);
    bool finished() const { return m_next >= m_timeline.events().size() && m_keysToRelease.empty(); }

private:
    InputTimeline m_timeline;
    std::size_t m_next = 0;
    std::vector<std::string> m_keysToRelease;
};

// Records the live pointer and key presses with their times, for --record.
class InputRecorder {
public:
    InputRecorder();
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;
    const InputTimeline& timeline() const { return m_timeline; }

private:
    InputTimeline m_timeline;
    std::uint64_t m_pointerToken = 0;
    std::uint64_t m_keyToken = 0;
};

} // namespace engine
