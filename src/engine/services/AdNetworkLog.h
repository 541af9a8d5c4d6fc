#pragma once

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// The ad network's journal: one JSON line per call and notification in
// <data>/ads/mediation.jsonl, with the keys t, op, format, placement, code and value (null when
// they do not apply). Safe to write from the main and the worker thread.
class AdNetworkLog {
  public:
    struct Line {
        double t = 0;
        std::string op;
        std::optional<std::string> format;
        std::optional<std::string> placement;
        std::optional<int> code;
        nlohmann::ordered_json value; // null when the call carries nothing
    };

    // Only the last 4 characters of a key are written; the rest become "****".
    static std::string mask(const std::string& key);
    static std::string toJson(const Line& line);
    // toJson's text into out, reusing its buffer; false when only toJson can write the line.
    static bool formatInto(std::string& out, const Line& line);

    // Appends the line to the file under the current data directory.
    void write(const Line& line);
    // The file of the current data directory.
    static std::filesystem::path path();

  private:
    std::mutex m_mutex;
    std::filesystem::path m_openDir; // the data directory m_openPath belongs to
    std::filesystem::path m_openPath;
    std::ofstream m_file;
    std::string m_text; // the line being written, its buffer kept
};

} // namespace engine
