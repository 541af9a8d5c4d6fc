#pragma once

#include "engine/core/Math.h"

namespace QuarrixSDKSlim {

struct JoystickData {
    bool IsShowVisuals = false;
    bool IsStatic = false;
    bool IsResetDirection = false;
    float Radius = 120.0f;
};

class InputVariablesEditorBase {
  public:
    virtual ~InputVariablesEditorBase() = default;

    // Scales every drag of the input manager, per axis.
    engine::Vec2 DragSensitivity{1.0f, 1.0f};
    bool IsUseJoystick = false;
    JoystickData Joystick;
};

} // namespace QuarrixSDKSlim

namespace glidepath {

class InputVariablesEditor : public QuarrixSDKSlim::InputVariablesEditorBase {};

} // namespace glidepath
