#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "world/AnimatorBase.h"

namespace engine {
class RectTransform;
}

namespace glidepath {

// Slides a user-interface element's anchored position (x, y, and the local z) to FinalPosition
// over Duration seconds, always from the position it had when first used.
class AnchorMover : public AnimatorBase {
  public:
    // Kept for authoring; anchored positions have no world form.
    bool IsLocal = false;
    engine::Vec3 FinalPosition{0.0f};

    void ResetValues() override;
    void StartAnimation() override;

  private:
    // Finds the rectangle and records the start, once.
    void init();
    engine::Vec3 anchoredPosition3D() const;
    void setAnchoredPosition3D(const engine::Vec3& i_Position);

    engine::Vec3 m_InitialPosition{0.0f};
    engine::Ref<engine::RectTransform> m_RectTransform;
    bool m_WasInit = false;
};

} // namespace glidepath
