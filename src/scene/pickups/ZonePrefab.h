#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class JsonReader;
class Scene;
} // namespace engine

namespace glidepath {

class Zone;
struct LevelBuildContext;

// One entry of a level's "boostZones": a boost hoop centred on `position`, its opening of radius
// `radius` facing the heading `yaw` (degrees; 0 is along +z).
//   {"position": [0, 40, 900], "yaw": 0, "radius": 6}
struct ZoneData {
    engine::Vec3 position{0.0f};
    float yaw = 0.0f;
    float radius = 6.0f;
};

ZoneData parseZone(const engine::JsonReader& i_Object);

// "BoostZone" under i_Level: the trigger volume and Zone on the root; the glowing "Hoop", the
// "Veil" across it and the "Chevrons" inside it, which the zone hides when entered; the
// "Explosion" burst it plays at the plane.
Zone& buildZone(engine::Scene& i_Scene, engine::GameObject& i_Level, const ZoneData& i_Data,
                const LevelBuildContext& i_Context);

} // namespace glidepath
