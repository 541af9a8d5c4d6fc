#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "analytics/kv.h"
#include "core/Singleton.h"

namespace glidepath {
class AnalyticsManager;
}

namespace QuarrixSDKSlim {

// Reports what happens in the game to the analytics services. For now it carries the level
// number every report uses and the generic design event, which the GameAnalytics stand-in
// receives as one JSON line per event in <data>/analytics/GameAnalytics.jsonl.
class AnalyticsManagerBase : public Singleton<glidepath::AnalyticsManager> {
  public:
    // Report levels one higher than stored. The game's scene turns it off: its levels are
    // stored from 1.
    bool IsCurrentLevelZeroBased = true;

    // The stored current level, one higher when IsCurrentLevelZeroBased.
    int CurrentLevel() const;

    // The generic event: a GameAnalytics design event whose id joins the category, action and
    // label that are present with ":". The parameters travel along; no connected route uses them.
    virtual void LogEvent(const std::string& i_EventCategory, const std::string& i_EventAction,
                          const std::string& i_EventLabel, std::int64_t i_Value,
                          const std::vector<kv>& i_FirebaseEventTypes = {});
    virtual void LogGameAnalyticsEvent(const std::string& i_EventCategory, const std::string& i_EventAction,
                                       const std::string& i_EventLabel, std::int64_t i_Value,
                                       const std::vector<kv>& i_FirebaseEventTypes = {});

    // The design event id of a category, action and label; empty parts end it.
    static std::string DesignEventId(const std::string& i_EventCategory, const std::string& i_EventAction,
                                     const std::string& i_EventLabel);
    // Where the GameAnalytics stand-in writes.
    static std::filesystem::path GameAnalyticsFile();

  protected:
    // The GameAnalytics stand-in is a local file and is ready as soon as the manager is.
    void OnAwakeEvent() override;

    bool m_IsGameAnalyticsInitialized = false;
};

} // namespace QuarrixSDKSlim
