#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class Texture;
} // namespace engine

namespace glidepath {

// A checkpoint ring: the plane's parts flying through it light it up once (a burst of loot, the
// guide arrows gone, the passed texture). It only looks; it awards and stores nothing.
class CheckPoint : public engine::Behaviour {
  public:
    inline static const char* const k_PartsTag = "Parts";

    engine::Ref<engine::Collider> m_Collider;
    engine::Ref<engine::ParticleSystem> m_Loot;
    engine::Ref<engine::GameObject> m_Arrows;
    // Index 0 not yet passed, index 1 passed.
    std::vector<std::shared_ptr<engine::Texture>> m_RingSprites;
    engine::Ref<engine::MeshRenderer> m_RingMesh;

    bool IsPassed() const;

  protected:
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& i_Other) override;

  private:
    void OnGameReset();
    void setRingTexture(std::size_t i_Index);
};

} // namespace glidepath
