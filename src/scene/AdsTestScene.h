#pragma once

namespace engine {
class Scene;
}

namespace glidepath {

// The ads' developer and layout tools of the game scene, built after the menus: the banner's
// background panel, the dummy interstitial and rewarded-video screens, and the hidden ad test
// panel, opened by five quick taps on the welcome screen's top-left corner when the remote
// "IsTestSuiteEnabled" allows it.
void buildAdsTestTools(engine::Scene& i_Scene);

// Above the menus and the interstitial countdown; the ad network draws above all of them.
inline constexpr int k_AdsBannerPanelSortingOrder = 15;
inline constexpr int k_AdsTestToolsSortingOrder = 25;

// The hidden entry's taps.
inline constexpr int k_TestSuiteTapCount = 5;
inline constexpr float k_TestSuiteTapSeconds = 0.5f;

} // namespace glidepath
