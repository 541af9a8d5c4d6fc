#pragma once

#include "core/GameLoopServices.h"
#include "core/Singleton.h"
#include "core/eGameState.h"
#include "engine/core/Event.h"

namespace glidepath {
class GameManager;
}

namespace QuarrixSDKSlim {

// The level loop of the SDK: holds the game state, runs each level through loaded, started,
// completed or failed, continued and reset, and raises the level events. Within one operation
// the side effects come in a fixed order: state, stored counters, analytics, ads, the event.
// Nothing checks the current state: callers only call at the right moments.
class GameManagerBase : public Singleton<glidepath::GameManager> {
  public:
    using GameEvent = engine::Event<>;
    using LevelEvent = engine::Event<>;

    inline static GameEvent OnGameReset;
    inline static GameEvent OnGamePause;
    inline static GameEvent OnGameUnPause;
    inline static GameEvent OnLevelReset;
    inline static LevelEvent OnLevelContinue;
    inline static LevelEvent OnLevelStarted;
    inline static LevelEvent OnLevelCompleted;
    inline static LevelEvent OnLevelLoaded;
    inline static LevelEvent OnLevelFailed;
    inline static LevelEvent OnLevelFailedNoContinue;

    eGameState GameState = eGameState::Idle;
    // Continues used in the current level.
    int CurrContinueAmount = 0;

    // The remote continue limit; like every remote value it lives in the store, so a write persists.
    int MaxContinueAmount() const;
    void MaxContinueAmount(int i_Value);

    virtual void OnFirebaseRemotConfigUpdated(bool i_IsUpdated);
    virtual void GameOver(bool i_ForceNoContinue);
    virtual void ResetGame();
    virtual void ResetLevel();
    virtual void KillAllTweensWithExclusionsList();
    virtual void PauseGame();
    virtual void UnPauseGame();
    virtual void LevelLoaded();
    virtual void StartGame();
    virtual void LevelStarted();
    virtual void LevelCompleted();
    virtual void LevelContinue();
    virtual void LevelFailed();
    virtual void LevelFailedNoContinue();
    virtual void SimulateLevelCompleted();
    virtual void SimulateLevelFailedWithRevive();
    virtual void SimulateLevelFailed();
    virtual void SimulatePrevLevel();
    virtual void SimulateNextLevel();
    virtual void SimulateResetLevel();
    virtual void SimulateResetGame();

    // Back to Idle without events.
    void Reset();
    void SetDefaultFPS();
    void RaiseOnLevelCompleted();
    void RaiseOnLevelContinue();

  protected:
    void OnAwakeEvent() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

    // The managers around the loop; each is null when the scene has none.
    IAdsManager* ads() const;
    IAnalyticsManager* analytics() const;
    IHapticManager* haptics() const;
    IMenuManager* menus() const;

  private:
    // Debug operations start a level first unless one is running.
    void restartAndStart();
    // Shared steps of ResetGame and ResetLevel; only the event differs.
    void resetWith(const GameEvent& i_Event);
};

} // namespace QuarrixSDKSlim
