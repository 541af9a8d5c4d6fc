#pragma once

#include "engine/core/Math.h"
#include "engine/json/Json.h"
#include "scene/LevelBuildContext.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace glidepath {

class RadarTower;

// One radar tower of a level's "radarTowers":
//   {"position": [x, 0, z], "yaw": 0, "height": 30, "turnTime": 2}
// A red-and-white mast `height` units tall (default 30) at `position` (y: above the ground), its
// dish turning once every `turnTime` seconds (default 2; 3 during a tutorial slow-down). `yaw`
// (degrees, default 0) only sets where the dish starts.
struct RadarTowerData {
    engine::Vec3 position{0.0f};
    float yaw = 0.0f;
    float height = 30.0f;
    float turnTime = 2.0f;
};

RadarTowerData parseRadarTower(const engine::JsonReader& i_Object);

// A "Radar Tower" under the level: the solid banded mast and platform, and the "Head" (a kinematic
// body with the solid dish and the beacon) that its Rotator turns for ever.
RadarTower& buildRadarTower(engine::Scene& i_Scene, engine::GameObject& i_Level, const RadarTowerData& i_Data,
                            const LevelBuildContext& i_Context);

} // namespace glidepath
