#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/LevelLimit.h"
#include "core/Singleton.h"
#include "core/config/HapticTypes.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "plane/ePlaneState.h"

namespace engine {
class BoxCollider;
class GameObject;
class LineRenderer;
class ParticleSystem;
class Rigidbody;
class TextLabel3D;
} // namespace engine

namespace glidepath {

class GamePlayVariablesEditor;
class HapticsVariablesEditor;
class PlaneTheme;
class PlaneWheels;
class PlayerVariablesEditor;

// The player's plane. The throttle lever sets a target speed, finger drags move a target
// attitude, and every physics step the plane eases its speed and attitude toward them and sets
// its body's velocity to forward x speed. Everything else (take-off, refuelling, running dry,
// landing, crashing) is a change of ePlaneState, asked for by the plane itself or by a trigger
// of the level world through the operations below.
//
// Wiring (the plane prefab does it): on the plane's root object, next to its Rigidbody and its
// "Player"-tagged box collider (on in the ground phases, off in flight); the first child is the
// visual model; PlaneWheels, the height line and label, the boost particles and PlaneTheme are
// given as the scene references below.
class PlaneMovement : public QuarrixSDKSlim::Singleton<PlaneMovement>, public IPlaneInLimits {
  public:
    // Free flight bleeds a boost off at this rate, per second.
    static constexpr float k_BoostDecay = 100.0f;
    // Tutorial slow-downs: the floor speed, and the rates in free flight and on the roll-out.
    static constexpr float k_TutorialCrawlSpeed = 5.0f;
    static constexpr float k_FlyingTutorialDecrease = 50.0f;
    static constexpr float k_LandedTutorialDecrease = 30.0f;
    // The landed plane regains speed at this rate after the braking hint.
    static constexpr float k_BackToSpeedRate = 80.0f;
    // The roll-out levels the plane at this rate, per second.
    static constexpr float k_LandedLevelRate = 2.0f;
    // The spin of a boost turns the model by this share of the remaining roll per second.
    static constexpr float k_SpinRate = 2.0f;
    // Docking pull only while the tank has more room than this.
    static constexpr float k_AttachFuelMargin = 10.0f;
    inline static const char* const k_LandedCompleteInvoke = "planeLandedComplete";

    // Read-only state.
    ePlaneState CurrentPlaneState() const { return m_CurrentPlaneState; }
    float CurrentPlaneSpeed() const { return m_CurrentSpeed; }
    float PlaneTargetSpeed() const { return m_TargetSpeed; }
    // The current level's capacity (0 without a level controller).
    float MaxFuel() const;
    float CurrentFuel() const { return m_CurrentFuel; }
    bool HasLanded() const { return m_HasLanded; }
    bool InRefuelingPlane() const { return m_InRefuelingPlane; }
    bool IsBoosting() const { return m_IsBoosting; }
    bool OnFlyingTutorial() const { return m_OnFlyingTutorial; }
    bool OnRefuelingTutorial() const { return m_OnRefuelingTutorial; }
    bool InLimits() const { return m_InLimits; }
    // Target attitude (pitch, yaw, roll) in degrees.
    const engine::Vec3& TargetPlane() const { return m_TargetPlane; }

    // Written by the level limits.
    void InLimits(bool i_Value) { m_InLimits = i_Value; }
    void SetInLimits(bool i_InLimits) override { InLimits(i_InLimits); }
    // Written by the throttle lever; only stored.
    void PlaneSpeed(float i_CurrentSpeed) { m_TargetSpeed = i_CurrentSpeed; }

    void PlaneLiftOff();
    void PlaneCrashed();
    // Gear down / up over the finish runway's "Runway" volume.
    void OpenPlaneLandingGears();
    void ClosePlaneLandingGears();
    // The box collider touched the finish runway during the approach.
    void PlaneLanded();
    // Every physics step inside a tanker's zone, with the tanker's cruise speed.
    void EnterFuelPlane(float i_FuelSpeed);
    // Once, on leaving the tanker's zone.
    void ExitFuelPlane();
    // Every physics step inside the refuelling volume: adds fuel, pulls toward the anchor and
    // returns the new fuel.
    float IncreaseFuel(const engine::Ref<engine::GameObject>& i_AttachPoint);
    void UpdateFuel();
    // Push-back of a windmill: an impulse of -forward x i_Power; the direction is not used.
    void WindMill(float i_Power, const engine::Vec3& i_Direction);
    void ApplyBoost();
    // The plane's visual models: next one, back to the first, the shown one's chassis anchor.
    void ChangeTheme();
    void ResetTheme();
    engine::Ref<engine::GameObject> PlaneChasses() const;

