#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace glidepath {

// The undercarriage camera: after all updates of every frame it eases toward the chassis anchor
// of the plane's shown model plus a fixed world offset. It follows the anchor where it is drawn
// (the plane is drawn between its physics steps), so its picture does not judder. The camera
// manager switches its camera on over the runway; the HUD's chassis view shows its target.
class ChasisCamera : public engine::Behaviour {
  public:
    // Follow rate, per second.
    float m_Speed = 10.0f;
    engine::Vec3 m_OffsetTarget{0.0f};

  protected:
    void lateUpdate() override;
};

} // namespace glidepath
