#pragma once

#include "core/GameManagerBase.h"

namespace glidepath {

// The game's loop: adds the screens, the advance of the stored level and haptics.
class GameManager : public QuarrixSDKSlim::GameManagerBase {
  public:
    void LevelLoaded() override;
    void LevelStarted() override;
    void LevelCompleted() override;
    void LevelFailed() override;
    void LevelFailedNoContinue() override;
    void OnFirebaseRemotConfigUpdated(bool i_IsUpdated) override;

    // Linear re-mapping without clamping.
    static float Remaping(float i_From, float i_FromMin, float i_FromMax, float i_ToMin, float i_ToMax);

  protected:
    void OnAwakeEvent() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

  private:
    void playHaptic(QuarrixSDKSlim::HapticTypes i_Type);
};

} // namespace glidepath
