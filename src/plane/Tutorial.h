#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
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
    // The start hint shows on every level up to this one; the others only on the first.
    static constexpr int k_LastStartHintLevel = 3;

    // The hints by the names the run summary and the journal use.
    inline static const char* const k_StartHint = "Start";
    inline static const char* const k_FlyingHint = "Flying";
    inline static const char* const k_FuelHint = "Fuel";
    inline static const char* const k_RefuelingHint = "Refueling";
    inline static const char* const k_LandingHint = "Landing";
    inline static const char* const k_LandedHint = "Landed";

    // Raised with the hint's name each time a hidden hint comes on screen.
    inline static engine::Event<const std::string&> OnHintShown;

    // The hint objects; any may be null.
    engine::Ref<engine::GameObject> m_TutorialStart;
    engine::Ref<engine::GameObject> m_TutorialFlying;
    engine::Ref<engine::GameObject> m_TutorialLanded;
    engine::Ref<engine::GameObject> m_TutorialLanding;
    engine::Ref<engine::GameObject> m_TutorialFuel;
    engine::Ref<engine::GameObject> m_RefuelingTutorial;
    // Pointer graphics that the start and landing hints place on the lever's middle.
    std::vector<engine::Ref<engine::GameObject>> m_TutorialHandlePoint;

    // Shows the hint that fits the plane's state and the level.
    void OpenTutorial();
    void OpenTutorialWithWait(float i_WaitTime);
    void StopTutorial();
    void OpenFuelTutorial();
    void OpenRefuelingTutorial();
    // Moves every pointer of m_TutorialHandlePoint to the middle of the throttle lever.
    void SetTutorialPosition();

    // The name of the hint on screen (the latest shown when several are), or empty.
    std::string ShowingHint() const;

    bool RefuelingTutorialShown() const { return m_RefuelingTutorialShown; }
    bool FlyingTutorialIsDone() const { return m_FlyingTutorialIsDone; }
    bool LowFuelTutorialIsDone() const { return m_LowFuelTutorialIsDone; }
    bool LandedTutorialIsDone() const { return m_LandedTutorialIsDone; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void onGameReset();
    void show(const engine::Ref<engine::GameObject>& i_Hint, bool i_Show);
    const char* nameOf(const engine::Ref<engine::GameObject>& i_Hint) const;
    static bool showing(const engine::Ref<engine::GameObject>& i_Hint);
    static int currentLevel();

    bool m_RefuelingTutorialShown = false;
    bool m_FlyingTutorialIsDone = false;
    bool m_LowFuelTutorialIsDone = false;
    bool m_LandedTutorialIsDone = false;
    // The hints in the order they last came on screen, latest at the back.
    std::vector<engine::Ref<engine::GameObject>> m_ShownOrder;
};

} // namespace glidepath
