#pragma once

#include "ui/haptics/HapticPattern.h"

namespace QuarrixSDKSlim {

// The rumble motors of the first connected game controller, through SDL. SDL's game controller
// subsystem is started on the first request (never a window); a headless run never starts it and
// refuses every request. When it cannot start, every later request is refused at once without
// trying again.
class GamepadRumble {
  public:
    // Rumbles one burst on the connected controller; false when none is connected.
    static bool Rumble(const HapticPulse& i_Pulse);
    // A controller is connected and open.
    static bool IsConnected();
    // Closes the controller and stops the subsystem again (only if this class started it).
    static void Shutdown();
};

} // namespace QuarrixSDKSlim
