#pragma once

#include <string>

namespace QuarrixSDKSlim {

enum class eGameState {
    Idle = 0,        // level loaded, waiting for the player
    Playing = 1,     // level running
    Paused = 2,      // paused from Playing
    GamePreOver = 3, // failed, a continue is offered
    GameOver = 4,    // failed for good
    Finished = 5,    // completed
    IsReloading = 6, // declared; nothing enters it
};

inline const char* ToString(eGameState i_State) {
    switch (i_State) {
    case eGameState::Idle:
        return "Idle";
    case eGameState::Playing:
        return "Playing";
    case eGameState::Paused:
        return "Paused";
    case eGameState::GamePreOver:
        return "GamePreOver";
    case eGameState::GameOver:
        return "GameOver";
    case eGameState::Finished:
        return "Finished";
    case eGameState::IsReloading:
        return "IsReloading";
    }
    return "Unknown";
}

} // namespace QuarrixSDKSlim
