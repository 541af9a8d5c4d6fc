/*
 * Gives the game play tuning its coded defaults, which stand for any field that a configuration
 * file leaves out.
 */
#pragma once

namespace QuarrixSDKSlim {

class GamePlayVariablesEditorBase {
  public:
    // Virtual, so that a derived group can be deleted through a pointer to this base.
    virtual ~GamePlayVariablesEditorBase() = default;
};

} // namespace QuarrixSDKSlim

namespace glidepath {

class GamePlayVariablesEditor : public QuarrixSDKSlim::GamePlayVariablesEditorBase {
  public:
    float LevelCompleteCallDelay = 1.5f;
    float PlanePartsExplodeSpeed = 3000.0f;
    float FuelUiTweenMinHealth = 0.35f;
    float FuelDecreaseSpeed = 5.0f;
    float FuelDecreaseSpeedMinimum = 1.0f;
    float FuelIncreaseSpeed = 15.0f;
    float FuelPlaneMovingSpeed = 15.0f;
    float PlaneLerpBackToDefaultSpeed = 0.1f;
    float FlyingTutorialDuration = 8.0f;
    float LandedTutorialDuration = 8.0f;
};

} // namespace glidepath
