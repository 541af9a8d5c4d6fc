/*
 * Shows or hides one object by an exact match of theme numbers, starting at 0.
 */
#include "world/ThemeProp.h"

#include "engine/core/GameObject.h"

namespace glidepath {

void ThemeProp::start() {
    UpdateTheme(0.0f);
}

void ThemeProp::UpdateTheme(float i_CurrentTheme) {
    if (m_Prop) m_Prop->setActive(m_PropThemeNo == i_CurrentTheme);
}

} // namespace glidepath
