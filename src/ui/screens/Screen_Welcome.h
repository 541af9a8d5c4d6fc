#pragma once

#include "engine/core/Ref.h"
#include "ui/menus/MenuScreenBase.h"

namespace engine {
class GameObject;
}

namespace QuarrixSDKSlim {
class ExtendedButton;
}

namespace glidepath {

// Shown before every level: a tap anywhere on it starts the level; it carries either the
// settings button or the vibration switch, as the Menus group's UseScreenSettings says.
class Screen_Welcome : public QuarrixSDKSlim::MenuManagerV1::MenuScreenBase {
  public:
    engine::Ref<engine::GameObject> m_SettingsButton;
    engine::Ref<engine::GameObject> m_VibrationButton;
    engine::Ref<QuarrixSDKSlim::ExtendedButton> m_TapToStart;

    void SetRefs() override;
    void Reset() override;

    void OnTapToStart();
    // Closes whenever a level starts, whoever started it.
    void OnLevelStarted();
    void SetSettingsButton();

  protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace glidepath
