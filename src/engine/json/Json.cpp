/*
 * Parses JSON text into a document and reads typed values out of it, reporting faults as a
 * JsonError with file, JSON path and message. parseJson drives nlohmann's SAX parser, whose
 * callbacks in DocumentBuilder fill the tree while tracking the path of the value being read.
 * JsonReader then wraps one value with its file and path, and each step to a member or element
 * yields a new reader with a longer path. A reader points into the document and copies nothing of
 * the tree, so the document must outlive it.
 */
#include "engine/json/Json.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace engine {

namespace {

// With file "a.json", path "/events/2/t" and message "missing required key" this gives "a.json:
// /events/2/t: missing required key". Without a path, as when a file cannot be opened, that part
// is dropped.
std::string describe(const std::string& file, const std::string& path, const std::string& message) {
    if (path.empty()) return file + ": " + message;
    return file + ": " + path + ": " + message;
}

// Files nest a handful of levels; far deeper input is refused before anything recursive
// (copies, comparisons, dumps) meets it.
constexpr std::size_t kMaxDepth = 64;

// Builds the document as nlohmann's own parser does, and besides knows the JSON path it is at,
// so a syntax error names where it happened. It also refuses what the plain parser lets
// through: a key given twice in one object (the second silently won) and excessive nesting.
class DocumentBuilder {
  public:
    using json = nlohmann::json;

    explicit DocumentBuilder(json& root) : m_root(root) {}

    // The parser stops as soon as a callback returns false. put never returns null, so plain
    // values always let it go on; only key, open and parse_error can stop it.
    bool null() { return put(nullptr) != nullptr; }
    bool boolean(bool value) { return put(value) != nullptr; }
    bool number_integer(json::number_integer_t value) { return put(value) != nullptr; }
    bool number_unsigned(json::number_unsigned_t value) { return put(value) != nullptr; }
    bool number_float(json::number_float_t value, const json::string_t&) { return put(value) != nullptr; }
    bool string(json::string_t& value) { return put(std::move(value)) != nullptr; }
    bool binary(json::binary_t& value) { return put(json::binary(std::move(value))) != nullptr; }
    bool start_object(std::size_t) { return open(json::value_t::object); }
    bool start_array(std::size_t) { return open(json::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(json::string_t& name) {
        Level& level = m_levels.back();
        // Stored before the duplicate check so that the error path ends in the repeated key. It
        // also stays set after the member's value is complete, so a fault at the following comma
        // is reported at that member.
        level.key = name;
        level.hasKey = true;
        if (level.value->contains(name)) return refuse("duplicate key");
        return true;
    }

    // Called by the parser on a syntax error or an out-of-range number, and by parseJson for an
    // exception it catches. The path is taken now, while the open levels still show where the
    // parse stood.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        m_errorPosition = position;
        m_errorId = e.id;
        m_error = e.what();
        m_errorPath = path();
        return false;
    }

    const std::string& errorPath() const { return m_errorPath; }

    std::string errorMessage(std::string_view text) const {
        if (m_errorId == 0) return m_error; // refused by the builder itself
        std::string message = m_error;
        // nlohmann prefixes its messages with "[json.exception.parse_error.N] "; the rest already
        // says "parse error at line L, column C: ...", which is what an author needs.
        const std::size_t bracket = message.find("] ");
        if (message.starts_with("[json.exception.") && bracket != std::string::npos)
            message.erase(0, bracket + 2);
        // The text it last read is left out: settings files hold tokens, and line and column
        // are enough to find the fault.
        if (const std::size_t read = message.find("; last read: "); read != std::string::npos)
            message.erase(read);
        if (message.starts_with("parse error")) return message;
        // Other failures (a number too large for a double) quote the text and give no place.
        std::size_t end = std::min(m_errorPosition, text.size());
        std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + end, '\n'));
        std::size_t lineStart = text.rfind('\n', end == 0 ? 0 : end - 1);
        std::size_t column = lineStart == std::string_view::npos || end == 0 ? end : end - lineStart - 1;
        std::string what = m_errorId == 406 ? "number out of range" : "unreadable value";
        return what + " at line " + std::to_string(line) + ", column " + std::to_string(column);
    }

  private:
    // One open object or array. The pointer into the tree stays valid because a parent gains no
    // further elements until its open child is closed and popped.
    struct Level {
        json* value;
        std::string key; // the member being read, in an object
        bool hasKey = false;
    };

