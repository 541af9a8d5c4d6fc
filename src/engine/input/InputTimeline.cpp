/*
 * Reads, writes, plays and records timelines of timed input. Loading validates the JSON entry by
 * entry and throws at the first bad value, so a player can rely on events being in order.
 * InputPlayer walks the events with an index that only moves forward and queues the due ones on
 * Input, keeping pressed keys in a list until their release is due. InputRecorder works the other
 * way: it subscribes to Input's events, stamps each with the current frame and clock, and fills in
 * a key's release on the entry of its press.
 */
#include "engine/input/InputTimeline.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"

namespace engine {
namespace {

// These names are the ones readEvent accepts; a name changed here alone would make saved timelines
// unreadable.
const char* typeName(TimedInput::Type type) {
    switch (type) {
    case TimedInput::Type::Down: return "down";
    case TimedInput::Type::Move: return "move";
    case TimedInput::Type::Up: return "up";
    case TimedInput::Type::Key: return "key";
    }
    return "key";
}

// Read as an int, so frames run from 1 to 2147483647, and the check comes before the cast because
// a negative number would wrap to a huge frame.
std::uint64_t readFrame(const JsonReader& e, const std::string& key) {
    int frame = e.require<int>(key);
    if (frame < 1) e.at(key).fail("frames count from 1");
    return std::uint64_t(frame);
}

// A script plays until a second after its last event, so a time far in the future would keep a
// headless run going for good: no event may come later than a day of play.
constexpr double k_LatestEventTime = 86400.0;

double readTime(const JsonReader& e, const std::string& key) {
    double t = e.require<double>(key);
    if (t < 0) e.at(key).fail("time must not be negative");
    if (t > k_LatestEventTime) e.at(key).fail("time must be at most 86400 s (a day of play)");
    return t;
}

// The type decides which keys are allowed, so unknown keys are rejected only once it is known: "x"
// on a key event or "release" on a "down" is an error.
TimedInput readEvent(const JsonReader& e) {
    TimedInput event;
    event.t = readTime(e, "t");
    if (e.has("frame")) event.frame = readFrame(e, "frame");
    std::string type = e.require<std::string>("type");
    if (type == "key") {
        e.rejectUnknownKeys({"t", "frame", "type", "key", "release", "releaseFrame"});
        event.type = TimedInput::Type::Key;
        event.key = e.require<std::string>("key");
        if (event.key.empty()) e.at("key").fail("key name must not be empty");
        if (e.has("release")) {
            event.release = readTime(e, "release");
            // Equal times pass: a key may go down and up within one frame.
            if (*event.release < event.t) e.at("release").fail("a key is released after it is pressed");
        }
        if (e.has("releaseFrame")) {
            event.releaseFrame = readFrame(e, "releaseFrame");
            if (event.frame && *event.releaseFrame < *event.frame)
                e.at("releaseFrame").fail("a key is released after it is pressed");
        }
        return event;
    }
    if (type == "down")
        event.type = TimedInput::Type::Down;
    else if (type == "move")
        event.type = TimedInput::Type::Move;
    else if (type == "up")
        event.type = TimedInput::Type::Up;
    else
        e.at("type").fail("unknown event type \"" + type + "\" (expected down, move, up or key)");
    e.rejectUnknownKeys({"t", "frame", "type", "x", "y"});
    event.position = Vec2(e.require<float>("x"), e.require<float>("y"));
    return event;
}

// A recording's events must each name a frame that it ran (a key may be released on the frame
// after the last: it was still held when the recording ended).
void checkFrames(const JsonReader& root, const InputTimeline& timeline) {
    // Item i of the JSON array and event i of the timeline are the same entry, because
    // fromDocument adds one event per item in order. That lets an error name the item's path. With
    // 3 recorded frames, an event on frame 4 fails, while a releaseFrame of 4 passes and 5 fails.
    std::uint64_t frames = timeline.frameLengths().size();
    std::vector<JsonReader> items = root.items("events");
    std::uint64_t previous = 1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TimedInput& event = timeline.events()[i];
        if (!event.frame) items[i].fail("a recording with frameLengths gives every event its frame");
        if (*event.frame > frames) items[i].at("frame").fail("after the last recorded frame");
        if (*event.frame < previous) items[i].at("frame").fail("events must be in frame order");
        previous = *event.frame;
        if (event.releaseFrame && *event.releaseFrame > frames + 1)
            items[i].at("releaseFrame").fail("after the end of the recording");
    }
}

InputTimeline fromDocument(const JsonDocument& doc) {
    JsonReader root(doc);
    root.rejectUnknownKeys({"events", "seed", "frameLengths"});
    InputTimeline timeline;
    if (root.has("seed")) {
        // Checked on the raw JSON value because JsonReader's int stops at 2147483647, half of the
        // seed's range. A seed written as 7.0 or -1 is not an unsigned number and is refused.
        const nlohmann::json& seed = root.at("seed").json();
        if (!seed.is_number_unsigned() || seed.get<std::uint64_t>() > UINT32_MAX)
            root.at("seed").fail("expected a whole number from 0 to 4294967295");
        timeline.setSeed(seed.get<std::uint32_t>());
    }
    if (root.has("frameLengths"))
        for (const JsonReader& length : root.items("frameLengths")) {
            double seconds = length.as<double>();
            if (!(seconds >= 0)) length.fail("a frame length must not be negative");
            timeline.addFrame(seconds);
        }
    double previous = 0;
    for (const JsonReader& e : root.items("events")) {
        TimedInput event = readEvent(e);
        // Equal times are allowed and keep their file order. The player stops at the first event
        // not yet due, so an earlier time further down would be delivered late.
        if (event.t < previous) e.at("t").fail("events must be in time order");
        previous = event.t;
        timeline.add(std::move(event));
    }
    // Runs last since it needs both the frame lengths and the events. An empty "frameLengths"
    // array counts as none, and the timeline is then a plain script.
    if (timeline.hasFrames()) checkFrames(root, timeline);
    return timeline;
}

} // namespace

