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
// The ground lies this far below the runway surfaces, so the runways show on top of it.
inline constexpr float k_GroundDepth = 0.05f;

// The level's world under i_Level: the ground, the start runway, the finish, the tankers.
void buildLevelWorld(engine::Scene& i_Scene, engine::GameObject& i_Level, const LevelFile& i_File);

// A solid runway slab "Start Runway" whose surface is at height 0, from just behind the origin
// along +z.
engine::GameObject& buildStartRunway(engine::Scene& i_Scene, engine::GameObject& i_Parent,
                                     const StartRunwayFile& i_Runway);

// "Finish": the runway slab "Surface" the plane touches down on, the approach zone "Approach",
// the destination marker and the touch-down marks; and, beside it, the "Runway"-tagged volume
// "Runway Volume" above the slab whose stays lower the plane's gear. Both volumes sit on
// "Ignore Raycast", so the height ray sees the slab.
Finish& buildFinishRunway(engine::Scene& i_Scene, engine::GameObject& i_Parent,
                          const FinishRunwayFile& i_Runway);

} // namespace glidepath
