#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace QuarrixSDKSlim {

class ExtendedButton;
class ImageToggle;

// A labelled on/off switch. Each time it is shown it re-runs its handler with its current
// state, so whatever the switch controls always matches what it shows.
class ToggleButton2 : public engine::Behaviour {
  public:
    using ToggleCallback = std::function<void(bool)>;

    engine::Ref<ExtendedButton> m_Button;
    engine::Ref<engine::Text> m_Title;
    engine::Ref<ImageToggle> m_ToggleImage;
    ToggleCallback OnToggle = [](bool) {};
    bool m_isOn = false;

    // Authoring: the first extended button and image switch below, the "Title" child's text.
    void SetRefs();

    // The state is reported to the handler installed before; i_Callback replaces it afterwards.
    virtual void Set(const std::string& i_Title, bool i_State, ToggleCallback i_Callback);
    virtual void SetState(bool i_SetTrue);
    virtual void OnButtonDown();

  protected:
    void onEnable() override;
};

} // namespace QuarrixSDKSlim
