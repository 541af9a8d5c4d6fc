#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class ParticleSystem;
} // namespace engine

namespace glidepath {

// A boost zone: every entry of a "Player" collider boosts the plane and switches it to its next
// model, hides the zone's visible parts and bursts its effect at the plane. It remembers
// nothing, so flying into it again does it all again.
class Zone : public engine::Behaviour {
  public:
    inline static const char* const k_PlayerTag = "Player";

    std::vector<engine::Ref<engine::GameObject>> m_ObjectToToggle;
    engine::Ref<engine::ParticleSystem> m_ParticleExplosion;

  protected:
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& i_Other) override;

  private:
    void OnGameReset();
    void toggle(bool i_Show);
};

} // namespace glidepath
