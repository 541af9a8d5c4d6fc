#pragma once

#include "engine/core/Math.h"
#include "engine/json/Json.h"
#include "scene/LevelBuildContext.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace glidepath {

class BigPlane;

// One airliner of a level's "bigPlanes":
//   {"position": [x, y, z], "rotation": [pitch, yaw, roll], "speed": 0.8, "maxDistance": 300, "scale": 1}
// It waits at `position` heading along `rotation` (default [0, 0, 0]: along +z; yaw 180 comes
// toward the player) and flies that way by `speed` units every physics step (0.02 s) while the
// player's plane is nearer than `maxDistance` (default 100). `scale` sizes it (default 1: a
// 22-unit fuselage, 27 units of wing span).
struct BigPlaneData {
    engine::Vec3 position{0.0f};
    engine::Vec3 rotation{0.0f};
    float speed = 0.0f;
    float maxDistance = 100.0f;
    float scale = 1.0f;
};

BigPlaneData parseBigPlane(const engine::JsonReader& i_Object);

// A low-poly airliner "Big Plane" under the level: a kinematic body whose fuselage, wings and tail
// are solid.
BigPlane& buildBigPlane(engine::Scene& i_Scene, engine::GameObject& i_Level, const BigPlaneData& i_Data,
                        const LevelBuildContext& i_Context);

} // namespace glidepath
