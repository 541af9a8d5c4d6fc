#pragma once

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace glidepath {

class Screen_LevelCompleted;
class Screen_LevelFailed;
class Screen_LevelFailedwithRevive;

// The screens that end a level, each built under the screens root, hidden and with its
// references set, on the 1080x1920 reference canvas. In the 540x960 window the claim and revive
// buttons sit at (270, 640), the no-thanks buttons at (270, 820), and the failed screen takes a
// tap anywhere below y 200.

// The card with the level, the needle over the x2 … x6 sectors, the claim and no-thanks buttons
// and the confetti.
Screen_LevelCompleted& buildLevelCompletedScreen(engine::Scene& i_Scene, engine::GameObject& i_Root);
// The crash card; the whole lower screen restarts.
Screen_LevelFailed& buildLevelFailedScreen(engine::Scene& i_Scene, engine::GameObject& i_Root);
// The countdown ring, the revive and no-thanks buttons.
Screen_LevelFailedwithRevive& buildLevelFailedwithReviveScreen(engine::Scene& i_Scene,
                                                               engine::GameObject& i_Root);

// The needle's sector bounds in degrees, descending (0 points up, positive to the left): five
// sectors paying x2 … x6 from left to right.
inline constexpr float k_NeedleSectorBounds[] = {80.0f, 48.0f, 16.0f, -16.0f, -48.0f, -80.0f};

} // namespace glidepath