// The temporary document lives until fromDocument returns, which matters because the readers
// inside hold pointers into it.
InputTimeline InputTimeline::load(const std::filesystem::path& file) { return fromDocument(loadJsonFile(file)); }

InputTimeline InputTimeline::parse(const std::string& text, const std::string& fileName) {
    return fromDocument(parseJson(text, fileName));
}

std::string InputTimeline::toJson() const {
    nlohmann::json events = nlohmann::json::array();
    for (const TimedInput& e : m_events) {
        // A braced list of pairs that each start with a string becomes a JSON object, not an
        // array.
        nlohmann::json j = {{"t", e.t}, {"type", typeName(e.type)}};
        if (e.frame) j["frame"] = *e.frame;
        if (e.type == TimedInput::Type::Key) {
            j["key"] = e.key;
            if (e.release) j["release"] = *e.release;
            if (e.releaseFrame) j["releaseFrame"] = *e.releaseFrame;
        } else {
            j["x"] = e.position.x;
            j["y"] = e.position.y;
        }
        events.push_back(std::move(j));
    }
    nlohmann::json document = {{"events", events}};
    if (m_seed) document["seed"] = *m_seed;
    // Dumped with full precision, so a replay adds up exactly the same clock.
    if (!m_frameLengths.empty()) document["frameLengths"] = m_frameLengths;
    return document.dump(1);
}

bool InputTimeline::save(const std::filesystem::path& file) const {
    std::ofstream out(file);
    out << toJson() << "\n";
    // One check covers a failed open too: writes to a stream that did not open do nothing and
    // leave it failed.
    if (!out) {
        Log::notice(LogType::Error, "could not write the input recording " + file.string());
        return false;
    }
    return true;
}

