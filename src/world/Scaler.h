#pragma once

#include "engine/core/Math.h"
#include "world/AnimatorBase.h"

namespace glidepath {

// Scales its object to FinalScale over Duration seconds, from InitialScale when
// SetInitialScaleStart is set, else from wherever it stands; a reset puts back the local scale
// it had when created.
class Scaler : public AnimatorBase {
  public:
    engine::Vec3 FinalScale{1.0f};
    bool SetInitialScaleStart = false;
    engine::Vec3 InitialScale{1.0f};

    void ResetValues() override;
    void StartAnimation() override;

  protected:
    void awake() override;

  private:
    engine::Vec3 m_InitialScale{1.0f};
};

} // namespace glidepath
