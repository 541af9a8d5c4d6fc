#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace glidepath {

// Rocks that come down once the plane is within m_DetectDistance: the first frame the plane is near
// fires the falling animation's "Action" trigger, once per level, whatever the game state. A game
// reset rewinds the animation so the rocks can fall again.
class RockFall : public engine::Behaviour {
  public:
    inline static const char* const k_FallTrigger = "Action";

    engine::Ref<engine::Animator> m_RockAnim;
    float m_DetectDistance = 0.0f;
    bool m_IsDone = false;

  protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    void OnGameReset();
};

} // namespace glidepath
