#pragma once

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace QuarrixSDKSlim {
class InteractionManager;
}

namespace glidepath {

// The rate-us popup on a canvas of its own above every screen, hidden, and the interaction
// manager that hosts it (under `i_ManagersParent` when given). In the 540x960 window the stars
// sit at x = 150, 210, 270, 330, 390, y = 520, and Later, No and Yes at (130, 620), (270, 620) and
// (410, 620); the dimmed backdrop takes every other tap.
QuarrixSDKSlim::InteractionManager& buildRateUsPopup(engine::Scene& i_Scene,
                                                     engine::GameObject* i_ManagersParent);

// Above the menus, the ads' preview and the QA report.
inline constexpr int k_RateUsSortingOrder = 35;

} // namespace glidepath
