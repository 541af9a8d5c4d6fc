#pragma once

#include "engine/core/Math.h"
#include "engine/json/Json.h"
#include "scene/LevelBuildContext.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace glidepath {

class RockFall;

// One rock fall of a level's "rockFalls":
//   {"position": [x, 0, z], "yaw": 90, "detectDistance": 220, "height": 45, "reach": 25,
//    "rocks": 3, "rockSize": 5, "fallTime": 2}
// A crag `height` units tall (default 45) stands at `position` (y: above the ground, default
// ground level) with `rocks` boulders (1 to 8, default 3) of `rockSize` (default 5) on its top.
// The first time the plane comes nearer than `detectDistance` they fall over `fallTime` seconds
// (default 2) onto the ground `reach` units (default 25) out along the crag's -x, which `yaw`
// (degrees, default 0) turns: at yaw 0 they fall toward -x, at yaw 180 toward +x.
struct RockFallData {
    engine::Vec3 position{0.0f};
    float yaw = 0.0f;
    float detectDistance = 0.0f;
    float height = 45.0f;
    float reach = 25.0f;
    int rocks = 3;
    float rockSize = 5.0f;
    float fallTime = 2.0f;
};

RockFallData parseRockFall(const engine::JsonReader& i_Object);

// A faceted crag "Rock Fall" under the level: the solid crag, the boulders (kinematic bodies with
// sphere colliders) and the Animator whose "Fall" state, fired by "Action", drops them.
RockFall& buildRockFall(engine::Scene& i_Scene, engine::GameObject& i_Level, const RockFallData& i_Data,
                        const LevelBuildContext& i_Context);

} // namespace glidepath
