#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class JsonReader;
class Scene;
} // namespace engine

namespace glidepath {

class ThemeCollector;
struct LevelBuildContext;

// One entry of a level's "portals": a theme portal centred on `position`, its opening of radius
// `radius` facing the heading `yaw` (degrees; 0 is along +z). On level 1 `hint` floats above it
// until it is passed.
//   {"position": [0, 40, 1200], "yaw": 0, "radius": 14, "hint": "Fly through the portal!"}
struct PortalData {
    engine::Vec3 position{0.0f};
    float yaw = 0.0f;
    float radius = 14.0f;
    std::string hint = "FLY THROUGH THE PORTAL";
};

PortalData parsePortal(const engine::JsonReader& i_Object);

// "Portal" under i_Level: the trigger volume and ThemeCollector on the root; the "Effect" (the
// violet frame with its orbiting sparks, the shimmering veil and its swirl), hidden once passed;
// the "Hint" label above it.
ThemeCollector& buildPortal(engine::Scene& i_Scene, engine::GameObject& i_Level, const PortalData& i_Data,
                            const LevelBuildContext& i_Context);

} // namespace glidepath
