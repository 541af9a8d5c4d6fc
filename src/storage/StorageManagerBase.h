#pragma once

#include <string>

#include "core/Singleton.h"
#include "core/config/CollectableType.h"
#include "engine/core/Event.h"

namespace glidepath {
class StorageManager;
}

namespace QuarrixSDKSlim {

// Names of every stored key of the program, including those other managers write directly.
struct StorageKeys {
    static constexpr const char* GameLaunchCount = "GameLaunchCount";
    static constexpr const char* IsGDPRConsentGiven = "IsGDPRConsentGiven";
    static constexpr const char* CurrentLevelAttempts = "CurrentLevelAttempts";
    static constexpr const char* TotalAttempts = "TotalAttempts";
    static constexpr const char* TotalGameWins = "TotalGameWins";
    static constexpr const char* HighScore = "HighScore";
    static constexpr const char* HighScoreLevel = "HighScoreLevel";
    static constexpr const char* CoinsAmount = "CoinsAmount";
    static constexpr const char* IsSFXMuted = "IsSFXMuted";
    static constexpr const char* IsMusicMuted = "IsMusicMuted";
    static constexpr const char* IsVibrationOn = "IsVibrationOn";
    static constexpr const char* TotalVideosWatched = "TotalVideosWatched";
    static constexpr const char* TotalInterstitialsWatched = "TotalInterstitialsWatched";
    static constexpr const char* RateUsLevelsBlackList = "RateUsLevelsBlackList";
    static constexpr const char* IsAllowedToShow = "IsAllowedToShow";
    static constexpr const char* FlushDeviceConfig = "FlushDeviceConfig";
};

// The game's progress and settings over the persistent key-value store, plus a few values that
// live for one run. Every setter writes at once; a missing key reads its default.
// Properties are pairs of overloads: Name() reads, Name(value) writes.
class StorageManagerBase : public Singleton<glidepath::StorageManager> {
  public:
    using CoinsAmountChangedEvent = engine::Event<int>;

    // Raised after every collectable write: type, new − old (negative when spending), new balance.
    inline static engine::Event<eCollectableType, int, int> OnCollectableAmountChanged;
    // Raised after a write of "CoinsAmount" while collectables are off.
    inline static CoinsAmountChangedEvent OnCoinsAmountChanged;

    // Stored values.
    int GameLaunchCount() const;
    void GameLaunchCount(int i_Value);
    bool IsGDPRConsentGiven() const;
    void IsGDPRConsentGiven(bool i_Value);
    int CurrentLevelAttempts() const;
    void CurrentLevelAttempts(int i_Value);
    int TotalAttempts() const;
    void TotalAttempts(int i_Value);
    int TotalGameWins() const;
    void TotalGameWins(int i_Value);
    int HighScore() const;
    void HighScore(int i_Value);
    int HighScoreLevel() const;
    void HighScoreLevel(int i_Value);
    bool IsSFXMuted() const;
    void IsSFXMuted(bool i_Value);
    bool IsMusicMuted() const;
    void IsMusicMuted(bool i_Value);
    bool IsVibrationOn() const;
    void IsVibrationOn(bool i_Value);
    int TotalVideosWatched() const;
    void TotalVideosWatched(int i_Value);
    int TotalInterstitialsWatched() const;
    void TotalInterstitialsWatched(int i_Value);

    // The coin balance: the Coin collectable when the HUD group uses collectables, else "CoinsAmount".
    int CoinsAmount() const;
    void CoinsAmount(int i_Value);

    // Collectable balances, stored under the type's name.
    int GetCollectable(eCollectableType i_CollectableType) const;
    virtual void SetCollectable(eCollectableType i_CollectableType, int i_Amount);
    void AddCollectable(eCollectableType i_CollectableType, int i_AddAmount);
    void SubtractCollectable(eCollectableType i_CollectableType, int i_SubtractAmount);

    // Values of this run only.
    int DefaultStartlevel = 1;
    virtual int CurrentLevel() const { return m_CurrentLevel; }
    virtual void CurrentLevel(int i_Value);
    int CurrentScore() const { return m_CurrentScore; }
    void CurrentScore(int i_Value);
    int GameOverSessionAttempts() const { return m_GameOverSessionAttempts; }
    void GameOverSessionAttempts(int i_Value);
    int GameWonSessionAttempts() const { return m_GameWonSessionAttempts; }
    void GameWonSessionAttempts(int i_Value);
    bool IsFirstAttempt() const { return m_IsFirstAttempt; }
    bool IsFirstLaunch() const { return GameLaunchCount() < 2; }

    // Whole seconds left before an interstitial may show; the ads manager sets it, update() counts down.
    int InterstitialCoolDownCounter = 0;

    // Developer operations.
    void ClearAll();
    void OpenPersistentPath();

    // The rate-us popup's stored list of levels already asked, and whether it may ask at all.
    static std::string RateUsLevelsBlackList();
    static void RateUsLevelsBlackList(const std::string& i_Value);
    static bool IsAllowedToShow();
    static void IsAllowedToShow(bool i_Value);

    // Booleans are stored as ints; only 1 reads as true.
    static bool GetStoredBool(const std::string& i_Key, bool i_Default);
    static void SetStoredBool(const std::string& i_Key, bool i_Value);

  protected:
    void OnAwakeEvent() override;
    void update() override;

  private:
    int m_CurrentLevel = 0;
    int m_CurrentScore = 0;
    int m_GameOverSessionAttempts = 0;
    int m_GameWonSessionAttempts = 0;
    bool m_IsFirstAttempt = true;
    float m_Timer = 0.0f;
};

} // namespace QuarrixSDKSlim
