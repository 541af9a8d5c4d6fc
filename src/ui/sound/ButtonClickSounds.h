#pragma once

#include <memory>
#include <unordered_set>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace glidepath {

// Every button of the scene clicks when tapped while it reacts, through the sound manager's
// click, by listening to the button's raw click. Extended buttons that give no tap feedback at
// all (the play area that takes the steering drags is one) stay silent: a tap there is flying,
// not pressing a button. Buttons built later are found at each level load.
class ButtonClickSounds : public engine::Behaviour {
  public:
    // Listens to the buttons not heard yet.
    void FindButtons();
    // Whether a tap on this button is meant to click.
    static bool Clicks(const engine::Button& i_Button);

  protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void OnLevelLoaded();

    // The buttons listened to, by their anchors (held, so no later button can share one).
    std::unordered_set<std::shared_ptr<engine::ObjectAnchor>> m_Heard;
};

} // namespace glidepath
