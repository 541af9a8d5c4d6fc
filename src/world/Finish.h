#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace glidepath {

// The finish runway. Its trigger is the approach zone (the HUD slides its landing meter in while
// the plane is inside); its solid collider is the runway the plane's "Player" box touches down on
// during the approach, which lands the plane once per level.
class Finish : public engine::Behaviour {
  public:
    inline static const char* const k_PlayerTag = "Player";
    inline static const char* const k_PartsTag = "Parts";

    // The marker that shows where to land, hidden while the plane is over the finish.
    engine::Ref<engine::GameObject> m_DestinationIndicator;
    // Shown until the touch-down, which happens once.
    engine::Ref<engine::GameObject> m_LandDetector;

  protected:
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& i_Other) override;
    void onTriggerStay(engine::Collider& i_Other) override;
    void onTriggerExit(engine::Collider& i_Other) override;
    void onCollisionEnter(const engine::Collision& i_Collision) override;

  private:
    void onGameReset();
    static void show(const engine::Ref<engine::GameObject>& i_Object, bool i_Show);
};

} // namespace glidepath
