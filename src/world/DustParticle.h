#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

namespace glidepath {

// Ambient dust that nearly freezes while a tutorial slows the game down, and runs at its
// authored pace again afterwards and after a game reset.
class DustParticle : public engine::Behaviour {
  public:
    static constexpr float k_SlowPlaybackSpeed = 0.15f;

    engine::Ref<engine::ParticleSystem> m_ParticleDust;

  protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void OnSlowDownTutorial();
    void OnIncreaseSpeedTutorial();
    void OnGameReset();

    float m_ParticleSpeed = 1.0f;
};

} // namespace glidepath
