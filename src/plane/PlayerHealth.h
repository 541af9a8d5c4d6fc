#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class ParticleSystem;
class TrailRenderer;
} // namespace engine

namespace glidepath {

class PlaneParts;

// The plane has no hit points: the first harmful contact of one of its parts blows it apart.
// The explosions play, every part is released and thrown along its own forward axis, the smoke
// trails stop, the plane stops and the level fails without a continue. A reset reassembles it.
//
// How a plane prefab wires it:
//  - The plane's root carries PlaneMovement, its rigid body, its "Player"-tagged colliders and
//    this component; its first child is the visual model (the centre point).
//  - Every breakable part is a descendant tagged "Parts" with its own collider(s), its own rigid
//    body (frozen by the part) and a PlaneParts component. A part must not be the first child.
//  - The explosion effects are the particle systems under a child named k_ExplosionChild; the
//    smoke trails are every trail renderer among the children.
//  - Once the tree is built (PlaneMovement included), call AddPlaneDamage(plane): it adds this
//    component to the root and a PlaneParts to every "Parts"-tagged descendant that lacks them,
//    runs SetRefs on all of them, and keeps the plane's own colliders (box, flight collider,
//    wheels) from ever touching its parts, so the plane never crashes on itself.
class PlayerHealth : public engine::Behaviour {
  public:
    inline static const std::string k_ExplosionChild = "Explosion";
    // Trail time once the level runs; before that the trails keep nothing and stay invisible.
    static constexpr float k_TrailTime = 1.0f;

    std::vector<engine::Ref<PlaneParts>> m_PlaneParts;
    engine::Ref<engine::GameObject> m_CenterPoint;
    std::vector<engine::Ref<engine::ParticleSystem>> m_Explosion;
    std::vector<engine::Ref<engine::TrailRenderer>> m_Trails;

    bool IsDead() const { return m_IsDead; }
    bool IsExploded() const { return m_IsExloded; }
    // GamePlay.PlanePartsExplodeSpeed.
    float PartExplodeSpeed() const;

    // Called by a part: explode, release every part, stop the trails, crash the plane, fail the level.
    void DestroyPlane();
    void Explode();

    // Set-up time: the parts, the explosion effects and trails among the children, the first child.
    void SetRefs();

  protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;

  private:
    void onGameReset();
    void onLevelStarted();
    void planeReset();

    bool m_IsDead = false;
    bool m_IsExloded = false;
};

// Adds and wires the crash components of a built plane, as described above. Part colliders are
// those on a PlaneParts object or below it; every other collider of the tree is the plane's own.
PlayerHealth& AddPlaneDamage(engine::GameObject& i_Plane);

} // namespace glidepath
