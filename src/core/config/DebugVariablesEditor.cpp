/*
 * Gates the debug switches behind the development-build check, builds the overlays that are
 * switched on, and reads the raw switches from a configuration object.
 */
#include "core/config/DebugVariablesEditor.h"

#include "core/config/ConfigReader.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace QuarrixSDKSlim {

namespace {
constexpr int k_DefaultFrameRate = 60;
}

bool DebugVariablesEditorBase::DebugMode() const {
    return engine::Application::isDevelopmentBuild() && m_DebugMode;
}

void DebugVariablesEditorBase::InitOnGameManagerAwakeEvent(engine::Scene& i_Scene) const {
    if (ShowFPSCounter() && FPSCounterTemplate) FPSCounterTemplate(i_Scene);
    if (ShowGameLoopButtons() && GameLoopButtonsTemplate) GameLoopButtonsTemplate(i_Scene);
}

void DebugVariablesEditorBase::OnEmulateLowFPSChange() const {
    // Acts only when emulation reads off; turning it on sets no frame rate here. Outside a
    // development build it reads off, so the call then restores 60 whatever the asset says.
    if (!EmulateLowFPS()) engine::Time::setTargetFrameRate(k_DefaultFrameRate);
}

void ReadFields(ConfigReader& r, DebugVariablesEditorBase& g) {
    r.Read("m_DebugMode", g.m_DebugMode);
    r.Read("m_GodMode", g.m_GodMode);
    r.Read("m_EmulateLowFPS", g.m_EmulateLowFPS);
    r.Read("LowFPSValues", g.LowFPSValues);
    r.Read("m_ShowFPSCounter", g.m_ShowFPSCounter);
    r.Read("m_ShowGameLoopButtons", g.m_ShowGameLoopButtons);
}

} // namespace QuarrixSDKSlim
