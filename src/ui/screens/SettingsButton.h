#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace QuarrixSDKSlim {

class ExtendedButton;

// The welcome screen's gear: swaps the welcome screen for the settings screen.
class SettingsButton : public engine::Behaviour {
  public:
    engine::Ref<ExtendedButton> m_SettingsButton;

    // Authoring: the first extended button below.
    void SetRefs();
    void OnSettingsButtonDown();

  protected:
    void onEnable() override;
};

} // namespace QuarrixSDKSlim
