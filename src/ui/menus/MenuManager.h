#pragma once

#include "ui/menus/MenuManagerBase.h"

namespace glidepath {

// The game's menu manager: shows the welcome screen on the first frame, and a screen starting
// to open or close makes its sound.
class MenuManager : public QuarrixSDKSlim::MenuManagerV1::MenuManagerBase {
  public:
    static constexpr const char* k_WelcomeScreen = "Screen_Welcome";

    void OnMenu_ScreenOpenStart(QuarrixSDKSlim::MenuManagerV1::MenuScreenBase& i_Screen) override;
    void OnMenu_ScreenCloseStart(QuarrixSDKSlim::MenuManagerV1::MenuScreenBase& i_Screen) override;

  protected:
    void start() override;
};

} // namespace glidepath
