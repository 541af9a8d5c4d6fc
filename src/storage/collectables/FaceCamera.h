#pragma once

#include "engine/core/Behaviour.h"

namespace QuarrixSDKSlim {

// Keeps a world-space label turned like the main camera, so it always faces the player.
class FaceCamera : public engine::Cloneable<FaceCamera, engine::Behaviour> {
  protected:
    void onEnable() override { face(); }
    void fixedUpdate() override { face(); }

  private:
    void face();
};

} // namespace QuarrixSDKSlim
