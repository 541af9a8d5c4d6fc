#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "ui/menus/MenuScreenBase.h"

namespace QuarrixSDKSlim {
class ExtendedButton;
class ToggleButton2;
} // namespace QuarrixSDKSlim

namespace glidepath {

// Music, sound-effect and vibration switches. A switch that is on means music playing, sounds
// playing, vibration on. Closing it brings the welcome screen back.
class Screen_Settings : public QuarrixSDKSlim::MenuManagerV1::MenuScreenBase {
  public:
    std::vector<engine::Ref<QuarrixSDKSlim::ToggleButton2>> m_Toggles;
    engine::Ref<QuarrixSDKSlim::ExtendedButton> m_CloseButton;

    using MenuScreenBase::Close;
    void Close() override;
    void SetRefs() override;

  protected:
    void onEnable() override;
    // The first opening binds the first three switches to what they control.
    void start() override;
};

} // namespace glidepath
