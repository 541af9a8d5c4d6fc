#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace QuarrixSDKSlim {

class ExtendedButton;
class ImageToggle;

// The welcome screen's vibration switch: flips the stored vibration setting.
class VibrationButton : public engine::Behaviour {
  public:
    engine::Ref<ExtendedButton> m_VibrationButton;
    engine::Ref<ImageToggle> m_VibrationImageToggle;

    // Authoring: the first extended button and image switch below.
    void SetRefs();
    void OnVibrationButtonClick();

  protected:
    void onEnable() override;

  private:
    void refresh();
};

} // namespace QuarrixSDKSlim
