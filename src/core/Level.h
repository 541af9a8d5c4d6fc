#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace glidepath {

// What a level needs of its visual theme; the theme component implements it.
class ILevelTheme {
  public:
    virtual ~ILevelTheme() = default;
    virtual void SwitchTheme() = 0;
    // Shows theme number i_CurrentTheme; 0 is the level's first look.
    virtual void ChangeThemeProps(int i_CurrentTheme) = 0;
};

// One authored level under the level controller: its fuel capacity and its theme.
class Level : public engine::Behaviour {
  public:
    engine::Ref<engine::Behaviour> m_Theme; // a component implementing ILevelTheme
    float m_MaxFuel = 0.0f;

    float MaxFuel() const { return m_MaxFuel; }
    void ChangeTheme();
    // Puts the theme back to its first look.
    void ResetTheme();

  private:
    ILevelTheme* theme() const { return dynamic_cast<ILevelTheme*>(m_Theme.get()); }
};

} // namespace glidepath
