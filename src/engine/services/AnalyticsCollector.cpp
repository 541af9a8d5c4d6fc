/*
 * Queues lines in a deque and sends them from the front. update decides when a post is due, post
 * copies a batch into a form but leaves it queued, and finished either erases that batch or sets a
 * time for the next try. The in-flight handle, the in-flight count and the generation tie an
 * answer to the batch it settles.
 */
#include "engine/services/AnalyticsCollector.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr double kTimeout = 10.0;

} // namespace

std::string AnalyticsCollector::tokenFromEnvironment() {
    const char* token = std::getenv(kTokenVariable);
    return token ? std::string(token) : std::string();
}

void AnalyticsCollector::configure(const AnalyticsSettings& settings, std::string token) {
    cancelInFlight();
    // An answer to an older post can no longer match, so finished ignores it instead of erasing
    // lines from the new queue.
    ++m_generation;
    m_settings = settings;
    m_token = std::move(token);
    m_pending.clear();
    m_retryAt = 0;
    m_backOff = kFirstRetrySeconds;
    m_stats = Stats{};
}

void AnalyticsCollector::cancelInFlight() {
    if (m_inFlight) Http::cancel(m_inFlight);
    m_inFlight = HttpHandle{};
    m_inFlightCount = 0;
}

void AnalyticsCollector::add(const std::string& service, std::string line) {
    if (!enabled()) return;
    // If this makes 10001 waiting lines with 20 in flight, the loop below erases index 20, the
    // oldest line not yet posted.
    m_pending.push_back({service, std::move(line), Time::realtimeAsDouble()});
    // Never drop what is in flight: its answer settles exactly those lines.
    while (m_pending.size() > kMaxPendingLines && m_pending.size() > m_inFlightCount)
        m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(m_inFlightCount));
}

void AnalyticsCollector::update() {
    if (!enabled() || m_inFlight || m_pending.empty()) return;
    const double now = Time::realtimeAsDouble();
    // The small slack keeps rounding in the clock sums from pushing a due post into the next
    // frame.
    if (now + 1e-9 < m_retryAt) return;
    const bool full = m_pending.size() >= static_cast<std::size_t>(m_settings.batchLines);
    const bool old = now - m_pending.front().queuedAt + 1e-9 >= m_settings.flushSeconds;
    // m_retryAt stays above zero from a failure until a success, so a failed batch goes out again
    // after its back-off even if it is neither full nor old.
    const bool retrying = m_retryAt > 0;
    if (full || old || retrying) post();
}

void AnalyticsCollector::post() {
    // With 50 lines waiting and batchLines at 20, this post takes 20 and the other 30 wait until
    // it is settled.
    const std::size_t count = std::min(m_pending.size(), static_cast<std::size_t>(m_settings.batchLines));
    HttpForm fields;
    fields.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        fields.emplace_back(m_pending[i].service, m_pending[i].line);
    HttpRequest request;
    request.url = m_settings.collectorUrl;
    request.connectTimeoutSeconds = kTimeout;
    request.timeoutSeconds = kTimeout;
    request.maxBytes = 64 * 1024;
    if (!m_token.empty()) request.headers.push_back("Authorization: Bearer " + m_token);
    const std::uint64_t generation = m_generation;
    m_inFlightCount = count;
    m_inFlight =
        Http::postForm(std::move(request), std::move(fields),
                       [this, alive = std::weak_ptr<bool>(m_alive), generation, count](HttpResult result) {
                           if (alive.lock()) finished(generation, count, result);
                       });
}

void AnalyticsCollector::finished(std::uint64_t generation, std::size_t count, const HttpResult& result) {
    if (generation != m_generation) return;
    m_inFlight = HttpHandle{};
    m_inFlightCount = 0;
    // The client reports anything but a final 2xx as an error.
    if (result.ok() && result.status >= 200 && result.status < 300) {
        m_pending.erase(m_pending.begin(),
                        m_pending.begin() + static_cast<std::ptrdiff_t>(std::min(count, m_pending.size())));
        m_stats.sent += count;
        m_retryAt = 0;
        m_backOff = kFirstRetrySeconds;
        return;
    }
    ++m_stats.failed;
    // The current back-off is used before it is doubled, so repeated failures wait 1, 2, 4, 8, 16,
    // 32 and then 60 seconds.
    m_retryAt = Time::realtimeAsDouble() + m_backOff;
    m_backOff = std::min(m_backOff * 2.0, kMaxRetrySeconds);
}

AnalyticsCollector::Stats AnalyticsCollector::stats() const {
    Stats stats = m_stats;
    stats.pending = m_pending.size();
    return stats;
}

} // namespace engine
