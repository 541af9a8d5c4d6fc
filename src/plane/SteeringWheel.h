#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace glidepath {

// The cockpit yoke: every frame it tilts forward and back with the plane's pitch and turns with
// its roll, within its own limits, keeping the yaw it was authored with.
class SteeringWheel : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> m_SteeringPivot;
    // The yoke's largest tilt forward/back and sideways, degrees.
    float m_LimitUpDown = 20.0f;
    float m_LimitSides = 30.0f;

    // The yoke's (pitch, roll) for the plane's world pitch and roll, each read in [0, 360), with
    // the Player configuration's MaxDirectionalLimit as i_Limit. Nose-up readings are held at
    // -2 x i_Limit; nose-down ones are not limited.
    engine::Vec2 YokeAngles(float i_Pitch, float i_Roll, float i_Limit) const;

  protected:
    void update() override;

  private:
    static float signedAngle(float i_Angle, float i_Limit);
};

} // namespace glidepath
