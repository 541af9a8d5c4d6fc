#pragma once

#include <utility>

#include "core/config/ObjectTemplate.h"

namespace engine {
class Scene;
}

namespace QuarrixSDKSlim {

class ConfigReader;

// Debug switches. Every one of them reads false outside a development build, whatever the
// asset says, so a shipped build can never show debug overlays.
class DebugVariablesEditorBase {
  public:
    virtual ~DebugVariablesEditorBase() = default;

    bool DebugMode() const;
    bool GodMode() const { return DebugMode() && m_GodMode; }
    bool EmulateLowFPS() const { return DebugMode() && m_EmulateLowFPS; }
    bool ShowFPSCounter() const { return DebugMode() && m_ShowFPSCounter; }
    bool ShowGameLoopButtons() const { return DebugMode() && m_ShowGameLoopButtons; }
    void SetShowGameLoopButtons(bool i_Value) { m_ShowGameLoopButtons = i_Value; }

    // Called by the game loop when it is created: builds the enabled overlays once each.
    void InitOnGameManagerAwakeEvent(engine::Scene& i_Scene) const;
    // Puts the default frame rate back whenever low-frame-rate emulation reads off.
    void OnEmulateLowFPSChange() const;

    std::pair<int, int> LowFPSValues{0, 0};
    ObjectTemplate FPSCounterTemplate;
    ObjectTemplate GameLoopButtonsTemplate;

  protected:
    friend void ReadFields(ConfigReader&, DebugVariablesEditorBase&);

    bool m_DebugMode = false;
    bool m_GodMode = false;
    bool m_EmulateLowFPS = false;
    bool m_ShowFPSCounter = false;
    bool m_ShowGameLoopButtons = false;
};

void ReadFields(ConfigReader& i_Reader, DebugVariablesEditorBase& o_Group);

} // namespace QuarrixSDKSlim

namespace glidepath {

class DebugVariablesEditor : public QuarrixSDKSlim::DebugVariablesEditorBase {};

} // namespace glidepath
