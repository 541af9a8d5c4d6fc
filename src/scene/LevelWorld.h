#pragma once

#include "scene/LevelBuildContext.h"
#include "scene/LevelData.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace glidepath {

class SceneryKit;

// A level's world under its level object i_Level (which carries the Level component), built
// from its file: the "Theme" object with the Theme (one CustomThemes per authored theme) and,
// below it, the terrain (or a flat ground when the level has none), the water and the scenery;
// the start runway with its start platform, the finish, the tankers, the "Level Limit" volume,
// then every hazard and pickup through its kind's builder, with i_Context completed by the
// level's ground. The level's Theme is set on its Level.
void buildLevelWorld(engine::Scene& i_Scene, engine::GameObject& i_Level, const LevelFile& i_File,
                     LevelBuildContext i_Context, const SceneryKit& i_Kit);

} // namespace glidepath
