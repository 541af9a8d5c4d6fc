/*
 * Maps the screen height linearly to the dashboard's height and scale, once at start and only when
 * banners are on.
 */
#include "plane/DashboardScaling.h"

#include <algorithm>

#include "analytics/RemoteSettingsManager.h"
#include "core/GameManager.h"
#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

namespace glidepath {

bool DashboardScaling::bannerEnabled() {
    // The banner switch is a remote value: without its manager there are no banners.
    const GameConfig* config = GameConfig::Instance();
    return config && !QuarrixSDKSlim::RemoteSettingsManager::IsInstanceNull() &&
           config->AdsMediation.IsBannerEnabled();
}

void DashboardScaling::start() {
    if (bannerEnabled()) Fit(engine::Screen::height());
}

void DashboardScaling::Fit(int i_ScreenHeight) {
    // Equal heights leave no range to map across, so the placement stays as it is.
    if (!HasResolutionRange()) return;
    const float low = static_cast<float>(std::min(m_MinYRes, m_MaxYRes));
    const float high = static_cast<float>(std::max(m_MinYRes, m_MaxYRes));
    // Heights outside the range use the nearer end instead of running past it. The ends are sorted
    // first because std::clamp needs low <= high. With 720 and 1920, a height of 1320 lands
    // halfway between the two placements.
    const float h = std::clamp(static_cast<float>(i_ScreenHeight), low, high);
    const float minRes = static_cast<float>(m_MinYRes);
    const float maxRes = static_cast<float>(m_MaxYRes);
    engine::Transform& t = transform();
    engine::Vec3 position = t.localPosition();
    position.y = GameManager::Remaping(h, minRes, maxRes, m_ControlPanelMinY, m_ControlPanelMaxY);
    t.setLocalPosition(position);
    t.setLocalScale(engine::Vec3(
        GameManager::Remaping(h, minRes, maxRes, m_ControlPanelScaleMin, m_ControlPanelScaleMax)));
}

} // namespace glidepath