// `now` is the coming frame's number or its start time; a held key's release is in the same unit.
void InputPlayer::deliver(double now, bool byFrame) {
    // A tiny tolerance: t = 1.5 is due in the frame whose clock reads 1.4999999.
    auto due = [now](double at) { return at <= now + 1e-6; };
    // Only keys released on this frame go up: a plain press (no release) on the next delivery.
    auto releaseFrom = [&](std::size_t first, bool plainPresses) {
        for (std::size_t i = first; i < m_keysToRelease.size();) {
            const HeldKey& held = m_keysToRelease[i];
            if (held.release ? !due(*held.release) : !plainPresses) {
                ++i;
                continue;
            }
            // Queued before the erase, since held refers to the element being removed. The index
            // then stays put, as the next key has moved into this slot.
            Input::queueKeyUp(held.key);
            m_keysToRelease.erase(m_keysToRelease.begin() + std::ptrdiff_t(i));
        }
    };
    // Keys from earlier deliveries go up before new events are queued. If the same key is pressed
    // again now, the up must come first, or Input::keyDown would take the new press for a key
    // repeat and drop it.
    releaseFrom(0, true);
    std::size_t pressedBefore = m_keysToRelease.size();
    const auto& events = m_timeline.events();
    // Several overdue events are queued in one delivery. By frame, an event without a frame number
    // counts as frame 0 and is due at once.
    while (m_next < events.size() &&
           due(byFrame ? double(events[m_next].frame.value_or(0)) : events[m_next].t)) {
        const TimedInput& e = events[m_next++];
        switch (e.type) {
        case TimedInput::Type::Down: Input::queuePointerDown(e.position); break;
        case TimedInput::Type::Move: Input::queuePointerMove(e.position); break;
        case TimedInput::Type::Up: Input::queuePointerUp(e.position); break;
        case TimedInput::Type::Key: {
            // When playing by frame the release time is ignored, even if there is one. A press on
            // frame 3 with no releaseFrame goes down in delivery 3 and up in delivery 4.
            std::optional<double> release = e.release;
            if (byFrame)
                release = e.releaseFrame ? std::optional<double>(double(*e.releaseFrame)) : std::nullopt;
            Input::queueKeyDown(e.key);
            m_keysToRelease.push_back({e.key, release});
            break;
        }
        }
    }
    // A key pressed and released within this frame goes up after the frame's other events, as
    // it did when it was recorded.
    releaseFrom(pressedBefore, false);
}

void InputPlayer::deliverUntil(double now) { deliver(now, false); }

// Frame numbers are a whole unit apart, so the tolerance in deliver cannot pull in the next
// frame's events.
void InputPlayer::deliverFrame(std::uint64_t frame) { deliver(double(frame), true); }

InputRecorder::InputRecorder(std::uint32_t seed) : m_frameStart(Time::realtimeAsDouble()) {
    m_timeline.setSeed(seed);
    // Stamped with the frame taking the event and the clock as that frame began, which is
    // when a script's event of that time is taken too.
    auto stamp = [this](TimedInput& e) {
        e.t = m_frameStart;
        // The current frame's length is added only when it ends: with two lengths stored, the
        // running frame is number 3. frameEnded must therefore come after that frame's dispatch.
        e.frame = m_timeline.frameLengths().size() + 1;
    };
    m_pointerToken = Input::onPointer().subscribe([this, stamp](const PointerEvent& p) {
        TimedInput e;
        stamp(e);
        e.type = p.type == PointerEvent::Type::Down ? TimedInput::Type::Down
                 : p.type == PointerEvent::Type::Up ? TimedInput::Type::Up
                                                    : TimedInput::Type::Move;
        e.position = p.position;
        m_timeline.add(e);
    });
    m_keyToken = Input::onKeyPressed().subscribe([this, stamp](const std::string& key) {
        TimedInput e;
        stamp(e);
        e.type = TimedInput::Type::Key;
        e.key = key;
        // The size before the add is the index the new press will get. An index stays valid when
        // the vector grows, where a pointer might not.
        m_heldKeys.push_back(m_timeline.events().size());
        m_timeline.add(e);
    });
    m_keyUpToken = Input::onKeyReleased().subscribe([this, stamp](const std::string& key) {
        auto held = std::find_if(m_heldKeys.begin(), m_heldKeys.end(),
                                 [&](std::size_t i) { return m_timeline.events()[i].key == key; });
        if (held == m_heldKeys.end()) return; // pressed before the recording began
        TimedInput up;
        stamp(up);
        TimedInput& press = m_timeline.events()[*held];
        press.release = up.t;
        press.releaseFrame = up.frame;
        m_heldKeys.erase(held);
    });
}

// The handlers capture this object, so they must be gone from Input's static events before it is.
InputRecorder::~InputRecorder() {
    Input::onPointer().unsubscribe(m_pointerToken);
    Input::onKeyPressed().unsubscribe(m_keyToken);
    Input::onKeyReleased().unsubscribe(m_keyUpToken);
}

// The start of the next frame is the sum so far: from 0, two frames of 0.5 s stamp the third
// frame's events with t = 1.0.
void InputRecorder::frameEnded(double length) {
    m_timeline.addFrame(length);
    m_frameStart += length;
}

// Call after the last frameEnded. The release frame is then one past the recorded frames, the
// furthest checkFrames accepts. Clearing the list makes a second call do nothing.
void InputRecorder::finish() {
    for (std::size_t i : m_heldKeys) {
        TimedInput& press = m_timeline.events()[i];
        press.release = m_frameStart;
        press.releaseFrame = m_timeline.frameLengths().size() + 1;
    }
    m_heldKeys.clear();
}

} // namespace engine
