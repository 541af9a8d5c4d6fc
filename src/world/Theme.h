#pragma once

#include <vector>

#include "core/Level.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "world/CustomThemes.h"

namespace glidepath {

class ThemeProp;
class ThemeSwitcher;

// A level's look, numbered from 0 (the look it starts with). Each portal passed advances one
// theme, wrapping after the last: the surfaces below it swap materials, theme props show or
// hide, and the sky and fog take the theme's colours.
class Theme : public engine::Behaviour, public ILevelTheme {
  public:
    // The number of themes, at least 1.
    int MaxThemeNo = 1;
    std::vector<engine::Ref<ThemeProp>> m_ThemeProp;
    std::vector<engine::Ref<ThemeSwitcher>> m_ThemeSwitcher;
    // One per theme.
    std::vector<CustomThemes> m_CustomThemes;

    // Set-up time: collects every ThemeProp and ThemeSwitcher among the children, in order.
    void SetRefs();

    void SwitchTheme() override;
    void ChangeThemeProps(int i_CurrentTheme) override;

    // Themes passed through since the level started.
    int CurrentThemeNo() const { return m_CurrentThemeNo; }
    // The look shown.
    int ShownThemeNo() const { return m_ShownThemeNo; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void OnGameReset();

    int m_CurrentThemeNo = 0;
    int m_ShownThemeNo = 0;
};

} // namespace glidepath
