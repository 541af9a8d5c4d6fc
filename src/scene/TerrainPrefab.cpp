#include "scene/TerrainPrefab.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "scene/TerrainShape.h"
#include "world/ThemeSwitcher.h"

namespace glidepath {

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// Terrain is drawn in blocks of cells, each culled on its own against the view: about 400 by 200
// units at the usual cell size, so a block beside the valley or behind the camera costs nothing.
constexpr int k_StripRows = 16;
constexpr int k_BlockColumns = 8;
// Bands by height above the valley floor, as shares of the hill height.
constexpr float k_FloorBand = 0.1f;
constexpr float k_PeakBand = 0.72f;
// Floor triangles steeper than this (normal's y below it) count as hill side.
constexpr float k_FloorSlope = 0.93f;
constexpr float k_WaterThickness = 2.0f;
constexpr int k_WaterCells = 40;

enum Band { Floor, Hills, Peaks, BandCount };
constexpr std::array<const char*, BandCount> k_BandNames{"Floor", "Hills", "Peaks"};

Vec4 bandColour(const ThemeFile& i_Theme, int i_Band) {
    switch (i_Band) {
    case Floor:
        return i_Theme.ground;
    case Hills:
        return i_Theme.hills;
    default:
        return i_Theme.peaks;
    }
}

// Patches of the floor tint span this many units; hill shading runs over the hill height.
constexpr float k_PatchSize = 110.0f;
constexpr float k_DetailSize = 37.0f;

std::uint32_t hash(std::int32_t i_X, std::int32_t i_Z, std::uint32_t i_Seed) {
    std::uint32_t h = static_cast<std::uint32_t>(i_X) * 73856093u ^
                      static_cast<std::uint32_t>(i_Z) * 19349663u ^ (i_Seed + 0x9E3779B9u) * 83492791u;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

float lattice(std::int32_t i_X, std::int32_t i_Z, std::uint32_t i_Seed) {
    return static_cast<float>(hash(i_X, i_Z, i_Seed) % 10000u) / 9999.0f * 2.0f - 1.0f;
}

// Smooth value noise in [-1, 1] with features i_Size apart.
float patches(float i_X, float i_Z, float i_Size, std::uint32_t i_Seed) {
    float x = i_X / i_Size, z = i_Z / i_Size;
    float fx = std::floor(x), fz = std::floor(z);
    auto ix = static_cast<std::int32_t>(fx), iz = static_cast<std::int32_t>(fz);
    float tx = x - fx, tz = z - fz;
    tx = tx * tx * (3.0f - 2.0f * tx);
    tz = tz * tz * (3.0f - 2.0f * tz);
    float a = glm::mix(lattice(ix, iz, i_Seed), lattice(ix + 1, iz, i_Seed), tx);
    float b = glm::mix(lattice(ix, iz + 1, i_Seed), lattice(ix + 1, iz + 1, i_Seed), tx);
    return glm::mix(a, b, tz);
}

void addThemeSwitcher(engine::GameObject& i_Object,
                      std::vector<std::shared_ptr<engine::Material>> i_Materials) {
    ThemeSwitcher& switcher = i_Object.addComponent<ThemeSwitcher>();
    switcher.m_ThemeMat = std::move(i_Materials);
    switcher.SetRefs();
}

struct Grid {
    int columns = 0;
    int rows = 0;
    Vec2 origin{0.0f};
    float cell = 0.0f;
    std::vector<float> heights;

    Vec3 point(int i_Column, int i_Row) const {
        return {origin.x + i_Column * cell, heights[static_cast<std::size_t>(i_Row) * columns + i_Column],
                origin.y + i_Row * cell};
    }
};

Grid sample(const TerrainShape& i_Shape) {
    Grid grid;
    grid.cell = i_Shape.file().cellSize;
    Vec2 extent = i_Shape.max() - i_Shape.min();
    grid.columns = std::max(2, static_cast<int>(std::ceil(extent.x / grid.cell)) + 1);
    grid.rows = std::max(2, static_cast<int>(std::ceil(extent.y / grid.cell)) + 1);
    grid.origin = i_Shape.min();
    grid.heights.resize(static_cast<std::size_t>(grid.columns) * grid.rows);
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c)
            grid.heights[static_cast<std::size_t>(r) * grid.columns + c] =
                i_Shape.height(grid.origin.x + c * grid.cell, grid.origin.y + r * grid.cell);
    return grid;
}

int bandOf(const TerrainFile& i_File, float i_Height, const Vec3& i_Normal) {
    float above = i_Height - i_File.floorHeight;
    float hill = std::max(i_File.hillHeight, 1.0f);
    if (i_File.hillHeight > 30.0f && above > hill * k_PeakBand + i_File.hillOffset) return Peaks;
    if (above < std::max(4.0f, hill * k_FloorBand) && i_Normal.y > k_FloorSlope) return Floor;
    return Hills;
}

// Cells [row0, row1) x [column0, column1) of the grid.
struct Block {
    int row0, row1, column0, column1;
};

// Each grid cell as two triangles, flat shaded; calls i_Face(corners, normal, band) for the cells of
// the block.
template <class F>
void forEachFace(const TerrainFile& i_File, const Grid& i_Grid, const Block& i_Block, F i_Face) {
    const int cell[2][3][2] = {{{0, 0}, {0, 1}, {1, 1}}, {{0, 0}, {1, 1}, {1, 0}}};
    for (int r = i_Block.row0; r < i_Block.row1; ++r)
        for (int c = i_Block.column0; c < i_Block.column1; ++c)
            for (int t = 0; t < 2; ++t) {
                Vec3 p[3];
                for (int k = 0; k < 3; ++k)
                    p[k] = i_Grid.point(c + cell[t][k][0], r + cell[t][k][1]);
                Vec3 n = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
                if (n.y < 0.0f) n = -n;
                i_Face(p, n, bandOf(i_File, (p[0].y + p[1].y + p[2].y) / 3.0f, n));
            }
}

// The triangles of one band in one block, every face with its own normal and tint.
void fillBlock(engine::Mesh& o_Mesh, const TerrainFile& i_File, const Grid& i_Grid, const Block& i_Block,
               int i_Band) {
    forEachFace(i_File, i_Grid, i_Block, [&](const Vec3(&p)[3], const Vec3& n, int band) {
        if (band != i_Band) return;
        Vec3 centre = (p[0] + p[1] + p[2]) / 3.0f;
        float share = (centre.y - i_File.floorHeight) / std::max(i_File.hillHeight, 1.0f);
        Vec3 tint = terrainFaceTint(static_cast<TerrainBand>(band), centre, share,
                                    static_cast<std::uint32_t>(i_File.seed));
        for (int k = 0; k < 3; ++k) {
            o_Mesh.indices.push_back(static_cast<std::uint32_t>(o_Mesh.positions.size()));
            o_Mesh.positions.push_back(p[k]);
            o_Mesh.normals.push_back(n);
            o_Mesh.colours.emplace_back(tint, 1.0f);
        }
    });
    // Neighbouring faces share their corners; each keeps its normal and tint, drawn flat.
    o_Mesh.shareFlatCorners();
}

// One block's triangles sorted into the bands, named "Band strip block". The vertices are only
// made when a block is first drawn: most of a level's memory otherwise, and a headless run never
// draws.
void buildBlock(engine::Scene& i_Scene, engine::GameObject& i_Terrain, const TerrainFile& i_File,
                const std::shared_ptr<const Grid>& i_Grid, const Block& i_Block,
                const std::array<std::vector<std::shared_ptr<engine::Material>>, BandCount>& i_Materials) {
    std::array<bool, BandCount> present{};
    forEachFace(i_File, *i_Grid, i_Block,
                [&](const Vec3(&)[3], const Vec3&, int band) { present[band] = true; });
    for (int band = 0; band < BandCount; ++band) {
        if (!present[band]) continue;
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->buildOnFirstUse([file = i_File, grid = i_Grid, i_Block, band](engine::Mesh& o_Mesh) {
            fillBlock(o_Mesh, file, *grid, i_Block, band);
        });
        std::string name = k_BandNames[band];
        name += ' ';
        name += std::to_string(i_Block.row0 / k_StripRows);
        name += ' ';
        name += std::to_string(i_Block.column0 / k_BlockColumns);
        engine::GameObject& object = i_Scene.createObject(name, &i_Terrain);
        object.addComponent<engine::MeshRenderer>(mesh, i_Materials[band].front());
        addThemeSwitcher(object, i_Materials[band]);
    }
}

void buildWater(engine::Scene& i_Scene, engine::GameObject& i_Terrain, const TerrainShape& i_Shape,
                float i_Level, const std::vector<ThemeFile>& i_Themes) {
    Vec2 size = i_Shape.max() - i_Shape.min();
    Vec2 centre = (i_Shape.max() + i_Shape.min()) * 0.5f;
    engine::GameObject& water = i_Scene.createObject("Water", &i_Terrain);
    water.transform().setLocalPosition({centre.x, i_Level, centre.y});
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (const ThemeFile& theme : i_Themes) {
        auto material = engine::Material::create(theme.water);
        material->name = "Water " + theme.name;
        materials.push_back(material);
    }
    // Cells of gently different blues, so the sea reads as water rather than as a flat sheet; made
    // when first drawn, like the ground's strips.
    auto surface = std::make_shared<engine::Mesh>();
    surface->buildOnFirstUse([size, centre](engine::Mesh& o_Mesh) {
        o_Mesh = *engine::Mesh::plane(size.x, size.y, k_WaterCells, k_WaterCells);
        o_Mesh.colours.clear();
        for (const Vec3& p : o_Mesh.positions) {
            float wave = patches(p.x + centre.x, p.z + centre.y, k_DetailSize, 17u);
            float swell = patches(p.x + centre.x, p.z + centre.y, k_PatchSize * 2.0f, 29u);
            o_Mesh.colours.emplace_back(Vec3(0.92f + 0.09f * wave + 0.07f * swell), 1.0f);
        }
    });
    water.addComponent<engine::MeshRenderer>(surface, materials.front());
    addThemeSwitcher(water, std::move(materials));
    // The sea is as hard as the ground: a plane that touches it crashes.
    water.addComponent<engine::BoxCollider>(Vec3(size.x, k_WaterThickness, size.y),
                                            Vec3(0.0f, -k_WaterThickness * 0.5f, 0.0f));
}

} // namespace

