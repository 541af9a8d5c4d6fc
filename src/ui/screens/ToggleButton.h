#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

namespace QuarrixSDKSlim {

class ImageToggle;

// A sliding switch: the knob (the image switch's object) slides between the "offPosition" and
// "onPosition" children's places.
class ToggleButton : public engine::Behaviour {
  public:
    using ToggleCallback = std::function<void(bool)>;

    static constexpr float k_SlideDuration = 0.25f;

    engine::Ref<engine::Button> m_Button;
    engine::Ref<engine::Text> m_Title;
    engine::Ref<ImageToggle> m_ToggleImage;
    engine::Ref<engine::GameObject> m_OffPosition;
    engine::Ref<engine::GameObject> m_OnPosition;
    ToggleCallback OnToggle = [](bool) {};
    bool m_isOn = false;

    // Authoring: the first plain button and image switch below, and the named children.
    void SetRefs();

    virtual void Set(const std::string& i_Title, bool i_State, ToggleCallback i_Callback);
    virtual void SetState(bool i_SetTrue, bool i_Animate);
    virtual void OnButtonDown();

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void stopSlide();
    engine::Ref<engine::GameObject> m_TargetPosition;
};

} // namespace QuarrixSDKSlim
