#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

namespace QuarrixSDKSlim {

// Puts its object back where it stood on its first frame, when scene wiring asks. Nothing
// subscribes it to the game loop's reset.
class ObjectResetter : public engine::Behaviour {
  public:
    engine::Vec3 originalPosition{0.0f};
    engine::Quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // After i_Delay seconds: back to the recorded world pose, and a body, if any, at rest.
    void DelayedReset(float i_Delay);
    // DelayedReset(1).
    void OnGameReset();

  protected:
    void start() override;

  private:
    engine::Coroutine resetAfter(float i_Delay);

    engine::Ref<engine::Rigidbody> m_Rigidbody;
};

} // namespace QuarrixSDKSlim
