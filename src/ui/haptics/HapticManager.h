#pragma once

#include <vector>

#include "core/GameLoopServices.h"
#include "core/config/HapticTypes.h"
#include "engine/core/Behaviour.h"
#include "ui/haptics/HapticPattern.h"

namespace QuarrixSDKSlim {

// The short list of feedback kinds some callers use: the first seven kinds, by value.
enum class ShortHapticTypes {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};

// The haptics player, reached through the manager registry. A pattern plays only when the
// registry exists, allows haptics for the build, and the player has vibration on. A connected
// game controller rumbles the pattern; every played pattern is also kept in PlayedHaptics(),
// which is how a run without a controller (and every test) sees what was felt.
class HapticManager : public engine::Behaviour, public IHapticManager {
  public:
    struct PlayedHaptic {
        HapticTypes Type = HapticTypes::None;
        bool DefaultToRegularVibrate = false;
        bool AllowVibrationOnLegacyDevices = false;
        bool IsRegularVibration = false; // a plain vibration, not a pattern
        HapticPattern Pattern;
        bool Rumbled = false; // the first burst reached a game controller
    };

    void Haptic(HapticTypes i_Haptic, bool defaultToRegularVibrate, bool allowVibrationOnLegacyDevices);
    // Values outside the short list play as success.
    void Haptic(ShortHapticTypes i_Haptic);
    // A plain device vibration.
    void DummyFunction();

    // The game loop's entry point.
    void PlayHaptic(HapticTypes i_Type, bool i_FallbackToRegularVibration,
                    bool i_AllowLegacyVibration) override;

    // True when a pattern would play now (registry present, haptics enabled, vibration on).
    static bool CanPlayHaptics();

    const std::vector<PlayedHaptic>& PlayedHaptics() const { return m_PlayedHaptics; }
    void ClearPlayedHaptics() { m_PlayedHaptics.clear(); }

  protected:
    void update() override;
    void onDisable() override;

  private:
    void play(PlayedHaptic i_Played);
    // Rumbles the next pending burst; false (and nothing more pending) without a controller.
    bool rumbleNext();

    std::vector<PlayedHaptic> m_PlayedHaptics;
    // The bursts of the playing pattern still to come, and the real time until the next one.
    HapticPulses m_PendingPulses;
    float m_TimeToNextPulse = 0.0f;
};

} // namespace QuarrixSDKSlim
