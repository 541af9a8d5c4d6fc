#include "engine/json/Json.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace engine {

namespace {

std::string describe(const std::string& file, const std::string& path, const std::string& message) {
    if (path.empty()) return file + ": " + message;
    return file + ": " + path + ": " + message;
}

} // namespace

JsonError::JsonError(std::string file, std::string path, std::string message)
    : std::runtime_error(describe(file, path, message)), m_file(std::move(file)), m_path(std::move(path)),
      m_message(std::move(message)) {}

JsonDocument parseJson(std::string_view text, std::string file) {
    try {
        return JsonDocument{file, nlohmann::json::parse(text)};
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann prefixes its messages with "[json.exception.parse_error.N] "; the rest already
        // says "parse error at line L, column C: ...", which is what an author needs.
        std::string message = e.what();
        const std::size_t bracket = message.find("] ");
        if (message.starts_with("[json.exception.") && bracket != std::string::npos)
            message.erase(0, bracket + 2);
        // The text it last read is left out: settings files hold tokens, and line and column
        // are enough to find the fault.
        if (const std::size_t read = message.find("; last read: "); read != std::string::npos) message.erase(read);
        throw JsonError(std::move(file), "", message);
    }
}

JsonDocument loadJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw JsonError(path.string(), "", "cannot open file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw JsonError(path.string(), "", "cannot read file");
    return parseJson(text.str(), path.string());
}

const char* jsonTypeName(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return "number";
    case nlohmann::json::value_t::string:
        return "string";
    case nlohmann::json::value_t::array:
        return "array";
    case nlohmann::json::value_t::object:
        return "object";
    default:
        return "binary";
    }
}

JsonReader::JsonReader(const nlohmann::json& value, std::string file, std::string path)
    : m_value(&value), m_file(std::move(file)), m_path(std::move(path)) {}

JsonReader::JsonReader(const JsonDocument& document) : JsonReader(document.root, document.file, "/") {}

void JsonReader::fail(const std::string& message) const {
    throw JsonError(m_file, m_path, message);
}

void JsonReader::expectObject() const {
    if (!m_value->is_object()) fail(std::string("expected object, got ") + jsonTypeName(*m_value));
}

std::string JsonReader::pathOf(std::string_view member) const {
    std::string path = m_path;
    if (!path.ends_with('/')) path += '/';
    path += member;
    return path;
}

bool JsonReader::has(const std::string& key) const {
    return m_value->is_object() && m_value->contains(key);
}

JsonReader JsonReader::at(const std::string& key) const {
    expectObject();
    const auto found = m_value->find(key);
    if (found == m_value->end()) throw JsonError(m_file, pathOf(key), "missing required key");
    return JsonReader(*found, m_file, pathOf(key));
}

JsonReader JsonReader::child(const std::string& key) const {
    JsonReader member = at(key);
    member.expectObject();
    return member;
}

std::vector<JsonReader> JsonReader::items(const std::string& key) const {
    return at(key).items();
}

std::vector<JsonReader> JsonReader::items() const {
    if (!m_value->is_array()) fail(std::string("expected array, got ") + jsonTypeName(*m_value));
    std::vector<JsonReader> out;
    out.reserve(m_value->size());
    for (std::size_t i = 0; i < m_value->size(); ++i)
        out.emplace_back((*m_value)[i], m_file, pathOf(std::to_string(i)));
    return out;
}

void JsonReader::rejectUnknownKeys(std::initializer_list<std::string_view> known) const {
    expectObject();
    for (const auto& [key, value] : m_value->items()) {
        bool isKnown = false;
        for (std::string_view name : known)
            isKnown = isKnown || name == key;
        if (!isKnown) throw JsonError(m_file, pathOf(key), "unknown key");
    }
}

void JsonReader::read(bool& out) const {
    if (!m_value->is_boolean()) fail(std::string("expected boolean, got ") + jsonTypeName(*m_value));
    out = m_value->get<bool>();
}

void JsonReader::read(int& out) const {
    if (m_value->is_number_float()) {
        // 2.0 is accepted: some editors write every number with a fraction.
        const double number = m_value->get<double>();
        if (std::floor(number) != number) fail("expected integer, got " + m_value->dump());
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            fail("integer out of range: " + m_value->dump());
        out = static_cast<int>(number);
        return;
    }
    if (m_value->is_number_unsigned()) {
        if (m_value->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            fail("integer out of range: " + m_value->dump());
        out = static_cast<int>(m_value->get<std::uint64_t>());
        return;
    }
    if (m_value->is_number_integer()) {
        const std::int64_t number = m_value->get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            fail("integer out of range: " + m_value->dump());
        out = static_cast<int>(number);
        return;
    }
    fail(std::string("expected integer, got ") + jsonTypeName(*m_value));
}

void JsonReader::read(float& out) const {
    double number = 0.0;
    read(number);
    out = static_cast<float>(number);
}

void JsonReader::read(double& out) const {
    if (!m_value->is_number()) fail(std::string("expected number, got ") + jsonTypeName(*m_value));
    out = m_value->get<double>();
}

void JsonReader::read(std::string& out) const {
    if (!m_value->is_string()) fail(std::string("expected string, got ") + jsonTypeName(*m_value));
    out = m_value->get<std::string>();
}

} // namespace engine
