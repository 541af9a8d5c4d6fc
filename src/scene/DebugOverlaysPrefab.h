#pragma once

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace glidepath {

class GameConfig;

// The frame-rate counter: a small dark card in the top-left corner that lets every tap through.
engine::GameObject& buildFpsCounter(engine::Scene& i_Scene);
// The game-loop buttons: the seven simulate operations in two rows along the bottom edge, below
// the throttle lever, with a tab that folds them away.
engine::GameObject& buildGameLoopButtons(engine::Scene& i_Scene);

// Gives the configuration's debug group both overlays; the game loop builds the ones switched
// on when it is created.
void SetDebugOverlayTemplates(GameConfig& io_Config);

// Above every other canvas of the game.
inline constexpr int k_DebugOverlaysSortingOrder = 40;

} // namespace glidepath
