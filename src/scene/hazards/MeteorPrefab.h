#pragma once

#include "engine/core/Math.h"
#include "engine/json/Json.h"
#include "scene/LevelBuildContext.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace glidepath {

class Meteor;

// One meteor of a level's "meteors":
//   {"position": [x, y, z], "rotation": [pitch, yaw, roll], "speed": 0.6, "maxDistance": 250, "size": 6}
// It waits at `position` heading along `rotation` (default [0, 0, 0]: along +z) and flies that way
// by `speed` units every physics step (0.02 s) while the plane is nearer than `maxDistance`.
// `size` is its diameter (default 6).
struct MeteorData {
    engine::Vec3 position{0.0f};
    engine::Vec3 rotation{0.0f};
    float speed = 0.0f;
    float maxDistance = 0.0f;
    float size = 6.0f;
};

MeteorData parseMeteor(const engine::JsonReader& i_Object);

// A flaming faceted rock "Meteor" under the level: a kinematic body with a sphere collider, the
// glowing rock and its flames.
Meteor& buildMeteor(engine::Scene& i_Scene, engine::GameObject& i_Level, const MeteorData& i_Data,
                    const LevelBuildContext& i_Context);

} // namespace glidepath
