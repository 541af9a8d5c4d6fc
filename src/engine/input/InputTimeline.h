#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One entry of a scripted or recorded input timeline.
struct TimedInput {
    enum class Type { Down, Move, Up, Key };
    double t = 0; // seconds since start-up when the frame that takes it begins
    Type type = Type::Key;
    Vec2 position{0}; // window pixels, origin top left
    std::string key;  // SDL key name, for Key
    // Recordings: the frame that took the event (Time::frameCount() inside that frame).
    std::optional<std::uint64_t> frame{};
    // Recordings, for Key: the key is held until then instead of being released a frame later.
    std::optional<double> release{};
    std::optional<std::uint64_t> releaseFrame{};
};

// A pointer and keyboard script in the format `--input` reads and `--record` writes:
//   {"events": [{"t": 1.5, "type": "down", "x": 270, "y": 800}, {"t": 3.0, "type": "key", "key": "F1"}]}
// A recording adds the seed, every frame's length ("frameLengths") and each event's frame, so
// it can be replayed frame for frame; as a script it still plays by the times alone.
class InputTimeline {
public:
    // Throws engine::JsonError naming the file and the offending event.
    static InputTimeline load(const std::filesystem::path& file);
    static InputTimeline parse(const std::string& text, const std::string& fileName);

    void add(TimedInput event) { m_events.push_back(std::move(event)); }
    const std::vector<TimedInput>& events() const { return m_events; }
    std::vector<TimedInput>& events() { return m_events; }

    // A recording's frames, in order: the unscaled length of each.
    void addFrame(double length) { m_frameLengths.push_back(length); }
    const std::vector<double>& frameLengths() const { return m_frameLengths; }
    // True for a recording that can be replayed frame for frame.
    bool hasFrames() const { return !m_frameLengths.empty(); }
    void setSeed(std::uint32_t seed) { m_seed = seed; }
    std::optional<std::uint32_t> seed() const { return m_seed; }

    std::string toJson() const;
    // Writes the file; false (with a notice in the log) when it cannot be written.
    bool save(const std::filesystem::path& file) const;

private:
    std::vector<TimedInput> m_events;
    std::vector<double> m_frameLengths;
    std::optional<std::uint32_t> m_seed;
};

// Queues a timeline's events on engine::Input as the run goes on; the frame then dispatches
// them. A key event is a press: down, then up a frame later unless the timeline says when.
class InputPlayer {
public:
    explicit InputPlayer(InputTimeline timeline) : m_timeline(std::move(timeline)) {}
    // By time: queues every event due by `now`, the clock as the coming frame begins.
    void deliverUntil(double now);
    // Frame for frame (a recording): queues the events taken by that frame.
    void deliverFrame(std::uint64_t frame);
    bool finished() const { return m_next >= m_timeline.events().size() && m_keysToRelease.empty(); }
    const InputTimeline& timeline() const { return m_timeline; }

private:
    struct HeldKey {
        std::string key;
        std::optional<double> release; // a time or a frame, as the player goes
    };
    void deliver(double now, bool byFrame);

    InputTimeline m_timeline;
    std::size_t m_next = 0;
    std::vector<HeldKey> m_keysToRelease;
};

// Records what the input layer dispatches, with each event's time and frame, and each frame's
// length, for --record.
class InputRecorder {
public:
    explicit InputRecorder(std::uint32_t seed);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // The runtime's side: after each frame, its unscaled length.
    void frameEnded(double length);
    // Keys still held when the run ends are released on the frame after the last one.
    void finish();
    const InputTimeline& timeline() const { return m_timeline; }

private:
    InputTimeline m_timeline;
    std::vector<std::size_t> m_heldKeys; // indices of key presses not yet released
    // The clock as the current frame began, summed as Time sums it, so a script's times match.
    double m_frameStart = 0;
    std::uint64_t m_pointerToken = 0;
    std::uint64_t m_keyToken = 0;
    std::uint64_t m_keyUpToken = 0;
};

} // namespace engine
