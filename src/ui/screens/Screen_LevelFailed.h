#pragma once

#include "engine/core/Ref.h"
#include "ui/menus/MenuScreenBase.h"

namespace engine {
class Text;
}

namespace QuarrixSDKSlim {
class ExtendedButton;
}

namespace glidepath {

// The final failure: a tap anywhere on it restarts the level.
class Screen_LevelFailed : public QuarrixSDKSlim::MenuManagerV1::MenuScreenBase {
  public:
    engine::Ref<engine::Text> m_LevelNumber;
    engine::Ref<QuarrixSDKSlim::ExtendedButton> m_TapToRestart;

    void SetRefs() override;
    void OnTapToRestart();

  protected:
    void onEnable() override;
};

} // namespace glidepath
