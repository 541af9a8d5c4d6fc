#pragma once

#include <array>

#include "core/Singleton.h"
#include "core/config/CollectableType.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class Canvas;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
class UiImage;
struct PointerEventData;
} // namespace engine

namespace QuarrixSDKSlim {
class CoinSender;
class CoinUpdater;
class ExtendedButton;
class UniversalCollectableSender;
} // namespace QuarrixSDKSlim

namespace glidepath {

class GamePlayVariablesEditor;
class HUDVariablesEditor;
class InputVariablesEditor;
class MenuVariablesEditor;
class PlaneMovement;
class PlayerVariablesEditor;
class ProgressBar;
class Tutorial;

// The in-game overlay: the full-screen input surface, the level label, the optional joystick,
// the pitch meter, the seven-segment fuel gauge, the marker over the throttle lever, the
// undercarriage view and the coin counter. The game loop, the plane, the tanker, the tutorial and
// the level objects drive it through the operations below; every frame it refreshes the live
// gauges from the plane and the input manager.
class HUDManager : public QuarrixSDKSlim::Singleton<HUDManager> {
  public:
    // Raised by the tutorial (directly or through the calls below) and heard by the plane, the
    // lever, the tanker and the pickups.
    inline static engine::Event<> OnRefuelingTutorialShow;
    inline static engine::Event<> OnRefuelingTutorialComplete;
    inline static engine::Event<> OnSlowDownTutorial;
    inline static engine::Event<> OnIncreaseSpeedTutorial;

    // Local x of the panels slid in or out, and the time every slide takes.
    static constexpr float k_MeterOpenX = 0.0f;
    static constexpr float k_MeterClosedX = 200.0f;
    static constexpr float k_FuelOpenX = 50.0f;
    static constexpr float k_FuelClosedX = -200.0f;
    static constexpr float k_SlideDuration = 0.35f;
    static constexpr float k_ChassisOpenX = 0.0f;
    static constexpr float k_ChassisClosedX = 1000.0f;
    // The pitch meter's arrow travels this far up and down from level flight.
    static constexpr float k_MeterArrowTravel = 300.0f;
    static constexpr int k_FuelBarCount = 7;
    inline static const char* const k_FuelFullTrigger = "Action";
    inline static const char* const k_LevelTextPrefix = "LEVEL ";

    // Children found by name (SetRefs).
    inline static const char* const k_InputChild = "Input";
    inline static const char* const k_LevelTextChild = "Level ID";
    inline static const char* const k_JoystickChild = "Joystick";
    inline static const char* const k_JoystickHandleChild = "JoystickHandle";
    inline static const char* const k_ProgressBarChild = "ProgressBar";

    engine::Ref<QuarrixSDKSlim::ExtendedButton> m_InputButton;
    engine::Ref<engine::Text> m_LevelText;
    engine::Ref<engine::UiImage> m_Joystick;
    engine::Ref<engine::UiImage> m_JoystickHandle;
    // The legacy coin counter; its move target is DefaultCoinsTarget. Set in the scene.
    engine::Ref<QuarrixSDKSlim::CoinUpdater> m_CoinUpdater;
    engine::Ref<ProgressBar> m_ProgressBar;
    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    // The first collectable sender below the HUD: collected coins fly through it.
    engine::Ref<QuarrixSDKSlim::UniversalCollectableSender> m_CollectableSender;
    // With collectables off, collected coins fly as legacy coins through this sender, which is
    // moved to each launch point. Set in the scene.
    engine::Ref<QuarrixSDKSlim::CoinSender> m_CoinSender;
    engine::Vec2 m_DummyVector2{0.0f};
    // Set in the scene.
    engine::Ref<engine::GameObject> m_MeterArrow;
    engine::Ref<engine::GameObject> m_MeterPanel;
    // Index 0 is the top (fullest) segment.
    std::array<engine::Ref<engine::UiImage>, k_FuelBarCount> m_FuelBars;
    engine::Ref<engine::GameObject> m_FuelPanel;
    engine::Ref<engine::Animator> m_FuelFullAnim;
    engine::Ref<glidepath::Tutorial> Tutorial;
    engine::Ref<engine::UiImage> m_Handle;
    engine::Ref<engine::GameObject> m_ChassisView;
    // The chassis view slides like the panels.
    float m_SpeedChassis = k_SlideDuration;
    // Where collected coins start, from the plane.
    engine::Vec3 m_CoinPosOffset{0.0f, 1.0f, 0.0f};

    // Finds the children named above, the canvas and the first opacity group.
    void SetRefs();

    void Open(bool i_Animate);
    void Close(bool i_Animate);
    void BillCollected(int i_Amount);
    void DecreaseMoney(int i_Amount);
    void OpenJoystick();
    void OpenProgressBar();
    void CloseProgressBar();
    void SetProgressBarProgress(float i_Progress);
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
    // The lever and its middle in HUD (canvas world) space.
    engine::Vec3 GetHandleCanvasPosition() const;
    engine::Vec3 GetHandleCenterPosition() const;
    void ShowRefuelingTutorial();
    void FuelTutorialComplete();

    void SetLevelTextVisibility(bool i_Visible);
    void UpdateCurrentLevelText();
    void Init();
    void OnReset();
    void OnLevelFinished();

    // The legacy coin counter's move target; null without one.
    engine::RectTransform* DefaultCoinsTarget() const;
    // Coins that pickups paid in this run, landed or still flying.
    int CoinsAwarded() const { return m_CoinsAwarded; }
    // The configuration groups read here (their defaults without a configuration), and the
    // plane (null when there is none).
    static const HUDVariablesEditor& m_HUDVars();
    static const MenuVariablesEditor& m_MenuVars();
    static const InputVariablesEditor& m_InputVars();
    static const GamePlayVariablesEditor& m_GamePlayVars();
    static const PlayerVariablesEditor& m_PlayerVars();
    static PlaneMovement* m_PlaneMovement();

    // Where the last slide sent each panel.
    bool IsFuelMeterOpen() const { return m_IsFuelMeterOpen; }
    bool IsMeterOpen() const { return m_IsMeterOpen; }
    bool IsChassisViewOpen() const;

  protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    void InputDown(const engine::PointerEventData& i_Event);
    void InputUp(const engine::PointerEventData& i_Event);
    void updateJoystick();
    void updateMeter();
    void updateHandle();
    void updateFuelMeter();
    void fade(float i_Alpha, float i_Duration);
    // Where collected coins start: the plane's place plus the offset, in overlay pixels.
    engine::Vec2 coinStartPoint() const;
    void setFuelBars(float i_Fill);
    // Screen point (pixels from the top left) to HUD canvas world space.
    engine::Vec3 screenToCanvas(engine::Vec3 i_Screen) const;
    engine::Vec3 handleCanvasPosition(const engine::GameObject* i_Node) const;
    // The last slide started on a panel.
    struct Slide {
        engine::Tween tween;
        float x = 0.0f;
        float duration = -1.0f;
    };
    static void slide(const engine::Ref<engine::GameObject>& i_Panel, Slide& io_Last, float i_X,
                      float i_Duration);
    bool joystickShown() const;

    engine::Tween m_Fade;
    Slide m_MeterSlide;
    Slide m_FuelSlide;
    Slide m_ChassisSlide;
    bool m_IsFuelMeterOpen = false;
    bool m_IsMeterOpen = false;
    int m_CoinsAwarded = 0;
};

} // namespace glidepath
