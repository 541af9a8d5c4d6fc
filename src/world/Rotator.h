#pragma once

#include "engine/core/Math.h"
#include "world/AnimatorBase.h"

namespace glidepath {

// Turns its object by FinalLocalRotation (Euler angles about its own axes) over Duration seconds:
// pickups, radar dishes, propellers. A restart turns on from wherever the object stands; a reset
// puts back the rotation it had when created.
class Rotator : public AnimatorBase {
  public:
    // Local rotation when set, else world rotation.
    bool IsLocal = true;
    engine::Vec3 FinalLocalRotation{0.0f, 0.0f, 360.0f};

    void ResetValues() override;
    void StartAnimation() override;

  protected:
    void awake() override;

  private:
    engine::Quat m_InitialRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace glidepath
