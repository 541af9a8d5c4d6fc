/*
 * Swaps one renderer's material by indexing a list with the theme number, and does nothing until
 * m_Mesh is set.
 */
#include "world/ThemeSwitcher.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace glidepath {

void ThemeSwitcher::SetRefs() {
    m_Mesh = gameObject().getComponent<engine::MeshRenderer>();
}

void ThemeSwitcher::SwitchTheme(int i_ThemeNo) {
    if (!m_Mesh || i_ThemeNo < 0 || i_ThemeNo >= static_cast<int>(m_ThemeMat.size())) return;
    m_Mesh->setMaterial(m_ThemeMat[i_ThemeNo]);
}

} // namespace glidepath