    // Scene references.
    engine::Ref<engine::Rigidbody> m_RigidPlane;
    engine::Ref<engine::BoxCollider> m_PlayerCollider;
    engine::Ref<PlaneWheels> m_PlaneWheels;
    std::vector<engine::Ref<engine::ParticleSystem>> m_BoostParticle;
    engine::Ref<engine::LineRenderer> m_LineRenderer;
    engine::Ref<engine::GameObject> m_LandingTextObject;
    engine::Ref<engine::TextLabel3D> m_LandingText;
    std::uint32_t m_DetectLayer = engine::Physics::kDefaultRaycastLayers;
    float m_MinSpeedToStopPlane = 15.0f;
    engine::Ref<PlaneTheme> m_PlaneTheme;

  protected:
    void OnAwakeEvent() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void fixedUpdate() override;

  private:
    // State routines, one per physics step.
    void planeStarted();
    void planeFlying();
    void planeGliding();
    void planeRefueling();
    void planeFuelEmpty();
    void planeInLandingArea();
    void planeLanded();
    void planeLandedComplete();
    void planeAttachWithRefuelPlane(const engine::GameObject& i_AttachPoint);

    // Steering.
    void checkControlInverted();
    engine::Vec3 planeRotation();
    engine::Vec3 LimitPlaneDirection(const engine::Vec3& i_Direction) const;
    float checkTilt() const;
    void turnWorldToward(const engine::Vec3& i_Euler, float i_Factor);
    void turnLocalToward(const engine::Vec3& i_Euler, float i_Factor);
    void setVelocityForward();
    void updateHeightMeter();
    void clearHeightMeter();
    void hideHeightLabel();

    // Level events and tutorial notifications.
    void onGameReset();
    void onLevelStarted();
    void onLevelCompleted();
    void OnSlowDown();
    void onFlyingTutorial(float i_DecreaseSpeed);
    void OnIncreaseSpeedTutorial();
    void OnRefuelingTutorialShow();
    void OnRefuelingTutorialComplete();
    void ResetPlane();

    // Sequences that advance once per frame.
    engine::Coroutine increaseSpeedToNormal();
    engine::Coroutine SpinPlane();
    engine::Coroutine IncreaseSpeedAfterRefuel();

    static void haptic(QuarrixSDKSlim::HapticTypes i_Type);
    bool isPlaying() const;
    bool draggingHandle() const;
    static const PlayerVariablesEditor& player();
    static const GamePlayVariablesEditor& gamePlay();
    static const HapticsVariablesEditor& haptics();

    ePlaneState m_CurrentPlaneState = ePlaneState::MenuState;
    engine::Vec3 m_TargetPlane{0.0f};
    engine::Vec3 m_InitialPosition{0.0f};
    engine::Vec3 m_InitialEularAngle{0.0f};
    float m_CurrentSpeed = 0.0f;
    float m_TargetSpeed = 0.0f;
    std::optional<engine::RaycastHit> m_Hit;
    float m_CurrentFuel = 0.0f;
    bool m_IsBoosting = false;
    std::int32_t m_InvertedControls = -1;
    bool m_HasLanded = false;
    bool m_IsBackToInitialSpeed = false;
    bool m_OnRefuelingTutorial = false;
    bool m_OnFlyingTutorial = false;
    float m_LastPlaneSpeed = 0.0f;
    bool m_InLimits = true;
    bool m_InRefuelingPlane = false;
    float m_Time = 0.0f;
    float m_HapticFlyingtimer = 0.0f;
    float m_HapticRefuelTimer = 0.0f;
    float m_HapticLandedTimer = 0.0f;
    float m_HapticTakeOffTimer = 0.0f;
};

} // namespace glidepath
