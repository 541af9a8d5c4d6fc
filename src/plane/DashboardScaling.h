#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"

namespace glidepath {

// The cockpit dashboard (the component's own object) makes room for a banner advertisement: on
// its first frame, when banners are enabled, the screen's height picks the dashboard's local
// height and uniform scale between the values for the shortest and the tallest screen. Without
// banners it keeps its scene placement.
class DashboardScaling : public engine::Behaviour {
  public:
    // Screen heights in pixels.
    std::int32_t m_MaxYRes = 1920;
    std::int32_t m_MinYRes = 720;
    // Local heights of the dashboard on the tallest and the shortest screen.
    float m_ControlPanelMaxY = 0.0f;
    float m_ControlPanelMinY = 0.0f;
    // Uniform scales on the tallest and the shortest screen.
    float m_ControlPanelScaleMax = 1.0f;
    float m_ControlPanelScaleMin = 1.0f;

    // Two distinct screen heights: the prefab refuses anything else.
    bool HasResolutionRange() const { return m_MaxYRes != m_MinYRes; }
    // Places the dashboard for a screen i_ScreenHeight pixels tall.
    void Fit(int i_ScreenHeight);

  protected:
    void start() override;

  private:
    static bool bannerEnabled();
};

} // namespace glidepath
