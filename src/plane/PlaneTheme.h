#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace glidepath {

// Switches between the plane's visual models: one shown at a time, each with its own chassis
// anchor (for the undercarriage camera).
class PlaneTheme : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> m_AllPlanes;
    // Same order as m_AllPlanes.
    std::vector<engine::Ref<engine::GameObject>> m_PlaneChasses;

    // The next model, wrapping after the last; nothing without models.
    void SwitchPlane();
    // Hides every model and shows model i_PlaneNo; 0 also makes it the current number. A number
    // that names no model changes nothing.
    void ResetPlanes(int i_PlaneNo);
    // The chassis anchor of the current model, or null.
    engine::Ref<engine::GameObject> GetPlaneChasses() const;
    int CurrentPlaneNumber() const { return m_CurrentPlaneNumber; }

  private:
    bool isModel(int i_PlaneNo) const;

    int m_CurrentPlaneNumber = 0;
};

} // namespace glidepath
