#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/AnalyticsCollector.h"
#include "engine/services/AnalyticsSettings.h"

namespace engine {

class Scene;

// What the analytics stand-ins received: one JSON line per call in
// <data>/analytics/<Service>.jsonl, starting with "seq" (one counter over every service, carried
// on from the files already there), "t" (real time of the run, in seconds) and "call", then the
// call's own fields. Each line reaches the file in one write, so a killed run leaves at most
// one torn last line; the next run cuts it off before it writes. Lines are also handed to the
// collector when forwarding is configured.
class AnalyticsJournal {
  public:
    static constexpr std::array<const char*, 4> kServices = {"GameAnalytics", "AppMetrica", "AppsFlyer",
                                                             "Facebook"};

    static AnalyticsJournal& instance();
    ~AnalyticsJournal();
    AnalyticsJournal(const AnalyticsJournal&) = delete;
    AnalyticsJournal& operator=(const AnalyticsJournal&) = delete;

    // Forwarding settings and token for the rest of the run (start-up, tests). Also opens the
    // current data folder's journal, so a torn line is cut off at start-up.
    void configure(const AnalyticsSettings& settings, std::string token);

    // Appends one line for the service; `fields` (an object) follow seq, t and call in order.
    void write(const std::string& service, const std::string& call,
               const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

    // Lines written to each service's file since this data folder was opened (every service
    // listed, 0 when none).
    std::map<std::string, std::uint64_t> linesWritten() const;
    // The seq of the last line written or found on disk.
    std::uint64_t lastSeq() const;

    AnalyticsCollector& collector() { return m_collector; }
    const AnalyticsCollector& collector() const { return m_collector; }

    // Adds the service that posts due batches to the scene's frames.
    static void attach(Scene& scene);

    static std::filesystem::path directory();
    static std::filesystem::path path(const std::string& service);

    // Cuts a torn last line off the file; answers the seq of its last whole line (0 if none).
    static std::uint64_t recover(const std::filesystem::path& file);

    // Closes the files and forgets counts and seq, so the next write opens the folder afresh
    // (tests, a changed data folder).
    void reset();

  private:
    AnalyticsJournal() = default;

    void openFolder();
    void closeFiles();
    int fileFor(const std::string& service);

    mutable std::mutex m_mutex;
    std::filesystem::path m_folder; // empty: not opened yet
    std::map<std::string, int> m_files;
    std::map<std::string, std::uint64_t> m_lines;
    std::uint64_t m_seq = 0;
    AnalyticsCollector m_collector;
};

} // namespace engine