Vec3 terrainFaceTint(TerrainBand i_Band, const Vec3& i_Centre, float i_HeightShare, std::uint32_t i_Seed) {
    float broad = patches(i_Centre.x, i_Centre.z, k_PatchSize, i_Seed);
    float dry = patches(i_Centre.x + 517.0f, i_Centre.z - 291.0f, k_PatchSize * 1.3f, i_Seed + 1u);
    float detail = patches(i_Centre.x, i_Centre.z, k_DetailSize, i_Seed + 2u);
    auto cell = [](float v) { return static_cast<std::int32_t>(std::floor(v * 4.0f)); };
    float jitter = lattice(cell(i_Centre.x), cell(i_Centre.z), i_Seed + 3u);
    Vec3 tint(1.0f);
    switch (i_Band) {
    case TerrainBand::Floor: {
        // Lighter and darker meadows, some of them drier (yellower), the odd face a shade off.
        tint *= 0.95f + 0.09f * broad + 0.04f * detail + 0.025f * jitter;
        float dryness = std::clamp(dry, 0.0f, 1.0f) * 0.55f;
        tint *= glm::mix(Vec3(1.0f), Vec3(1.1f, 1.04f, 0.8f), dryness);
        break;
    }
    case TerrainBand::Hills: {
        float up = std::clamp(i_HeightShare, 0.0f, 1.0f);
        tint *= 0.84f + 0.2f * up + 0.05f * broad + 0.04f * jitter;
        break;
    }
    case TerrainBand::Peaks:
        tint *= 0.98f + 0.04f * detail + 0.03f * jitter;
        break;
    }
    return glm::clamp(tint, Vec3(0.7f), Vec3(1.15f));
}

