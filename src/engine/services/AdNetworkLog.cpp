#include "engine/services/AdNetworkLog.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "engine/core/Application.h"

namespace engine {

namespace {

constexpr std::size_t kVisibleKeyCharacters = 4;

nlohmann::ordered_json orNull(const std::optional<std::string>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

} // namespace

std::string AdNetworkLog::mask(const std::string& key) {
    if (key.size() <= kVisibleKeyCharacters) return "****";
    return "****" + key.substr(key.size() - kVisibleKeyCharacters);
}

std::string AdNetworkLog::toJson(const Line& line) {
    nlohmann::ordered_json json;
    // Milliseconds are plenty, and hide the float dust of summing frame lengths.
    json["t"] = std::round(line.t * 1000.0) / 1000.0;
    json["op"] = line.op;
    json["format"] = orNull(line.format);
    json["placement"] = orNull(line.placement);
    json["code"] = line.code ? nlohmann::ordered_json(*line.code) : nlohmann::ordered_json(nullptr);
    json["value"] = line.value;
    return json.dump();
}

std::filesystem::path AdNetworkLog::path() {
    return Application::dataDir() / "ads" / "mediation.jsonl";
}

namespace {

// Appends text as a JSON string the way nlohmann's dump writes it; false (and out unfinished)
// for text outside ASCII, which is left to nlohmann.
bool appendString(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (c >= 0x80) return false;
            if (c <= 0x1F) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return true;
}

bool appendOptional(std::string& out, const std::optional<std::string>& text) {
    if (!text) {
        out += "null";
        return true;
    }
    return appendString(out, *text);
}

void appendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    std::array<char, 64> digits;
    char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), end);
}

template <class Int> void appendInteger(std::string& out, Int value) {
    std::array<char, 24> digits;
    auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), end);
}

} // namespace

// The same text as toJson, built in a kept buffer: the game asks whether a video is ready every
// few frames, and each answer is a line. False when the line needs nlohmann after all (text
// outside ASCII, a structured value).
bool AdNetworkLog::formatInto(std::string& out, const Line& line) {
    out.clear();
    out += "{\"t\":";
    appendNumber(out, std::round(line.t * 1000.0) / 1000.0);
    out += ",\"op\":";
    if (!appendString(out, line.op)) return false;
    out += ",\"format\":";
    if (!appendOptional(out, line.format)) return false;
    out += ",\"placement\":";
    if (!appendOptional(out, line.placement)) return false;
    out += ",\"code\":";
    if (line.code)
        appendInteger(out, *line.code);
    else
        out += "null";
    out += ",\"value\":";
    const nlohmann::ordered_json& value = line.value;
    switch (value.type()) {
    case nlohmann::ordered_json::value_t::null:
        out += "null";
        break;
    case nlohmann::ordered_json::value_t::boolean:
        out += value.get<bool>() ? "true" : "false";
        break;
    case nlohmann::ordered_json::value_t::number_integer:
        appendInteger(out, value.get<std::int64_t>());
        break;
    case nlohmann::ordered_json::value_t::number_unsigned:
        appendInteger(out, value.get<std::uint64_t>());
        break;
    case nlohmann::ordered_json::value_t::number_float:
        appendNumber(out, value.get<double>());
        break;
    case nlohmann::ordered_json::value_t::string:
        if (!appendString(out, value.get_ref<const std::string&>())) return false;
        break;
    default:
        return false;
    }
    out += '}';
    return true;
}

void AdNetworkLog::write(const Line& line) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!formatInto(m_text, line)) m_text = toJson(line);
    const std::filesystem::path& dir = Application::dataDir();
    std::error_code missing;
    // Reopened when the data folder changed or the file was removed under it.
    if (dir.native() != m_openDir.native() || !m_file.is_open() ||
        !std::filesystem::exists(m_openPath, missing)) {
        m_file.close();
        m_openDir = dir;
        m_openPath = path();
        std::error_code ec;
        std::filesystem::create_directories(m_openPath.parent_path(), ec);
        m_file.open(m_openPath, std::ios::app);
    }
    if (!m_file) return; // an unwritable data folder loses the journal, never the game
    m_file << m_text << '\n';
    m_file.flush();
}

} // namespace engine
