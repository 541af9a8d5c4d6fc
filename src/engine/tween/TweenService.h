#pragma once

#include "engine/core/SceneService.h"

namespace engine {

// Hooks the process-wide tween manager into a scene's frame: fixed-timed tweens advance in each
// fixed step, frame-timed ones after the behaviours' update, late ones after their lateUpdate.
// Add it with scene.serviceOrAdd<engine::TweenService>().
class TweenService : public SceneService {
  public:
    void fixedUpdate() override;
    void update() override;
    void lateUpdate() override;
};

} // namespace engine
