#pragma once

#include "engine/core/Math.h"
#include "engine/json/Json.h"
#include "scene/LevelBuildContext.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace glidepath {

class Windmill;

// One windmill of a level's "windmills":
//   {"position": [x, 0, z], "yaw": 0, "power": 1500, "height": 40, "zoneSize": [60, 50, 160],
//    "turnSpeed": 90}
// A tower `height` units tall (default 40) at `position` (y: above the ground) whose rotor faces
// its -z (at `yaw` 0, default, the plane coming along +z). Its wind zone, `zoneSize` [width,
// height, length] (default [60, 50, 160]), lies in front of the rotor, centred on the hub's
// height; while the plane is inside, it is pushed back along its heading by `power` (per second,
// of a speed: 1500 takes 30 of the plane's 60 units per second). The blades turn `turnSpeed`
// degrees per second (default 90).
struct WindmillData {
    engine::Vec3 position{0.0f};
    float yaw = 0.0f;
    float power = 0.0f;
    float height = 40.0f;
    engine::Vec3 zoneSize{60.0f, 50.0f, 160.0f};
    float turnSpeed = 90.0f;
};

WindmillData parseWindmill(const engine::JsonReader& i_Object);

// A white "Windmill" under the level: the solid tower and nacelle, the "Rotor" (a kinematic body
// with three solid red-tipped blades, turned every physics step), and the "Wind Zone" trigger
// holding the Windmill, with the gusts that show it.
Windmill& buildWindmill(engine::Scene& i_Scene, engine::GameObject& i_Level, const WindmillData& i_Data,
                        const LevelBuildContext& i_Context);

} // namespace glidepath
