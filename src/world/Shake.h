#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace glidepath {

// Rattles the camera during the roll-out: while the plane has landed and the level is still
// being played, the camera's local position jitters around its start by an amount that grows
// with the plane's speed.
class Shake : public engine::Behaviour {
  public:
    float m_Time = 0.2f;
    // The jitter at full flying speed.
    float m_Distance = 0.1f;
    float m_DelayBetweenShakes = 0.0f;

    void Begin();
    // Back to the start position.
    void finishShaking();

    float Timer() const { return m_Timer; }

  protected:
    void awake() override;
    void update() override;

  private:
    engine::Vec3 m_StartPos{0.0f};
    float m_Timer = 0.0f;
    engine::Vec3 m_RandomPos{0.0f};
};

} // namespace glidepath
