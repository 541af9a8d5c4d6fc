#include "plane/PlaneTheme.h"

#include "engine/core/GameObject.h"

namespace glidepath {

bool PlaneTheme::isModel(int i_PlaneNo) const {
    return i_PlaneNo >= 0 && i_PlaneNo < static_cast<int>(m_AllPlanes.size());
}

void PlaneTheme::SwitchPlane() {
    if (m_AllPlanes.empty()) return;
    m_CurrentPlaneNumber = (m_CurrentPlaneNumber + 1) % static_cast<int>(m_AllPlanes.size());
    ResetPlanes(m_CurrentPlaneNumber);
}

// The shown model goes off and on again too: its propeller and exhaust restart from their enable
// hooks, after whatever the game reset's sweep of the animators did to them.
void PlaneTheme::ResetPlanes(int i_PlaneNo) {
    if (!isModel(i_PlaneNo)) return;
    for (const auto& plane : m_AllPlanes)
        if (plane) plane->setActive(false);
    if (m_AllPlanes[static_cast<std::size_t>(i_PlaneNo)])
        m_AllPlanes[static_cast<std::size_t>(i_PlaneNo)]->setActive(true);
    if (i_PlaneNo == 0) m_CurrentPlaneNumber = 0;
}

engine::Ref<engine::GameObject> PlaneTheme::GetPlaneChasses() const {
    if (m_CurrentPlaneNumber < 0 || m_CurrentPlaneNumber >= static_cast<int>(m_PlaneChasses.size()))
        return {};
    return m_PlaneChasses[static_cast<std::size_t>(m_CurrentPlaneNumber)];
}

} // namespace glidepath
