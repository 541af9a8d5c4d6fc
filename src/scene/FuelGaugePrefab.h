#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace glidepath {

class FuelControlPanel;

// Where the cockpit fuel gauge sits in front of the main camera (camera-local, forward +z): the
// lower left, across from the throttle lever.
inline constexpr engine::Vec3 k_FuelGaugeLocalPosition{-0.3f, -0.5f, 1.6f};

// The cockpit gauge "FuelControlPanel" as a child of the main camera object: a dark panel, the
// percentage label "FuelText" and the warning light "Warning", whose animator blinks it red while
// its boolean "Action" is set.
FuelControlPanel& buildFuelGauge(engine::Scene& i_Scene, engine::GameObject& i_MainCamera);

} // namespace glidepath
