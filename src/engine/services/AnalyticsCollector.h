#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/net/Http.h"
#include "engine/services/AnalyticsSettings.h"

namespace engine {

// Forwards journal lines to an HTTP collector in batches. Each batch is one form post whose
// fields are the lines in journal order, each named after its service and holding the line
// exactly as written to disk. A batch counts as sent only when the collector answers 2xx;
// otherwise its lines stay at the front of the queue and the post is retried after a back-off
// that doubles from 1 s up to 60 s. One post is in flight at a time, so lines arrive in order.
//
// The bearer token is held in memory only: it goes into the Authorization header and nowhere
// else (no journal, log or summary). Main thread only; times are the engine's real time.
class AnalyticsCollector {
  public:
    static constexpr const char* kTokenVariable = "GLIDEPATH_COLLECTOR_TOKEN";
    static constexpr double kFirstRetrySeconds = 1.0;
    static constexpr double kMaxRetrySeconds = 60.0;
    // A collector that stays away must not hold the whole run in memory: past this many
    // waiting lines the oldest are dropped from forwarding (they remain on disk).
    static constexpr std::size_t kMaxPendingLines = 10000;

    struct Stats {
        std::uint64_t sent = 0;   // lines the collector acknowledged with 2xx
        std::uint64_t failed = 0; // posts that did not end in 2xx
        std::size_t pending = 0;  // lines not yet acknowledged, in flight included
    };

    AnalyticsCollector() = default;
    AnalyticsCollector(const AnalyticsCollector&) = delete;
    AnalyticsCollector& operator=(const AnalyticsCollector&) = delete;

    // The token from the environment, empty when unset.
    static std::string tokenFromEnvironment();

    // Starts over with these settings: waiting lines, the post in flight and the counters go.
    void configure(const AnalyticsSettings& settings, std::string token);
    bool enabled() const { return m_settings.forwarding(); }

    // Queues one journal line (without its line break). Ignored while forwarding is off.
    void add(const std::string& service, std::string line);
    // Posts a batch when one is due: enough lines wait, the oldest has waited flushSeconds, and
    // no post is in flight or backing off. Called once a frame.
    void update();

    Stats stats() const;

  private:
    struct Pending {
        std::string service;
        std::string line;
        double queuedAt = 0;
    };

    void post();
    void finished(std::uint64_t generation, std::size_t count, const HttpResult& result);
    void cancelInFlight();

    AnalyticsSettings m_settings;
    std::string m_token;
    std::deque<Pending> m_pending;
    HttpHandle m_inFlight;
    std::size_t m_inFlightCount = 0;
    std::uint64_t m_generation = 0; // answers of an earlier configuration are ignored
    double m_retryAt = 0;
    double m_backOff = kFirstRetrySeconds;
    Stats m_stats;
    // An answer that arrives after this collector is gone finds the token expired. (The
    // destructor leaves the client alone: at exit it may already be shut down.)
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace engine
