#include "plane/PlaneTheme.h"

#include "engine/core/GameObject.h"

namespace glidepath {

void PlaneTheme::SwitchPlane() {
    if (m_AllPlanes.empty()) return;
    m_CurrentPlaneNumber = (m_CurrentPlaneNumber + 1) % static_cast<int>(m_AllPlanes.size());
    ResetPlanes(m_CurrentPlaneNumber);
}

void PlaneTheme::ResetPlanes(int i_PlaneNo) {
    for (const auto& plane : m_AllPlanes)
        if (plane) plane->setActive(false);
    if (i_PlaneNo >= 0 && i_PlaneNo < static_cast<int>(m_AllPlanes.size()) && m_AllPlanes[i_PlaneNo])
        m_AllPlanes[i_PlaneNo]->setActive(true);
    if (i_PlaneNo == 0) m_CurrentPlaneNumber = 0;
}

engine::Ref<engine::GameObject> PlaneTheme::GetPlaneChasses() const {
    if (m_CurrentPlaneNumber < 0 || m_CurrentPlaneNumber >= static_cast<int>(m_PlaneChasses.size()))
        return {};
    return m_PlaneChasses[m_CurrentPlaneNumber];
}

} // namespace glidepath
