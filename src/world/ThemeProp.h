#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace glidepath {

// Scenery that belongs to one theme: shown while that theme is, hidden otherwise.
class ThemeProp : public engine::Behaviour {
  public:
    float m_PropThemeNo = 0.0f;
    engine::Ref<engine::GameObject> m_Prop;

    void UpdateTheme(float i_CurrentTheme);

  protected:
    void start() override;
};

} // namespace glidepath
