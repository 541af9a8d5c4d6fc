#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

enum class GAProgressionStatus { Start, Complete, Fail };
// "start", "complete", "fail".
const char* gaProgressionStatusName(GAProgressionStatus status);

// A local stand-in for the GameAnalytics SDK: design events, progression events, a custom
// dimension and error reports. Every call is one line of <data>/analytics/GameAnalytics.jsonl
// (calls "init", "maxErrorCount", "design", "progression", "customDimension01", "error").
// Like the SDK it takes every call it is given; deciding what to send is the caller's business.
// Main thread only.
class GameAnalyticsService {
  public:
    static constexpr const char* kName = "GameAnalytics";
    static constexpr int kDefaultMaxErrorCount = 100;

    static GameAnalyticsService& instance();

    // The settings' custom-dimension lists, reported with the start-up call.
    void setCustomDimensions01(std::vector<std::string> values) { m_dimensions01 = std::move(values); }
    void setCustomDimensions02(std::vector<std::string> values) { m_dimensions02 = std::move(values); }
    void setCustomDimensions03(std::vector<std::string> values) { m_dimensions03 = std::move(values); }

    void initialize();
    bool isInitialized() const { return m_initialized; }

    // Error reports past this many in a run are dropped, as the SDK does.
    void setMaxErrorCount(int count);
    int maxErrorCount() const { return m_maxErrorCount; }

    // "design" {id, value}, or {id} alone.
    void newDesignEvent(const std::string& eventId, float value);
    void newDesignEvent(const std::string& eventId);
    // "progression" {status, name}.
    void newProgressionEvent(GAProgressionStatus status, const std::string& progression01);
    // "customDimension01" {value}.
    void setCustomDimension01(const std::string& value);
    // "error" {message, stack, type}, unless the run's error limit is reached.
    void newErrorEvent(const std::string& message, const std::string& stackTrace, LogType type);

    // Back to a fresh SDK (tests).
    void reset();

  private:
    GameAnalyticsService() = default;

    std::vector<std::string> m_dimensions01;
    std::vector<std::string> m_dimensions02;
    std::vector<std::string> m_dimensions03;
    bool m_initialized = false;
    int m_maxErrorCount = kDefaultMaxErrorCount;
    int m_errorsSent = 0;
};

} // namespace engine
