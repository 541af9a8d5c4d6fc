#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace glidepath {

// The camera's rumble on the landing roll-out. On the camera object: every frame while the plane
// rolls out (PlaneLanded) in a level being played, the camera sits at its authored local position
// plus a random point of the unit sphere times an amplitude that scales with the plane's speed
// (m_Distance at the top speed), so the rumble fades as the plane brakes.
class Shake : public engine::Behaviour {
  public:
    float m_Time = 0.2f;
    float m_Distance = 0.1f;
    // Authored no longer than m_Time.
    float m_DelayBetweenShakes = 0.0f;

    // A new rumble: its timer starts over.
    void Begin();
    // Back to the authored local position.
    void finishShaking();

    float Timer() const { return m_Timer; }
    const engine::Vec3& StartPos() const { return m_StartPos; }

  protected:
    void awake() override;
    void update() override;

  private:
    engine::Vec3 m_StartPos{0.0f};
    float m_Timer = 0.0f;
    engine::Vec3 m_RandomPos{0.0f};
};

} // namespace glidepath
