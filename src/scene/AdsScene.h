#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace glidepath {

// The advertising side of the game scene, under the registry's object `i_Managers`: the ads
// manager with the mediation adapter on its children (network, banner, interstitial, rewarded
// video), the countdown overlay shown before interstitials, and the development keys R (a
// rewarded video) and I (an interstitial) on the registry's shortcuts manager.
void buildAds(engine::Scene& i_Scene, engine::GameObject& i_Managers);

// Adds `ads` {init, bannerShown, interstitialReady, rewardedReady, coolDown} and `openScreens`
// to a run summary (null where the game scene is not loaded).
void addAdsSummary(nlohmann::json& io_Summary);

// The overlay draws above the menus.
inline constexpr int k_AdsPreviewSortingOrder = 20;

} // namespace glidepath
