#pragma once

#include "engine/core/Math.h"
#include "scene/LevelFiles.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace glidepath {

class Finish;

// Height of the "Runway" volume above the finish runway, and how far the approach zone reaches
// before the runway and above it.
inline constexpr float k_RunwayVolumeHeight = 18.0f;
inline constexpr float k_ApproachLength = 160.0f;
inline constexpr float k_ApproachHeight = 60.0f;
// The start runway begins this far behind the plane's start point.
inline constexpr float k_StartRunwayBack = 15.0f;
// The start platform's volume reaches this high above the start runway.
inline constexpr float k_StartPlatformHeight = 6.0f;

// A solid runway slab "Start Runway" whose surface is at height 0, from just behind the origin
// along +z, with the StartPlatform volume "Start Platform" over it: the plane lifts off when it
// leaves the volume on its take-off roll.
engine::GameObject& buildStartRunway(engine::Scene& i_Scene, engine::GameObject& i_Parent,
                                     const StartRunwayFile& i_Runway);

// "Finish": the runway slab "Surface" the plane touches down on, the approach zone "Approach",
// the destination marker and the touch-down marks; and, beside it, the "Runway"-tagged volume
// "Runway Volume" above the slab whose stays lower the plane's gear. Both volumes sit on
// "Ignore Raycast", so the height ray sees the slab.
Finish& buildFinishRunway(engine::Scene& i_Scene, engine::GameObject& i_Parent,
                          const FinishRunwayFile& i_Runway);

} // namespace glidepath
