#pragma once

#include "engine/core/SceneService.h"

namespace engine {

// Delivers the ad network's due notifications as each frame of its scene begins, right after
// the platform's own events, so the main-thread work they hand over runs in that frame.
class AdNetworkPump : public SceneService {
  public:
    void beginFrame() override;
};

} // namespace engine
