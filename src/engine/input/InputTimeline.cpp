#include "engine/input/InputTimeline.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"

namespace engine {
namespace {

const char* typeName(TimedInput::Type type) {
    switch (type) {
    case TimedInput::Type::Down: return "down";
    case TimedInput::Type::Move: return "move";
    case TimedInput::Type::Up: return "up";
    case TimedInput::Type::Key: return "key";
    }
    return "key";
}

TimedInput readEvent(const JsonReader& e) {
    TimedInput event;
    event.t = e.require<double>("t");
    if (event.t < 0) e.at("t").fail("time must not be negative");
    std::string type = e.require<std::string>("type");
    if (type == "key") {
        e.rejectUnknownKeys({"t", "type", "key"});
        event.type = TimedInput::Type::Key;
        event.key = e.require<std::string>("key");
        if (event.key.empty()) e.at("key").fail("key name must not be empty");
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
    e.rejectUnknownKeys({"t", "type", "x", "y"});
    event.position = Vec2(e.require<float>("x"), e.require<float>("y"));
    return event;
}

InputTimeline fromDocument(const JsonDocument& doc) {
    JsonReader root(doc);
    root.rejectUnknownKeys({"events"});
    InputTimeline timeline;
    double previous = 0;
    for (const JsonReader& e : root.items("events")) {
        TimedInput event = readEvent(e);
        if (event.t < previous) e.at("t").fail("events must be in time order");
        previous = event.t;
        timeline.add(std::move(event));
    }
    return timeline;
}

} // namespace

InputTimeline InputTimeline::load(const std::filesystem::path& file) { return fromDocument(loadJsonFile(file)); }

InputTimeline InputTimeline::parse(const std::string& text, const std::string& fileName) {
    return fromDocument(parseJson(text, fileName));
}

std::string InputTimeline::toJson() const {
    nlohmann::json events = nlohmann::json::array();
    for (const TimedInput& e : m_events) {
        nlohmann::json j = {{"t", e.t}, {"type", typeName(e.type)}};
        if (e.type == TimedInput::Type::Key)
            j["key"] = e.key;
        else {
            j["x"] = e.position.x;
            j["y"] = e.position.y;
        }
        events.push_back(std::move(j));
    }
    return nlohmann::json{{"events", events}}.dump(1);
}

bool InputTimeline::save(const std::filesystem::path& file) const {
    std::ofstream out(file);
    out << toJson() << "\n";
    if (!out) {
        Log::notice(LogType::Error, "could not write the input recording " + file.string());
        return false;
    }
    return true;
}

void InputPlayer::deliverUntil(double now) {
    for (const std::string& key : m_keysToRelease) Input::keyUp(key);
    m_keysToRelease.clear();
    const auto& events = m_timeline.events();
    // A tiny tolerance: t = 1.5 is due in the frame whose clock reads 1.4999999.
    while (m_next < events.size() && events[m_next].t <= now + 1e-6) {
        const TimedInput& e = events[m_next++];
        switch (e.type) {
        case TimedInput::Type::Down: Input::pointerDown(e.position); break;
        case TimedInput::Type::Move: Input::pointerMove(e.position); break;
        case TimedInput::Type::Up: Input::pointerUp(e.position); break;
        case TimedInput::Type::Key:
            Input::keyDown(e.key);
            m_keysToRelease.push_back(e.key);
            break;
        }
    }
}

InputRecorder::InputRecorder() {
    m_pointerToken = Input::onPointer().subscribe([this](const PointerEvent& p) {
        TimedInput e;
        e.t = Time::realtimeAsDouble();
        e.type = p.type == PointerEvent::Type::Down ? TimedInput::Type::Down
                 : p.type == PointerEvent::Type::Up ? TimedInput::Type::Up
                                                    : TimedInput::Type::Move;
        e.position = p.position;
        m_timeline.add(e);
    });
    m_keyToken = Input::onKeyPressed().subscribe([this](const std::string& key) {
        TimedInput e;
        e.t = Time::realtimeAsDouble();
        e.type = TimedInput::Type::Key;
        e.key = key;
        m_timeline.add(e);
    });
}

InputRecorder::~InputRecorder() {
    Input::onPointer().unsubscribe(m_pointerToken);
    Input::onKeyPressed().unsubscribe(m_keyToken);
}

} // namespace engine
