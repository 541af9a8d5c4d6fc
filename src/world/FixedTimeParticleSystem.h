#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

namespace glidepath {

// Plays a particle effect on the physics clock: one physics step of simulation per step, so the
// effect runs at the same pace whatever the frame rate.
class FixedTimeParticleSystem : public engine::Behaviour {
  public:
    engine::Ref<engine::ParticleSystem> ps;
    bool playing = false;

    // Rewinds the effect (children included) and starts it.
    void Play();
    void Stop();

  protected:
    void fixedUpdate() override;
};

} // namespace glidepath
