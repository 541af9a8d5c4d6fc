#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"

namespace engine {

// Delivers the ad network's due notifications at the start of each frame of its scene: it runs
// before every other behaviour, in the frame's first fixed step or, in a frame without one, in
// its first update, so the main-thread work the notifications hand over runs in the same frame.
class AdNetworkPump : public Behaviour {
  public:
    // Before every game priority.
    static constexpr int kPriority = -1000000;

  protected:
    void fixedUpdate() override { frameStart(); }
    void update() override { frameStart(); }

  private:
    void frameStart();

    std::uint64_t m_lastFrame = 0;
    bool m_delivered = false;
};

} // namespace engine
