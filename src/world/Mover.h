#pragma once

#include "engine/core/Math.h"
#include "world/AnimatorBase.h"

namespace glidepath {

// Moves its object from the position it had when created to FinalPosition over Duration
// seconds. Every start begins again from that recorded position.
class Mover : public AnimatorBase {
  public:
    // Local position when set, else world position.
    bool IsLocal = false;
    engine::Vec3 FinalPosition{0.0f};

    void ResetValues() override;
    void StartAnimation() override;

  protected:
    void awake() override;

  private:
    engine::Vec3 m_InitialPosition{0.0f};
};

} // namespace glidepath
