#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace glidepath {

// A theme portal: the first "Player" collider through it changes the level's theme, once per
// level. Its hint is shown on the first level only, until the portal is passed.
class ThemeCollector : public engine::Behaviour {
  public:
    inline static const char* const k_PlayerTag = "Player";

    engine::Ref<engine::GameObject> m_Effect;
    engine::Ref<engine::GameObject> m_TutorialText;

    bool IsDone() const { return m_IsDone; }

  protected:
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& i_Other) override;

  private:
    void OnGameReset();

    bool m_IsDone = false;
};

} // namespace glidepath
