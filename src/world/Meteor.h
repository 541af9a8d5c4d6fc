#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace glidepath {

// A meteor that flies along its own heading while the plane is within m_MaxDistance and the level
// is being played, by a fixed distance per physics step. A game reset puts it back where it was
// created.
class Meteor : public engine::Behaviour {
  public:
    // Units per physics step.
    float m_Speed = 0.0f;
    // It flies only while the plane is nearer than this.
    float m_MaxDistance = 0.0f;

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

  private:
    void OnGameReset();

    engine::Vec3 m_StartPosition{0.0f};
    engine::Quat m_StartLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace glidepath
