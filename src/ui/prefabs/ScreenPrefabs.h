#pragma once

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace glidepath {

class Screen_GDPR;
class Screen_Settings;
class Screen_Welcome;

// Each builds one screen under the screens root, hidden and with its references set, laid out
// on the 1080x1920 reference canvas.

// The title, a tap-anywhere area with the hand and "TAP TO START" hint, and in the top right
// corner the settings gear or the vibration switch.
Screen_Welcome& buildWelcomeScreen(engine::Scene& i_Scene, engine::GameObject& i_Root);
// A card with the music, sound and vibration switches and a close button.
Screen_Settings& buildSettingsScreen(engine::Scene& i_Scene, engine::GameObject& i_Root);
// The consent card: title, the two policy links, the agreement line and the accept button.
Screen_GDPR& buildGDPRScreen(engine::Scene& i_Scene, engine::GameObject& i_Root);

} // namespace glidepath
