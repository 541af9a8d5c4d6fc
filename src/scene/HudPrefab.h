#pragma once

#include <memory>

namespace engine {
class Scene;
class Texture;
} // namespace engine

namespace glidepath {

class HUDManager;

// The HUD canvas draws under the menus.
inline constexpr int k_HudSortingOrder = 0;
// The notch outline draws over everything.
inline constexpr int k_IphoneXDiagramSortingOrder = 100;

// The in-game overlay "HUD", a screen overlay canvas laid out on the 1080x1920 reference, with
// its HUDManager and opacity group. Children, in drawing order: the full-screen "Input" surface
// (an extended button without tap feedback), the "Joystick" with its "JoystickHandle", the level
// label "Level ID", the coin counters "Coins" and "Legacy Coins" (one of them shown), the hidden
// "ProgressBar", the undercarriage view "Chassis View" (hidden until the plane is over the
// runway), the fuel gauge "Fuel Panel" on the left edge with its seven segments and the
// fuel-full animation, the pitch meter "Meter Panel" on the right edge, the lever marker
// "Throttle Marker", the "Tutorial" with its hint cards, and the coin senders "Collectable
// Sender" and "Coin Sender". The panels start slid out.
HUDManager& buildHud(engine::Scene& i_Scene);

// Shows a picture (the undercarriage camera's target) in the HUD's chassis view.
void showChassisPicture(HUDManager& i_Hud, std::shared_ptr<engine::Texture> i_Picture);

// The development overlay "IphoneXDiagram": the outline of a notched phone, shown only while the
// window has that phone's shape.
void buildIphoneXDiagram(engine::Scene& i_Scene);

} // namespace glidepath
