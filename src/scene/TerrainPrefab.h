#pragma once

#include <vector>

#include "scene/LevelData.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace glidepath {

class TerrainShape;

// The level's ground "Terrain" under i_Parent: the height field as flat-shaded low-poly meshes in
// strips along z (so what is behind the camera is not drawn), each strip split into valley floor,
// hill sides and peaks, each of those a ThemeSwitcher with one material per theme; one
// TerrainCollider for the whole field; and with a water level, the sea "Water" as a solid slab
// whose surface is a ThemeSwitcher too. Without themes the default look is used.
engine::GameObject& buildTerrain(engine::Scene& i_Scene, engine::GameObject& i_Parent,
                                 const TerrainShape& i_Shape, const std::vector<ThemeFile>& i_Themes);

// The look of a level that authors none.
ThemeFile defaultTheme();

} // namespace glidepath
