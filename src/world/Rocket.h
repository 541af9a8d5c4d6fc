#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace glidepath {

// A rocket waiting at its launch point. It is shown only while the level is being played, and
// fires straight along its own heading once the plane is within m_MaxFireDistance, by a fixed
// distance per physics step; it never steers. A game reset puts it back on its launch point.
// Copyable, so the "Rocket" pool can hand out rockets made from a template.
class Rocket : public engine::Cloneable<Rocket, engine::Behaviour> {
  public:
    // The visible rocket, hidden outside play.
    engine::Ref<engine::GameObject> m_Rocket;
    // Units per physics step.
    float m_Speed = 0.0f;
    float m_MaxFireDistance = 0.0f;

    void remapReferences(const engine::CloneMap& i_Map) override { m_Rocket = i_Map.map(m_Rocket); }

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

  private:
    void OnGameReset();
    void show(bool i_Show);

    engine::Vec3 m_StartPosition{0.0f};
    engine::Quat m_StartRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace glidepath