ThemeFile defaultTheme() {
    ThemeFile theme;
    theme.name = "Day";
    theme.sky = {0.55f, 0.76f, 0.95f, 1.0f};
    theme.fog = {0.74f, 0.85f, 0.95f, 1.0f};
    theme.ground = {0.42f, 0.66f, 0.3f, 1.0f};
    theme.hills = {0.52f, 0.5f, 0.36f, 1.0f};
    theme.peaks = {0.93f, 0.94f, 0.96f, 1.0f};
    theme.water = {0.24f, 0.45f, 0.7f, 1.0f};
    theme.foliage = {0.25f, 0.5f, 0.22f, 1.0f};
    return theme;
}

engine::GameObject& buildTerrain(engine::Scene& i_Scene, engine::GameObject& i_Parent,
                                 const TerrainShape& i_Shape, const std::vector<ThemeFile>& i_Themes) {
    std::vector<ThemeFile> themes = i_Themes.empty() ? std::vector<ThemeFile>{defaultTheme()} : i_Themes;
    engine::GameObject& terrain = i_Scene.createObject("Terrain", &i_Parent);
    auto grid = std::make_shared<const Grid>(sample(i_Shape));

    // One material per band and theme, shared by every strip of the band.
    std::array<std::vector<std::shared_ptr<engine::Material>>, BandCount> materials;
    for (int band = 0; band < BandCount; ++band)
        for (const ThemeFile& theme : themes) {
            auto material = engine::Material::create(bandColour(theme, band));
            material->name = std::string(k_BandNames[band]) + " " + theme.name;
            materials[band].push_back(material);
        }
    for (int row = 0; row + 1 < grid->rows; row += k_StripRows)
        for (int column = 0; column + 1 < grid->columns; column += k_BlockColumns)
            buildBlock(i_Scene, terrain, i_Shape.file(), grid,
                       {row, std::min(row + k_StripRows, grid->rows - 1), column,
                        std::min(column + k_BlockColumns, grid->columns - 1)},
                       materials);

    engine::GameObject& ground = i_Scene.createObject("Ground", &terrain);
    ground.transform().setLocalPosition({grid->origin.x, 0.0f, grid->origin.y});
    ground.addComponent<engine::TerrainCollider>(
        grid->columns, grid->rows, grid->heights,
        Vec2((grid->columns - 1) * grid->cell, (grid->rows - 1) * grid->cell));

    if (i_Shape.file().waterLevel) buildWater(i_Scene, terrain, i_Shape, *i_Shape.file().waterLevel, themes);
    return terrain;
}

} // namespace glidepath
