#pragma once

#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class GameObject;
} // namespace engine

namespace glidepath {

class Tutorial;

// The in-game overlay's manager. For now it holds the tutorial, raises the tutorial
// notifications, slides the fuel gauge and the pitch meter in and out, fills the fuel gauge,
// fires the fuel-full animation and shows the undercarriage view over the runway.
class HUDManager : public QuarrixSDKSlim::Singleton<HUDManager> {
  public:
    // Raised by the tutorial (directly or through the calls below) and heard by the plane, the
    // lever, the tanker and the pickups.
    inline static engine::Event<> OnRefuelingTutorialShow;
    inline static engine::Event<> OnRefuelingTutorialComplete;
    inline static engine::Event<> OnSlowDownTutorial;
    inline static engine::Event<> OnIncreaseSpeedTutorial;

    // Local x of the panels when slid in or out, and the slide time.
    static constexpr float k_MeterOpenX = 0.0f;
    static constexpr float k_MeterClosedX = 200.0f;
    static constexpr float k_FuelOpenX = 50.0f;
    static constexpr float k_FuelClosedX = -200.0f;
    static constexpr float k_SlideDuration = 0.35f;
    static constexpr float k_ChassisClosedX = 1000.0f;
    inline static const char* const k_FuelFullTrigger = "Action";

    engine::Ref<glidepath::Tutorial> Tutorial;
    // Scene references; each may be null.
    engine::Ref<engine::GameObject> m_MeterPanel;
    engine::Ref<engine::GameObject> m_FuelPanel;
    engine::Ref<engine::Animator> m_FuelFullAnim;
    engine::Ref<engine::GameObject> m_ChassisView;
    float m_SpeedChassis = 0.3f;

    void OpenMeter();
    void CloseMeter();
    void OpenFuelMeter();
    void CloseFuelMeter();
    // Fills every fuel segment.
    void ResetFuelMeter();
    void IncreaseFuel();
    void FuelFull();
    void OpenChassisView();
    void CloseChassisView();
    void ShowRefuelingTutorial();
    void FuelTutorialComplete();
    // A collected pickup's coins. Until coins fly to their counter they are credited at once.
    void BillCollected(int i_Amount);

    bool IsFuelMeterOpen() const { return m_IsFuelMeterOpen; }
    bool IsMeterOpen() const { return m_IsMeterOpen; }
    // Fill of the fuel gauge's segments after the last reset, 0 … 1.
    float FuelMeterFill() const { return m_FuelMeterFill; }
    bool IsChassisViewOpen() const;

  private:
    void slide(const engine::Ref<engine::GameObject>& i_Panel, float i_X, float i_Duration) const;

    bool m_IsFuelMeterOpen = false;
    bool m_IsMeterOpen = false;
    float m_FuelMeterFill = 1.0f;
};

} // namespace glidepath
