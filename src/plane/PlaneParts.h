#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Rigidbody;
} // namespace engine

namespace glidepath {

class PlaneMovement;
class PlayerHealth;

// One breakable piece of the plane (wing, fuselage, tail …), tagged "Parts", with its own collider
// and frozen rigid body. Its solid contacts are what crash the plane in flight (the plane's box is
// off then); its stays in the "Runway" volume lower the gear. While the plane is alive the part is
// pinned to its place every frame, so contacts never knock it askew. See PlayerHealth for wiring.
class PlaneParts : public engine::Behaviour {
  public:
    engine::Ref<PlayerHealth> m_PlayerHealth;
    engine::Ref<PlaneMovement> m_PlaneMovement;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    // Clear on parts whose contacts must not destroy the plane.
    bool m_CanCollide = true;
    engine::Ref<engine::GameObject> m_PartParent;

    // Detaches the part and throws it along its own forward axis (the position is not used).
    // A part whose parent is switched off (a model that is not shown) stays where it is.
    void DestroyPlanePart(const engine::Vec3& i_ParentPos);
    // Back under its parent, frozen, at its recorded local pose.
    void ResetBodies();

    // Set-up time: health and movement among the ancestors, the own body, the parent.
    void SetRefs();

    const engine::Vec3& InitialPos() const { return m_InitialPos; }
    const engine::Vec3& InitialRot() const { return m_InitialRot; }

  protected:
    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& i_Collision) override;
    void onTriggerStay(engine::Collider& i_Other) override;
    void onTriggerExit(engine::Collider& i_Other) override;

  private:
    void recordPose();
    void freeze();
    void pin();

    engine::Vec3 m_InitialPos{0.0f};
    engine::Vec3 m_InitialRot{0.0f};
    bool m_HasPose = false;
};

} // namespace glidepath
