#include "ui/haptics/GamepadRumble.h"

#include <SDL2/SDL.h>

#include "engine/core/Application.h"

#include <algorithm>
#include <cstdint>

namespace QuarrixSDKSlim {

namespace {

enum class eSubsystem { NotTried, Ready, Unavailable };

eSubsystem s_Subsystem = eSubsystem::NotTried;
bool s_StartedHere = false;
SDL_GameController* s_Controller = nullptr;

bool ensureSubsystem() {
    // Nobody holds a controller in a headless run, and starting SDL's controllers costs a few
    // megabytes and milliseconds (device scans, hidapi, udev).
    if (engine::Application::isHeadless()) return false;
    if (s_Subsystem == eSubsystem::Ready && SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        // Someone else shut SDL's controllers down; theirs closed ours, so start over.
        s_Controller = nullptr;
        s_StartedHere = false;
        s_Subsystem = eSubsystem::NotTried;
    }
    if (s_Subsystem == eSubsystem::NotTried) {
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
            s_Subsystem = eSubsystem::Ready;
        } else if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
            s_Subsystem = eSubsystem::Ready;
            s_StartedHere = true;
        } else {
            s_Subsystem = eSubsystem::Unavailable;
        }
    }
    return s_Subsystem == eSubsystem::Ready;
}

// The open controller, opening the first one found; a controller unplugged since is let go.
SDL_GameController* controller() {
    if (!ensureSubsystem()) return nullptr;
    // Lets SDL notice controllers plugged in or out without pumping the window's events.
    SDL_GameControllerUpdate();
    if (s_Controller && !SDL_GameControllerGetAttached(s_Controller)) {
        SDL_GameControllerClose(s_Controller);
        s_Controller = nullptr;
    }
    if (!s_Controller) {
        for (int i = 0; i < SDL_NumJoysticks() && !s_Controller; ++i)
            if (SDL_IsGameController(i)) s_Controller = SDL_GameControllerOpen(i);
    }
    return s_Controller;
}

std::uint16_t motor(float i_Strength) {
    return static_cast<std::uint16_t>(std::clamp(i_Strength, 0.0f, 1.0f) * 0xFFFF);
}

} // namespace

bool GamepadRumble::Rumble(const HapticPulse& i_Pulse) {
    SDL_GameController* pad = controller();
    if (!pad) return false;
    return SDL_GameControllerRumble(pad, motor(i_Pulse.LowFrequency), motor(i_Pulse.HighFrequency),
                                    static_cast<std::uint32_t>(std::max(i_Pulse.DurationMs, 0))) == 0;
}

bool GamepadRumble::IsConnected() {
    return controller() != nullptr;
}

void GamepadRumble::Shutdown() {
    if (s_Controller) SDL_GameControllerClose(s_Controller);
    s_Controller = nullptr;
    if (s_StartedHere) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    s_StartedHere = false;
    s_Subsystem = eSubsystem::NotTried;
}

} // namespace QuarrixSDKSlim
