#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace glidepath {

// The three wheel legs: extended (world Euler (0, 0, 0)) over the runways, retracted in flight.
// Space extends and M retracts them (keyboard shortcuts).
class PlaneWheels : public engine::Behaviour {
  public:
    // Duration of one movement, seconds.
    float m_WheelMoveSpeed = 0.5f;
    engine::Ref<engine::GameObject> m_LeftBackWheel;
    engine::Ref<engine::GameObject> m_RightBackWheel;
    engine::Ref<engine::GameObject> m_FrontWheel;
    // Euler angles of each leg when retracted.
    engine::Vec3 m_LeftWheelTarget{0.0f};
    engine::Vec3 m_RightWheelTarget{0.0f};
    engine::Vec3 m_FrontTarget{0.0f};

    void OpenWheels();
    void CloseWheels();
    // The last movement asked for.
    bool IsOpen() const { return m_IsOpen; }

  protected:
    void update() override;

  private:
    void moveLeg(const engine::Ref<engine::GameObject>& i_Leg, const engine::Vec3& i_Euler) const;

    bool m_IsOpen = true;
};

} // namespace glidepath
