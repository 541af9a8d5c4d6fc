#pragma once

#include "engine/core/Math.h"
#include "engine/json/Json.h"
#include "scene/LevelBuildContext.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace glidepath {

class Rocket;

// One rocket of a level's "rockets":
//   {"position": [x, y, z], "rotation": [pitch, yaw, roll], "speed": 1.5, "maxFireDistance": 180, "scale": 1}
// It waits at `position` pointing along `rotation` (default [0, 0, 0]: along +z; pitch -60 points
// it steeply up) and, once the plane is nearer than `maxFireDistance`, flies straight that way by
// `speed` units every physics step (0.02 s). It shows only while the level is played. `scale` sizes
// it (default 1: 7 units long).
struct RocketData {
    engine::Vec3 position{0.0f};
    engine::Vec3 rotation{0.0f};
    float speed = 0.0f;
    float maxFireDistance = 0.0f;
    float scale = 1.0f;
};

RocketData parseRocket(const engine::JsonReader& i_Object);

// A red-and-white rocket "Rocket" under the level: the Rocket with a kinematic body on the root
// and the visible "Model" (its solid capsule, nose, fins and exhaust flames). The first rocket
// built with the context's pools also gives the "Rocket" pool its definition (see addRocketPool).
Rocket& buildRocket(engine::Scene& i_Scene, engine::GameObject& i_Level, const RocketData& i_Data,
                    const LevelBuildContext& i_Context);

// The "Rocket" pool's definition: an inactive rocket template (under the inactive root object
// "Pool Templates", where the pool manager's own set-up cannot destroy it) and no copies made in
// advance; nothing in the game draws from this pool, which grows on demand. Once per pool manager;
// call before the pools wake.
void addRocketPool(engine::Scene& i_Scene, PoolManager& i_Pools);

} // namespace glidepath
