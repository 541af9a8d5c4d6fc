#pragma once

#include "engine/core/Behaviour.h"

namespace glidepath {

// The start runway's volume: the plane lifts off when its "Player" collider rolls off the far
// edge while it is still on its take-off roll.
class StartPlatform : public engine::Behaviour {
  public:
    inline static const char* const k_PlayerTag = "Player";

  protected:
    void onTriggerExit(engine::Collider& i_Other) override;
};

} // namespace glidepath
