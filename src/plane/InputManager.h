#pragma once

#include "core/Singleton.h"
#include "core/eExecutionOrder.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "ui/menus/ScreenData.h"

namespace QuarrixSDKSlim {

class InputVariablesEditorBase;

// Tracks the finger between a press and a release on the HUD's input area and measures, every
// physics step, how far it moved. The plane turns this step's movement (DeltaDrag) into target
// attitude and the throttle lever into travel. Optionally keeps a virtual joystick for the HUD.
//
// Runs before the plane and the lever (priority -75), so both read the movement of the current
// step. Pointer events land between frames, so in a frame with several steps the first step sees
// the whole movement and the others see none.
class InputManager : public Singleton<InputManager> {
  public:
    static constexpr ExecutionOrderAttribute k_ExecutionOrder{eExecutionOrder::InputManager};

    // Screen position of the press: unscaled window pixels from the bottom left, y up.
    inline static engine::Event<engine::Vec2> OnInputDown;
    inline static engine::Event<> OnInputUp;
    // This step's movement and the movement since the press, both in unscaled units.
    inline static engine::Event<engine::Vec2> OnDragDelta;
    inline static engine::Event<engine::Vec2> OnDrag;

    // Called by the HUD's input area on pointer down and pointer up.
    void InputDown();
    void InputUp();

    bool IsInputDown() const { return m_IsInputDown; }
    // The movement of the latest physics step in inches of finger travel times DragSensitivity.
    engine::Vec2 DeltaDrag() const;
    // The movement since the press, scaled like DeltaDrag.
    engine::Vec2 Drag() const;

    engine::Vec2 JoystickDirection() const { return m_JoystickDirection; }
    engine::Vec2 JoystickPosition() const { return m_JoystickPosition; }
    engine::Vec2 JoystickHandlePosition() const { return m_JoystickHandlePosition; }
    // Centres the joystick under the pointer with no deflection and has the HUD show it.
    void ResetJoystick();

    const ScreenData& GetScreenData() const { return m_ScreenData; }

    bool LogScreenData = false;

  protected:
    void OnAwakeEvent() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

  private:
    void onLevelStarted();
    void placeJoystick(engine::Vec2 i_Pointer);
    void updateJoystick(engine::Vec2 i_Pointer);
    engine::Vec2 scaled(engine::Vec2 i_Raw) const;
    static const InputVariablesEditorBase& inputVars();
    static engine::Vec3 pointerPosition();
    static bool isPlaneFlying();

    ScreenData m_ScreenData;
    bool m_IsInputDown = false;
    engine::Vec3 m_InputDownPos{0.0f};
    engine::Vec3 m_LastInputPos{0.0f};
    engine::Vec2 m_DeltaDrag{0.0f};
    engine::Vec2 m_Drag{0.0f};
    engine::Vec2 m_JoystickDirection{0.0f};
    engine::Vec2 m_JoystickPosition{0.0f};
    engine::Vec2 m_JoystickHandlePosition{0.0f};
};

} // namespace QuarrixSDKSlim
