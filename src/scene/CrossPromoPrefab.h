#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace glidepath {

// The cross-promotion window "CrossPromoVid" in the menus canvas `i_Menus`, right above the
// welcome screen in its screens root: it takes taps before the welcome screen's tap-to-start
// area, and the settings and consent dialogs still draw over it. Its panel rests in the space
// between the title and the tap-to-start hint, clear of the tap point (270, 700) of the
// 540x960 window, and slides in from the left. The clip comes from the settings' CrossPromo
// group.
void buildCrossPromo(engine::Scene& i_Scene, engine::GameObject& i_Menus);

// Adds `crossPromoVisible`, `promoVideo` ("none", "downloading", "failed", "playing") and
// `promoVideoFrames` to a run summary (null where the game scene is not loaded).
void addCrossPromoSummary(nlohmann::json& io_Summary);

} // namespace glidepath
