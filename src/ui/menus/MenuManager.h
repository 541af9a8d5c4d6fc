#pragma once

#include "ui/menus/MenuManagerBase.h"

namespace glidepath {

// The game's menu manager: shows the welcome screen on the first frame.
class MenuManager : public QuarrixSDKSlim::MenuManagerV1::MenuManagerBase {
  public:
    static constexpr const char* k_WelcomeScreen = "Screen_Welcome";

  protected:
    void start() override;
};

} // namespace glidepath
