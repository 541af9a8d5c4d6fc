/*
 * Recording doubles for the managers around the game loop, all writing to one shared CallLog, so
 * that manager calls and level events come out in a single order. Each entry also holds the loop
 * state and stored counters read as the call arrives, which shows whether a change was made before
 * or after it. The recorders keep the log by reference, so it must outlive them. The menu double
 * and the event recorder also listen to static events and take themselves off again.
 */
#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/GameLoopServices.h"
#include "core/GameManager.h"
#include "engine/core/Behaviour.h"
#include "storage/StorageManager.h"

namespace glidepath::testing {

// Every call the game loop makes on the managers around it, in order, each with what the
// loop's state and the store looked like at that moment.
struct CallLog {
    std::vector<std::string> calls;

    // Reads as state, level, wins and attempts, for example "- L3 W2 A5". The dash stands for no
    // game manager; that is asked first, so Instance is not called on a missing one.
    static std::string snapshot() {
        std::string state = GameManager::IsInstanceNull() ? "-" : ToString(GameManager::Instance().GameState);
        StorageManager& s = StorageManager::Instance();
        return state + " L" + std::to_string(s.CurrentLevel()) + " W" + std::to_string(s.TotalGameWins()) +
               " A" + std::to_string(s.TotalAttempts());
    }
    // The snapshot is taken now, not when the test reads the log, so later changes to the store do
    // not alter earlier entries.
    void add(const std::string& what) { calls.push_back(what + " [" + snapshot() + "]"); }
};

class RecordingAds : public engine::Behaviour, public QuarrixSDKSlim::IAdsManager {
  public:
    explicit RecordingAds(CallLog& log) : m_Log(log) {}
    void LevelLoaded() override { m_Log.add("ads.LevelLoaded"); }
    void LevelCompleted() override { m_Log.add("ads.LevelCompleted"); }
    void LevelFailed() override { m_Log.add("ads.LevelFailed"); }
    void SetShortcutKeyPress() override { m_Log.add("ads.SetShortcutKeyPress"); }

  private:
    CallLog& m_Log;
};

class RecordingAnalytics : public engine::Behaviour, public QuarrixSDKSlim::IAnalyticsManager {
  public:
    explicit RecordingAnalytics(CallLog& log) : m_Log(log) {}
    void LevelLoaded() override { m_Log.add("analytics.LevelLoaded"); }
    void LevelStarted() override { m_Log.add("analytics.LevelStarted"); }
    void LevelCompleted() override { m_Log.add("analytics.LevelCompleted"); }
    void LevelFailed() override { m_Log.add("analytics.LevelFailed"); }
    void LevelContinued() override { m_Log.add("analytics.LevelContinued"); }

  private:
    CallLog& m_Log;
};

class RecordingHaptics : public engine::Behaviour, public QuarrixSDKSlim::IHapticManager {
  public:
    explicit RecordingHaptics(CallLog& log) : m_Log(log) {}
    // The type is logged as its number and a flag only when set: type 3 with fallback alone gives
    // "haptic.3 fallback".
    void PlayHaptic(QuarrixSDKSlim::HapticTypes i_Type, bool i_Fallback, bool i_Legacy) override {
        m_Log.add("haptic." + std::to_string(static_cast<int>(i_Type)) + (i_Fallback ? " fallback" : "") +
                  (i_Legacy ? " legacy" : ""));
    }

  private:
    CallLog& m_Log;
};

// Like the real menu manager, it closes every screen on the game reset.
class RecordingMenus : public engine::Behaviour, public QuarrixSDKSlim::IMenuManager {
  public:
    explicit RecordingMenus(CallLog& log) : m_Log(log) {}
    // Paired with onDisable, so the static event holds this component only while it is enabled.
    void onEnable() override {
        QuarrixSDKSlim::GameManagerBase::OnGameReset.subscribe(this, &RecordingMenus::CloseAll);
    }
    void onDisable() override {
        QuarrixSDKSlim::GameManagerBase::OnGameReset.unsubscribe(this, &RecordingMenus::CloseAll);
    }
    // Opening a screen twice logs two calls but keeps one entry in the set, so a single close is
    // enough.
    void OpenScreen(const std::string& i_ScreenName) override {
        m_Open.insert(i_ScreenName);
        m_Log.add("menu." + i_ScreenName);
    }
    // Closing is not logged, and closing a screen that is not open does nothing.
    void CloseScreen(const std::string& i_ScreenName) override { m_Open.erase(i_ScreenName); }
    bool IsScreenOpen(const std::string& i_ScreenName) const override {
        return m_Open.contains(i_ScreenName);
    }
    void CloseAll() { m_Open.clear(); }

  private:
    CallLog& m_Log;
    std::set<std::string> m_Open;
};

// Records the ten level events while it lives.
class LevelEventRecorder {
  public:
    explicit LevelEventRecorder(CallLog& log) {
        using B = QuarrixSDKSlim::GameManagerBase;
        add(B::OnGameReset, "OnGameReset", log);
        add(B::OnGamePause, "OnGamePause", log);
        add(B::OnGameUnPause, "OnGameUnPause", log);
        add(B::OnLevelReset, "OnLevelReset", log);
        add(B::OnLevelContinue, "OnLevelContinue", log);
        add(B::OnLevelStarted, "OnLevelStarted", log);
        add(B::OnLevelCompleted, "OnLevelCompleted", log);
        add(B::OnLevelLoaded, "OnLevelLoaded", log);
        add(B::OnLevelFailed, "OnLevelFailed", log);
        add(B::OnLevelFailedNoContinue, "OnLevelFailedNoContinue", log);
    }
    // The handlers refer to the log, so they are removed here; an event raised later would
    // otherwise write to a log that may be gone.
    ~LevelEventRecorder() {
        for (auto& [event, token] : m_Tokens)
            event->unsubscribe(token);
    }
    // A copy would hold the same tokens and unsubscribe them a second time.
    LevelEventRecorder(const LevelEventRecorder&) = delete;
    LevelEventRecorder& operator=(const LevelEventRecorder&) = delete;

  private:
    // The handler keeps its own copy of the name, since the parameter ends with this call, but
    // only a reference to the log.
    void add(engine::Event<>& event, std::string name, CallLog& log) {
        m_Tokens.emplace_back(&event, event.subscribe([&log, name] { log.add(name); }));
    }
    // Each token is kept with the event that issued it, because the destructor needs both to
    // unsubscribe.
    std::vector<std::pair<engine::Event<>*, engine::Event<>::Token>> m_Tokens;
};

} // namespace glidepath::testing
