#include "analytics/AnalyticsManagerBase.h"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsManager.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "storage/StorageManager.h"

namespace QuarrixSDKSlim {

namespace {

constexpr const char* k_AppLaunchCategory = "LogAppLaunchEvent";

} // namespace

void AnalyticsManagerBase::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    m_IsGameAnalyticsInitialized = true;
}

int AnalyticsManagerBase::CurrentLevel() const {
    const int stored = glidepath::StorageManager::Instance().CurrentLevel();
    return IsCurrentLevelZeroBased ? stored + 1 : stored;
}

std::filesystem::path AnalyticsManagerBase::GameAnalyticsFile() {
    return engine::Application::dataDir() / "analytics" / "GameAnalytics.jsonl";
}

std::string AnalyticsManagerBase::DesignEventId(const std::string& i_EventCategory,
                                                const std::string& i_EventAction,
                                                const std::string& i_EventLabel) {
    if (i_EventAction.empty()) return i_EventCategory;
    if (i_EventLabel.empty()) return i_EventCategory + ":" + i_EventAction;
    return i_EventCategory + ":" + i_EventAction + ":" + i_EventLabel;
}

void AnalyticsManagerBase::LogEvent(const std::string& i_EventCategory, const std::string& i_EventAction,
                                    const std::string& i_EventLabel, std::int64_t i_Value,
                                    const std::vector<kv>& i_FirebaseEventTypes) {
    if (!m_IsGameAnalyticsInitialized) return;
    if (i_EventCategory == k_AppLaunchCategory) {
        const glidepath::StorageManager& storage = glidepath::StorageManager::Instance();
        LogGameAnalyticsEvent(k_AppLaunchCategory, "GameLaunchCount",
                              std::to_string(storage.GameLaunchCount()), storage.TotalAttempts());
        return;
    }
    LogGameAnalyticsEvent(i_EventCategory, i_EventAction, i_EventLabel, i_Value, i_FirebaseEventTypes);
}

void AnalyticsManagerBase::LogGameAnalyticsEvent(const std::string& i_EventCategory,
                                                 const std::string& i_EventAction,
                                                 const std::string& i_EventLabel, std::int64_t i_Value,
                                                 const std::vector<kv>&) {
    if (!m_IsGameAnalyticsInitialized) return;
    const std::filesystem::path file = GameAnalyticsFile();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app);
    if (!out) return; // a missing service yields nothing, never a failure
    nlohmann::json line{{"t", engine::Time::realtimeAsDouble()},
                        {"event", "design"},
                        {"id", DesignEventId(i_EventCategory, i_EventAction, i_EventLabel)},
                        {"value", static_cast<float>(i_Value)}};
    out << line.dump() << '\n';
}

} // namespace QuarrixSDKSlim
