#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class ParticleSystem;
} // namespace engine

namespace glidepath {

// The wind streaks around the flying plane: the emitter trails m_Target at m_Offset, easing a
// share of the remaining way each physics step, and emits once the plane is in free flight. A game
// reset, a completed level and a final failure stop it and clear the streaks.
class Wind : public engine::Behaviour {
  public:
    float m_FollowSpeed = 0.0f;
    engine::Vec3 m_Offset{0.0f};
    engine::Ref<engine::ParticleSystem> m_Wind;
    engine::Ref<engine::GameObject> m_Target;

  protected:
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

  private:
    void stopWind();
};

} // namespace glidepath
