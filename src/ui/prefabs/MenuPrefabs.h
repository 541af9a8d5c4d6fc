#pragma once

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace glidepath {

// The menus of the game scene: the "MenuManager" object (under `i_ManagersParent` when given)
// and the "Menus" overlay canvas with the screens root "MenuScreens" holding, in drawing
// order, "Screen_Welcome", "Screen_Settings" and "Screen_GDPR". The menu manager opens the
// welcome screen on the first frame. Returns the canvas object.
engine::GameObject& buildMenus(engine::Scene& i_Scene, engine::GameObject* i_ManagersParent);

// Creation priorities of the menu manager (-60) and the screens root (-55).
void RegisterMenuExecutionOrder();

// The menus canvas draws above the HUD.
inline constexpr int k_MenusSortingOrder = 10;

} // namespace glidepath
