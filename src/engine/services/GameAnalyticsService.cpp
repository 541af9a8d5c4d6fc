/*
 * Turns analytics calls into journal records whose fields keep the order they are written in, with
 * journal() as the common way out. The dimension lists must be set before initialize(), which
 * reports them as they stand at that moment; setting them writes nothing. Error reports alone are
 * counted against a limit.
 */
#include "engine/services/GameAnalyticsService.h"

#include "engine/services/AnalyticsJournal.h"

namespace engine {

namespace {

void journal(const char* call, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object()) {
    AnalyticsJournal::instance().write(GameAnalyticsService::kName, call, fields);
}

} // namespace

const char* gaProgressionStatusName(GAProgressionStatus status) {
    switch (status) {
    case GAProgressionStatus::Start:
        return "start";
    case GAProgressionStatus::Complete:
        return "complete";
    // Fail shares the final return, so a value outside the enum also reads "fail" and the result
    // is never null.
    case GAProgressionStatus::Fail:
        break;
    }
    return "fail";
}

GameAnalyticsService& GameAnalyticsService::instance() {
    static GameAnalyticsService service;
    return service;
}

void GameAnalyticsService::initialize() {
    m_initialized = true;
    nlohmann::ordered_json fields;
    fields["customDimensions01"] = m_dimensions01;
    fields["customDimensions02"] = m_dimensions02;
    fields["customDimensions03"] = m_dimensions03;
    journal("init", fields);
}

void GameAnalyticsService::setMaxErrorCount(int count) {
    m_maxErrorCount = count;
    journal("maxErrorCount", {{"value", count}});
}

void GameAnalyticsService::newDesignEvent(const std::string& eventId, float value) {
    journal("design", {{"id", eventId}, {"value", value}});
}

void GameAnalyticsService::newDesignEvent(const std::string& eventId) {
    journal("design", {{"id", eventId}});
}

void GameAnalyticsService::newProgressionEvent(GAProgressionStatus status, const std::string& progression01) {
    journal("progression", {{"status", gaProgressionStatusName(status)}, {"name", progression01}});
}

void GameAnalyticsService::setCustomDimension01(const std::string& value) {
    journal("customDimension01", {{"value", value}});
}

void GameAnalyticsService::newErrorEvent(const std::string& message, const std::string& stackTrace,
                                         LogType type) {
    // A dropped report writes nothing and is not counted. With a limit of 2 the third report stops
    // here; a limit of 0 drops them all, and raising it later lets reports through again.
    if (m_errorsSent >= m_maxErrorCount) return;
    ++m_errorsSent;
    journal("error", {{"message", message}, {"stack", stackTrace}, {"type", logTypeName(type)}});
}

// Assigns over the same object, so references from instance() stay valid while the lists, flag,
// limit and error count return to their defaults.
void GameAnalyticsService::reset() {
    *this = GameAnalyticsService();
}

} // namespace engine