    // Stores a value where the parse stands: as the root when nothing is open, at the end of the
    // innermost array, or under the innermost object's current key. Returns its address in the
    // tree, which open needs to descend into it.
    json* put(json value) {
        if (m_levels.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Level& level = m_levels.back();
        if (level.value->is_array()) {
            level.value->push_back(std::move(value));
            return &level.value->back();
        }
        json& member = (*level.value)[level.key];
        member = std::move(value);
        return &member;
    }

    bool open(json::value_t type) {
        // 64 levels may be open at once; the 65th is refused before it is stored.
        if (m_levels.size() >= kMaxDepth)
            return refuse("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        // put runs before the new level is pushed, so the container lands in its parent and not in
        // itself.
        m_levels.push_back({put(json(type)), "", false});
        return true;
    }

    bool close() {
        m_levels.pop_back();
        return true;
    }

    // Error id 0 marks a refusal by the builder, which makes errorMessage return the text as it is
    // instead of trimming it like a parser message.
    bool refuse(std::string message) {
        m_error = std::move(message);
        m_errorId = 0;
        m_errorPath = path();
        return false;
    }

    // Where the parse is: the member being read in each object, the element being read in each array.
    std::string path() const {
        // For {"events": [{..}, {"t": the open levels give "events", then the array's size 2 less
        // 1 for its open child, then "t": "/events/1/t". An array that is itself innermost, with 2
        // finished elements, gives index 2, the one being read.
        std::string out;
        for (std::size_t i = 0; i < m_levels.size(); ++i) {
            const Level& level = m_levels[i];
            // An array's open child is its last element; the innermost array is at its next one.
            if (level.value->is_array()) {
                out += '/';
                out += std::to_string(level.value->size() - (i + 1 < m_levels.size() ? 1 : 0));
            } else if (level.hasKey) {
                out += '/';
                out += level.key;
            } else {
                break;
            }
        }
        return out.empty() ? "/" : out;
    }

    json& m_root;
    std::vector<Level> m_levels;
    std::string m_error;
    std::string m_errorPath;
    std::size_t m_errorPosition = 0;
    int m_errorId = 0;
};

} // namespace

// The base class is initialised first, so describe sees the three strings before they are moved
// into the members.
JsonError::JsonError(std::string file, std::string path, std::string message)
    : std::runtime_error(describe(file, path, message)), m_file(std::move(file)), m_path(std::move(path)),
      m_message(std::move(message)) {}

JsonDocument parseJson(std::string_view text, std::string file) {
    // The file name is copied here because the error below still needs it. The builder writes
    // straight into this document's root.
    JsonDocument document{file, nullptr};
    DocumentBuilder builder(document.root);
    bool parsed = false;
    try {
        parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const nlohmann::json::exception& e) {
        // An exception that escapes the parser becomes a JsonError as well, with the end of the
        // text as its position.
        builder.parse_error(text.size(), "", e);
    }
    if (!parsed) throw JsonError(std::move(file), builder.errorPath(), builder.errorMessage(text));
    return document;
}

// An empty file is not caught here; its empty text fails in parseJson as a syntax error.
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

// The root's path already ends in a slash, so "events" gives "/events" and not "//events"; below
// that, "/events" and "0" give "/events/0".
std::string JsonReader::pathOf(std::string_view member) const {
    std::string path = m_path;
    if (!path.ends_with('/')) path += '/';
    path += member;
    return path;
}

// A value that is not an object simply has no members here, while at() throws for it. A key whose
// value is null counts as present.
bool JsonReader::has(const std::string& key) const {
    return m_value->is_object() && m_value->contains(key);
}

JsonReader JsonReader::at(const std::string& key) const {
    expectObject();
    const auto found = m_value->find(key);
    // The error carries the path of the absent key, not of the object that should hold it.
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

// Readers come in array order, and each path ends in the element's index.
std::vector<JsonReader> JsonReader::items() const {
    if (!m_value->is_array()) fail(std::string("expected array, got ") + jsonTypeName(*m_value));
    std::vector<JsonReader> out;
    out.reserve(m_value->size());
    for (std::size_t i = 0; i < m_value->size(); ++i)
        out.emplace_back((*m_value)[i], m_file, pathOf(std::to_string(i)));
    return out;
}

// Throws at the first key outside the list, so a misspelt optional key is reported instead of
// being silently ignored.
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

// Accepts any JSON number that is whole and fits an int: 2.0 reads as 2, while 2.5 and 3000000000
// fail. As in the other overloads, out is written only after the checks, so a failed read leaves
// it unchanged.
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
    // Must come before the signed case, because is_number_integer is true for unsigned values too.
    // Read as signed, 18446744073709551615 would turn into -1 and pass the range check.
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

// Goes through the double overload, which does the type check. 1e39 is a valid double but lies
// beyond a float's maximum of about 3.4e38, so it fails.
void JsonReader::read(float& out) const {
    double number = 0.0;
    read(number);
    // Beyond a float's range the value would turn into infinity and spread through the game.
    if (std::abs(number) > static_cast<double>(std::numeric_limits<float>::max()))
        fail("number out of range: " + m_value->dump());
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
