#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Rigidbody;
} // namespace engine

namespace glidepath {

class PlaneMovement;
class Rotator;

// The tanker. It waits while the plane stands on the start runway, then cruises along its own
// heading; flying into its trigger zone locks the plane into refuelling. Once the tank is full, or
// 20 s after a reset, it speeds up and climbs away; a hit by anything but a wheel blows it up.
//
// Wiring: on the tanker's root object with its (non-kinematic) rigid body; the trigger zone is a
// trigger collider of that body, the solid hull the other colliders of that body. The refuelling
// volume (Refueling) needs a body of its own so that its contacts do not reach this component.
class FuelPlaneMovement : public engine::Behaviour {
  public:
    // The leaving tanker gains this much speed per second, up to MaxFlyingSpeed + k_EscapeSpeedMargin.
    static constexpr float k_EscapeAcceleration = 10.0f;
    static constexpr float k_EscapeSpeedMargin = 30.0f;
    // The leaving tanker climbs, turns a little and banks toward this attitude at this rate.
    inline static const engine::Vec3 k_EscapeAttitude{-20.0f, -5.0f, 10.0f};
    static constexpr float k_EscapeTurnRate = 2.0f;
    // A tanker nobody reached leaves this long after a reset.
    static constexpr double k_EscapeDelay = 20.0;

    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Ref<engine::ParticleSystem> m_Explosion;
    engine::Ref<engine::GameObject> m_FuelIndicator;
    engine::Ref<Rotator> m_Propellar;
    engine::Ref<engine::GameObject> m_AttachPlaneTutorial;

    // Called by the refuelling volume when the tank is (nearly) full; acts once.
    void RefuelingComplete();

    float CurrentSpeed() const { return m_CurrentSpeed; }
    bool IsDone() const { return m_IsDone; }
    bool IsRefuelingComplete() const { return m_RefuelingComplete; }

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void onTriggerStay(engine::Collider& i_Other) override;
    void onTriggerExit(engine::Collider& i_Other) override;
    void onCollisionEnter(const engine::Collision& i_Collision) override;

  private:
    void onGameReset();
    void onRefuelingTutorialShow();
    void onRefuelingTutorialComplete();
    void fuelPlaneEscape();
    void updateMarkers();
    bool canServe(const PlaneMovement& i_Plane) const;
    static float fuelPlaneMovingSpeed();

    float m_CurrentSpeed = 0.0f;
    bool m_IsDone = false;
    bool m_RefuelingComplete = false;
    engine::Vec3 m_InitialPos{0.0f};
    engine::Vec3 m_InitialRotation{0.0f};
};

} // namespace glidepath
