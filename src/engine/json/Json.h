#pragma once

#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// A problem in an authored data file. The message always names the file and, when the problem
// is in one value, its JSON path ("/GamePlay/MaxFuel"), so the author can go straight to it.
class JsonError : public std::runtime_error {
  public:
    JsonError(std::string file, std::string path, std::string message);

    const std::string& file() const { return m_file; }
    const std::string& path() const { return m_path; }
    const std::string& message() const { return m_message; }

  private:
    std::string m_file;
    std::string m_path;
    std::string m_message;
};

// A parsed file together with the name its errors report.
struct JsonDocument {
    std::string file;
    nlohmann::json root;
};

// Throws JsonError when the file cannot be read or is not valid JSON (with line and column).
JsonDocument loadJsonFile(const std::filesystem::path& path);
// The same for text already in memory; `file` is only used in messages.
JsonDocument parseJson(std::string_view text, std::string file);

// A read-only cursor on one value of a document. It knows where it is, so every conversion
// error names the file and path. Supported types: bool, int, float, double, std::string and
// std::vector of those. An int rejects 1.5 and values outside its range; float and double
// accept any number. The document must outlive the readers made from it.
class JsonReader {
  public:
    JsonReader(const nlohmann::json& value, std::string file, std::string path = "/");
    explicit JsonReader(const JsonDocument& document);

    const nlohmann::json& json() const { return *m_value; }
    const std::string& file() const { return m_file; }
    const std::string& path() const { return m_path; }

    // True when this value is an object holding `key` (a null value counts as present).
    bool has(const std::string& key) const;

    // The member `key`, which must exist; this value must be an object.
    JsonReader at(const std::string& key) const;
    // Like at(), and the member must be an object too.
    JsonReader child(const std::string& key) const;
    // The elements of the array member `key`, which must exist.
    std::vector<JsonReader> items(const std::string& key) const;
    // The elements of this value, which must be an array.
    std::vector<JsonReader> items() const;

    // This value converted to T.
    template <class T> T as() const;
    // Member `key` as T, or `fallback` when the key is absent. A present key of the wrong
    // type is an error, never silently replaced by the fallback.
    template <class T> T get(const std::string& key, T fallback) const;
    // Member `key` as T; a missing key is an error.
    template <class T> T require(const std::string& key) const;

    // Fails on the first member whose name is not in `known` (authored typos must not pass).
    void rejectUnknownKeys(std::initializer_list<std::string_view> known) const;

    // Throws a JsonError at this value's path.
    [[noreturn]] void fail(const std::string& message) const;

  private:
    template <class T> struct IsVector : std::false_type {};
    template <class T> struct IsVector<std::vector<T>> : std::true_type {};

    void expectObject() const;
    std::string pathOf(std::string_view member) const;

    void read(bool& out) const;
    void read(int& out) const;
    void read(float& out) const;
    void read(double& out) const;
    void read(std::string& out) const;

    const nlohmann::json* m_value;
    std::string m_file;
    std::string m_path;
};

// Human-readable JSON type name used in messages ("number", "string", "object", ...).
const char* jsonTypeName(const nlohmann::json& value);

template <class T> T JsonReader::as() const {
    if constexpr (IsVector<T>::value) {
        T out;
        for (const JsonReader& item : items())
            out.push_back(item.as<typename T::value_type>());
        return out;
    } else {
        T out{};
        read(out);
        return out;
    }
}

template <class T> T JsonReader::get(const std::string& key, T fallback) const {
    if (!has(key)) {
        expectObject();
        return fallback;
    }
    return at(key).as<T>();
}

template <class T> T JsonReader::require(const std::string& key) const {
    return at(key).as<T>();
}

} // namespace engine
