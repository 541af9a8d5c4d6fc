#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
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

// The bands a terrain face is coloured by.
enum class TerrainBand { Floor, Hills, Peaks };

// What one flat-shaded face's vertex colour multiplies its band's theme colour by: broad patches
// of lighter, drier and darker ground across the valley floor (fields and meadows, dunes), hill
// sides darker at their feet and lighter toward their tops (i_HeightShare: 0 at the floor, 1 at
// the hill height), and a small per-face jitter so neighbouring faces never merge. Deterministic
// in the face's centre and the seed; every channel stays within [0.7, 1.15].
engine::Vec3 terrainFaceTint(TerrainBand i_Band, const engine::Vec3& i_Centre, float i_HeightShare,
                             std::uint32_t i_Seed);

// The look of a level that authors none.
ThemeFile defaultTheme();

} // namespace glidepath
