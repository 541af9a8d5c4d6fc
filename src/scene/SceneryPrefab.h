#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "scene/LevelData.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
class Scene;
} // namespace engine

namespace glidepath {

class TerrainShape;

// The meshes scenery is made of, made once and shared by every prop of every level, so props of
// one kind draw as one instanced call.
class SceneryKit {
  public:
    SceneryKit();

    std::shared_ptr<engine::Mesh> trunk, crown, pineLow, pineHigh, rock, cactus, cactusArm, wall, roof, mast,
        lamp, envelope, basket, palmTrunk, frond, shard, snag, twig;
    std::shared_ptr<engine::Material> bark, stone, whitewash, roofTiles, redPaint, glass, canvas, wicker, ice,
        charcoal;
};

// The scenery of one level under i_Parent (the level's theme object, so foliage follows the
// theme): every entry of i_Scenery, singles where they stand and groups scattered on the ground
// clear of the runways, the flight path's valley and the water. Each prop is solid. Foliage takes
// the theme's foliage colour (a ThemeSwitcher per piece); a prop with a theme is a ThemeProp.
void buildScenery(engine::Scene& i_Scene, engine::GameObject& i_Parent, const SceneryKit& i_Kit,
                  const std::vector<SceneryFile>& i_Scenery, const TerrainShape& i_Ground,
                  const std::vector<ThemeFile>& i_Themes);

} // namespace glidepath
