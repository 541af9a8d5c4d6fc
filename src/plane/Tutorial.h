#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace glidepath {

// The hint overlays of the first levels. The plane, the tanker and the HUD call in at the moments
// the hints describe; the hints slow or freeze the world through the HUD's notifications until the
// next touch, which the HUD's input surface reports as StopTutorial. Reached through the HUD's
// Tutorial field.
class Tutorial : public engine::Behaviour {
  public:
    inline static const char* const k_OpenTutorialInvoke = "OpenTutorial";
    inline static const char* const k_StopTutorialInvoke = "StopTutorial";
    // The tanker asks for the refuelling hint within this distance of the plane.
    static constexpr float k_RefuelingHintDistance = 90.0f;

    // The hint objects; any may be null.
    engine::Ref<engine::GameObject> m_TutorialStart;
    engine::Ref<engine::GameObject> m_TutorialFlying;
    engine::Ref<engine::GameObject> m_TutorialLanded;
    engine::Ref<engine::GameObject> m_TutorialLanding;
    engine::Ref<engine::GameObject> m_TutorialFuel;
    engine::Ref<engine::GameObject> m_RefuelingTutorial;

    // Shows the hint that fits the plane's state and the level.
    void OpenTutorial();
    void OpenTutorialWithWait(float i_WaitTime);
    void StopTutorial();
    void OpenFuelTutorial();
    void OpenRefuelingTutorial();

    bool RefuelingTutorialShown() const { return m_RefuelingTutorialShown; }
    bool FlyingTutorialIsDone() const { return m_FlyingTutorialIsDone; }
    bool LowFuelTutorialIsDone() const { return m_LowFuelTutorialIsDone; }
    bool LandedTutorialIsDone() const { return m_LandedTutorialIsDone; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void onGameReset();
    static void show(const engine::Ref<engine::GameObject>& i_Hint, bool i_Show);
    static bool showing(const engine::Ref<engine::GameObject>& i_Hint);
    static int currentLevel();

    bool m_RefuelingTutorialShown = false;
    bool m_FlyingTutorialIsDone = false;
    bool m_LowFuelTutorialIsDone = false;
    bool m_LandedTutorialIsDone = false;
};

} // namespace glidepath
