#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel3D.h"

namespace glidepath {

class PlayerVariablesEditor;

// The throttle lever in the camera rig. Its knob slides between two local heights; the height is
// the plane's target speed, shown as a readout in mph. A drag that starts on the "Button"-tagged
// grip moves it. It also moves by itself: it sinks while the plane is landed or out of fuel, is
// pulled down while the plane refuels and is capped when the landing gear goes down.
class AccelerationHandle : public engine::Behaviour {
  public:
    static constexpr const char* k_SpeedUnit = " mph";
    static constexpr const char* k_GripTag = "Button";

    // The finger holds the lever.
    bool DraggingHandle() const { return m_CanDrag; }
    // For a control that reports presses on the lever itself.
    void HandlePressed() { m_CanDrag = true; }
    void HandleReleased() { m_CanDrag = false; }
    // Lever to the bottom at once, readout "0 mph". The plane's target speed is left alone.
    void ResetHandle();
    // Keeps the lever at or below the height of `i_Speed`; the caller sets the target speed.
    void SetHandleWithRespectToSpeed(float i_Speed);

    // Scene values.
    engine::Ref<engine::GameObject> m_Handle; // the knob; only its local height changes
    engine::Vec2 m_HandleLimit{0.0f, 1.0f};   // lowest and highest local height of the knob
    engine::Ref<engine::TextLabel3D> m_Text;
    float m_SpeedMultiplier = 20.0f;
    engine::Ref<engine::MeshRenderer> m_HandleMesh; // highlight, shown while not playing

    // State.
    bool m_CanDrag = false;
    float m_DragValue = 0.0f; // commanded knob height; the knob eases toward it
    engine::RaycastHit hit;
    bool m_OnFlyingTutorial = false;

  protected:
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

  private:
    // Clamps the commanded height, refreshes the readout and returns the speed it stands for.
    float setHandle();
    float heightOfSpeed(float i_Speed) const;
    void onInputDown(engine::Vec2 i_ScreenPosition);
    void onInputUp();
    void onGameReset();
    void onSlowDownTutorial();
    void onIncreaseSpeedTutorial();
    static const PlayerVariablesEditor& playerVars();
};

} // namespace glidepath
