#pragma once

#include "core/config/MenuVariablesEditor.h"

namespace QuarrixSDKSlim {

// The look of a button: normal, or greyed while it cannot be tapped.
enum class eButtonState {
    Normal = 0,
    Disabled = 1,
};

// Why a button's interactable flag changed, as reported to its interactivity handler.
enum class eButtonInteractivityChangeReason {
    Manual = 0,
    Reset = 1,
    RV_Availability = 2,
};

// Whether the press animation uses the configured size or the button's own.
enum class eButtonScaleSizeType {
    Default = 0,
    CustomScale = 1,
};

// How a button part follows the button's state.
enum class eExtendedButtonModuleType {
    ColorMultiply = 0,
    ColorSet = 1,
    SpriteSwap = 2,
};

} // namespace QuarrixSDKSlim
