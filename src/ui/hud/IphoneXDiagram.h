#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
}

namespace glidepath {

// A development overlay with the outline of a notched phone: its canvas shows only while the
// window has that phone's aspect ratio (height / width, to two decimals).
class IphoneXDiagram : public engine::Behaviour {
  public:
    engine::Ref<engine::Canvas> Canvas;
    float IphoneXAspectRatio = 2.165333f;

  protected:
    void awake() override;
    void update() override;
};

} // namespace glidepath
