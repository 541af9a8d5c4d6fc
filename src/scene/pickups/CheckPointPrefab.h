#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class JsonReader;
class Scene;
class Texture;
} // namespace engine

namespace glidepath {

class CheckPoint;
struct LevelBuildContext;

// One entry of a level's "checkpoints": an upright ring centred on `position`, its opening of
// radius `radius` facing the heading `yaw` (degrees; 0 is along +z).
//   {"position": [0, 35, 600], "yaw": 0, "radius": 9}
struct CheckPointData {
    engine::Vec3 position{0.0f};
    float yaw = 0.0f;
    float radius = 9.0f;
};

CheckPointData parseCheckPoint(const engine::JsonReader& i_Object);

// "CheckPoint" under i_Level: the trigger across the ring's opening and CheckPoint on the root,
// the striped "Ring" (orange before, green once passed), the "Arrows" pointing into it and the
// "Loot" burst.
CheckPoint& buildCheckPoint(engine::Scene& i_Scene, engine::GameObject& i_Level, const CheckPointData& i_Data,
                            const LevelBuildContext& i_Context);

// The ring's stripes: white and i_Colour around the ring.
std::shared_ptr<engine::Texture> ringStripes(const engine::Vec4& i_Colour);

} // namespace glidepath
