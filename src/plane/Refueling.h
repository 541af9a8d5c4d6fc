#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class ParticleSystem;
} // namespace engine

namespace glidepath {

class FuelPlaneMovement;

// The volume behind the tanker that pours fuel into the plane and pulls it toward the docking
// anchor. Once the tank is nearly full the tanker is told to leave.
//
// Wiring: a trigger collider on a child of the tanker that has a kinematic rigid body of its
// own, so its contacts reach this component and not the tanker's.
class Refueling : public engine::Behaviour {
  public:
    // Within this much of a full tank the tanker leaves.
    static constexpr float k_FullMargin = 2.0f;

    engine::Ref<FuelPlaneMovement> m_FuelPlane;
    engine::Ref<engine::ParticleSystem> m_Heal;
    engine::Ref<engine::GameObject> m_AttachPoint;

  protected:
    void onTriggerStay(engine::Collider& i_Other) override;
    void onTriggerExit(engine::Collider& i_Other) override;
};

} // namespace glidepath
