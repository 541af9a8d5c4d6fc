#pragma once

#include <cstdint>

namespace glidepath {

// The plane's flight state; PlaneMovement runs one routine per state every physics step.
enum class ePlaneState : std::int32_t {
    MenuState = 0,   // before the plane's first frame
    PlaneStart = 1,  // standing or rolling on the start runway
    PlaneFlying = 2, // free flight
    PlaneLanded = 3, // wheels on the finish runway, rolling out
    PlaneCrashed = 4,
    PlaneLanding = 5, // gear down over the finish runway
    EmptyFuel = 6,    // tank dry, nose dropping
    Refueling = 7,    // in a tanker's zone, or speeding back up after leaving it
};

inline const char* ToString(ePlaneState i_State) {
    switch (i_State) {
    case ePlaneState::MenuState:
        return "MenuState";
    case ePlaneState::PlaneStart:
        return "PlaneStart";
    case ePlaneState::PlaneFlying:
        return "PlaneFlying";
    case ePlaneState::PlaneLanded:
        return "PlaneLanded";
    case ePlaneState::PlaneCrashed:
        return "PlaneCrashed";
    case ePlaneState::PlaneLanding:
        return "PlaneLanding";
    case ePlaneState::EmptyFuel:
        return "EmptyFuel";
    case ePlaneState::Refueling:
        return "Refueling";
    }
    return "MenuState";
}

} // namespace glidepath
