/*
 * Checks how a level file becomes a live world: JSON is written to a folder of the test's own, the
 * game scene is built over that folder, and the resulting objects are compared with the same file
 * loaded again. Expected ground heights come from a TerrainShape made from that file. The deferred
 * fixture puts the rich level second and compares its late build with one made before the scene
 * starts. Clock, tweens and preferences are static state, so they are reset before the scene is
 * registered. The plain tests call the terrain functions directly, with no scene.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "core/GameManager.h"
#include "core/Level.h"
#include "core/LevelController.h"
#include "core/LevelLimit.h"
#include "core/utils/PoolManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "plane/PlaneMovement.h"
#include "scene/DeferredLevelWorld.h"
#include "scene/GameScene.h"
#include "scene/LevelWorld.h"
#include "scene/SceneryPrefab.h"
#include "scene/LevelFiles.h"
#include "scene/TerrainPrefab.h"
#include "scene/TerrainShape.h"
#include "ui/sound/SoundManager.h"
#include "world/BigPlane.h"
#include "world/CheckPoint.h"
#include "world/Finish.h"
#include "world/Meteor.h"
#include "world/PickupSphere.h"
#include "world/RadarTower.h"
#include "world/RockFall.h"
#include "world/Rocket.h"
#include "world/StartPlatform.h"
#include "world/Theme.h"
#include "world/ThemeCollector.h"
#include "world/ThemeProp.h"
#include "world/Wind.h"
#include "world/Windmill.h"
#include "world/Zone.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec3;
using engine::Vec4;

// A level that holds one of everything a level file can hold.
constexpr const char* k_Everything = R"({
  "name": "Everything", "maxFuel": 90,
  "startRunway": {"length": 220, "width": 16},
  "finishRunway": {"position": [0, 0, 1400], "length": 320, "width": 26},
  "tankers": [{"position": [0, 30, 260]}],
  "terrain": {"cellSize": 20, "hillHeight": 80, "hillOffset": -10, "corridorWidth": 70, "margin": 100,
              "seed": 5, "waterLevel": -1},
  "themes": [{"name": "Day", "sky": "#80c0f0", "fog": "#c0e0f0", "ground": "#60a040", "water": "#2060a0"},
             {"name": "Dusk", "sky": "#f08050", "fog": "#f0a070", "ground": "#806040", "water": "#403060"}],
  "scenery": [{"kind": "tree", "count": 40, "seed": 2, "min": [-200, -50], "max": [200, 1500]},
              {"kind": "lighthouse", "position": [90, 0, 600], "theme": 1},
              {"kind": "palm", "position": [-120, 0, 300]}, {"kind": "crystal", "position": [130, 0, 900]},
              {"kind": "deadtree", "position": [-140, 0, 1200], "yaw": 40}],
  "limits": {"min": [-250, -20, -100], "max": [250, 220, 1700]},
  "flightPath": [[0, 20, 160], [0, 30, 500], [20, 32, 800], [0, 14, 1150]],
  "meteors": [{"position": [100, 90, 700], "rotation": [30, -90, 0], "speed": 1, "maxDistance": 200}],
  "bigPlanes": [{"position": [60, 70, 1000], "rotation": [0, 180, 0], "speed": 0.8}],
  "rockets": [{"position": [50, 5, 900], "rotation": [-20, -70, 0], "speed": 1.5, "maxFireDistance": 90}],
  "rockFalls": [{"position": [-80, 0, 600], "detectDistance": 200}],
  "radarTowers": [{"position": [70, 0, 400]}],
  "windmills": [{"position": [-30, 0, 1000], "power": 400}],
  "windStreak": {"rate": 30},
  "pickups": [{"position": [0, 30, 500], "count": 3}],
  "checkpoints": [{"position": [0, 30, 650]}],
  "boostZones": [{"position": [0, 30, 900]}],
  "portals": [{"position": [0, 30, 1100]}]
})";

// SetUp leaves the k_Everything level current and running, so a test body can go straight to
// m_Level. The derived fixture replaces SetUp but reuses the folder, registration and teardown
// steps.
class LevelWorldTest : public ::testing::Test {
  protected:
    // The order matters: the folder and its file must exist before the scene is loaded, because
    // the registered builder reads them, and the current level is asked for only after two frames
    // have run. A failed assertion here makes gtest skip the test body, so bodies need not check
    // m_Level again.
    void SetUp() override {
        makeDir();
        std::ofstream(m_Dir / "01_everything.json") << k_Everything;
        registerGameScene();
        m_Scene = &engine::SceneManager::loadScene("Game");
        m_Scene->frame(0.02);
        m_Scene->frame(0.02);
        m_Level = glidepath::LevelController::Instance().CurrentLevel();
        ASSERT_NE(m_Level, nullptr);
        // Loaded separately from the scene's own copy, to give the tests their expected numbers.
        m_File = glidepath::loadLevelFile(m_Dir / "01_everything.json");
    }
    // A fresh folder for this test's level files.
    void makeDir() {
        // The folder carries the running test's name, so tests with different names never see each
        // other's level files.
        m_Dir = fs::path(GLIDEPATH_TEST_BINARY_DIR) / "level_world_test" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Files left by an earlier run would otherwise count as extra levels and could change
        // which one comes first.
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    // A clean clock, tweens and store, and the game scene over this test's levels.
    void registerGameScene() {
        engine::Time::reset();
        engine::TweenManager::reset();
        engine::PlayerPrefs::openInMemory();
        // The builder captures its own copy of the path rather than the fixture, so it holds no
        // pointer to an object that gtest destroys after the test.
        fs::path levels = m_Dir;
        engine::SceneManager::registerScene(
            "Game", [levels](engine::Scene& s) { glidepath::buildGameScene(s, levels); });
    }
    // Shutting the scenes down here keeps one test's objects out of the next. m_Scene and m_Level
    // point into those scenes, so nothing may use them after this. Logging is a global switch and
    // is left on, whatever the test did with it.
    void TearDown() override {
        engine::SceneManager::shutdown();
        engine::Log::setEnabled(true);
    }
    // Counts from the current level's object down, so an object built outside the level is missed
    // and the expected number fails.
    template <class T> std::size_t count() const {
        return m_Level->gameObject().getComponentsInChildren<T>(true).size();
    }
    // The cast result is dereferenced without a check, so the level must already be built and its
    // m_Theme must hold a glidepath::Theme. In the deferred fixture that is not so until the
    // second level has been shown.
    glidepath::Theme& theme() const { return *dynamic_cast<glidepath::Theme*>(m_Level->m_Theme.get()); }

    fs::path m_Dir;
    engine::Scene* m_Scene = nullptr;
    glidepath::Level* m_Level = nullptr;
    glidepath::LevelFile m_File;
};

// The counts follow the entries in k_Everything, mostly one object for one entry. Pickups differ:
// the single entry has a count of 3, so three spheres are expected. An entry added to that JSON
// needs its number changed here too.
TEST_F(LevelWorldTest, EverySectionOfTheFileBuildsItsObjectsUnderTheLevel) {
    EXPECT_FLOAT_EQ(m_Level->MaxFuel(), 90.0f);
    EXPECT_EQ(count<glidepath::Meteor>(), 1u);
    EXPECT_EQ(count<glidepath::BigPlane>(), 1u);
    EXPECT_EQ(count<glidepath::Rocket>(), 1u);
    EXPECT_EQ(count<glidepath::RockFall>(), 1u);
    EXPECT_EQ(count<glidepath::RadarTower>(), 1u);
    EXPECT_EQ(count<glidepath::Windmill>(), 1u);
    EXPECT_EQ(count<glidepath::Wind>(), 1u);
    EXPECT_EQ(count<glidepath::PickupSphere>(), 3u);
    EXPECT_EQ(count<glidepath::CheckPoint>(), 1u);
    EXPECT_EQ(count<glidepath::Zone>(), 1u);
    EXPECT_EQ(count<glidepath::ThemeCollector>(), 1u);
    EXPECT_EQ(count<glidepath::Finish>(), 1u);
    EXPECT_EQ(count<glidepath::StartPlatform>(), 1u);

    // The flyable box is the file's, on the layer the height ray looks past.
    engine::GameObject* limit = m_Level->gameObject().findChild("Level Limit");
    ASSERT_NE(limit, nullptr);
    ASSERT_NE(limit->getComponent<glidepath::LevelLimit>(), nullptr);
    auto* box = limit->getComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    // Size and centre follow from the file's limits: x from -250 to 250 is 500 wide, y from -20 to
    // 220 is 240 high with its middle at 100, and z from -100 to 1700 is 1800 long with its middle
    // at 800.
    EXPECT_EQ(box->size(), Vec3(500.0f, 240.0f, 1800.0f));
    EXPECT_EQ(limit->transform().position(), Vec3(0.0f, 100.0f, 800.0f));
    EXPECT_EQ(limit->layer(), engine::Physics::kIgnoreRaycastLayer);
}

// Compares two independent answers for the same spot: the height the shape computes, and the
// height at which a ray dropped on the built scene stops.
TEST_F(LevelWorldTest, TheGroundColliderLiesWhereTheTerrainShapeSaysAndTheRunwaysOnFlatPads) {
    glidepath::TerrainShape shape(m_File);
    float cell = m_File.terrain->cellSize;
    int checked = 0;
    // The shape's min and max are flat map coordinates: their y is the world's z.
    int columns = static_cast<int>((shape.max().x - shape.min().x) / cell);
    int rows = static_cast<int>((shape.max().y - shape.min().y) / cell);
    // Samples lie a whole number of cells from the shape's corner. Between grid corners a triangle
    // is flat and may leave the shape's curve, so only corners can be held to 0.05. Uneven strides
    // of 4 and 7 cells spread the samples without casting a ray at each corner.
    for (int i = 3; i < columns; i += 4)
        for (int j = 5; j < rows; j += 7) {
            float x = shape.min().x + cell * i, z = shape.min().y + cell * j;
            float h = shape.height(x, z);
            // Ground under the water level, -1 in this file, is left out of the comparison.
            if (m_File.terrain->waterLevel && h < *m_File.terrain->waterLevel) continue;
            // The ray starts at 400, far above hills of height 80, and reaches down to -600.
            // Triggers are ignored, so zones, pickups and the level's limit box cannot stop it
            // before the ground does.
            std::optional<engine::RaycastHit> hit = engine::Physics::raycast(
                *m_Scene, Vec3(x, 400.0f, z), Vec3(0.0f, -1.0f, 0.0f), 1000.0f,
                engine::Physics::kDefaultRaycastLayers, engine::TriggerInteraction::Ignore);
            ASSERT_TRUE(hit) << x << ", " << z;
            // Scenery may stand on the ground; the ground itself is never above the shape.
            EXPECT_GE(hit->point.y, h - 0.05f) << x << ", " << z;
            // A ray that lands on a prop proves only the lower bound above; the exact height is
            // checked, and counted, when the ground itself was hit.
            if (hit->collider->gameObject().name() == "Ground") {
                EXPECT_NEAR(hit->point.y, h, 0.05f) << x << ", " << z;
                ++checked;
            }
        }
    // Without a minimum count the loop could pass while comparing nothing, for instance if the
    // rays all ended on props.
    EXPECT_GT(checked, 20);
    // Under the runways the ground is flat, just below their surfaces.
    for (Vec3 p : {Vec3(0.0f, 0.0f, 0.0f), Vec3(7.0f, 0.0f, 190.0f), Vec3(-12.0f, 0.0f, 1250.0f),
                   Vec3(12.0f, 0.0f, 1550.0f)})
        EXPECT_NEAR(shape.height(p.x, p.z), -glidepath::TerrainShape::k_PadDepth, 1e-4f) << p.z;
    // Along the flight path the valley floor stays low.
    for (const Vec3& p : m_File.flightPath)
        EXPECT_LT(shape.height(p.x, p.z), 3.0f) << p.z;
}

// The ground is drawn in blocks that are culled one by one: together they must hold each cell's
// two triangles exactly once, and none may span the level.
TEST_F(LevelWorldTest, TerrainBlocksCoverEveryCellOnceAndStaySmall) {
    engine::GameObject* terrain = theme().gameObject().findChild("Terrain");
    ASSERT_NE(terrain, nullptr);
    const auto* ground = terrain->findChild("Ground")->getComponent<engine::TerrainCollider>();
    ASSERT_NE(ground, nullptr);
    float cell = m_File.terrain->cellSize;
    std::size_t triangles = 0, blocks = 0;
    // Holds face centroids. The two triangles of one cell have different ones: in a cell 20 wide
    // they lie a third and two thirds of the way across, near 6.7 and 13.3, so separate faces do
    // not clash.
    std::set<std::tuple<float, float, float>> corners;
    for (engine::Transform* child : terrain->transform().children()) {
        const std::string& name = child->gameObject().name();
        // Ground blocks are known by their name prefix, space included. Other children of the
        // terrain, such as the Ground collider and the Water, must not be counted as drawn blocks.
        if (!name.starts_with("Floor ") && !name.starts_with("Hills ") && !name.starts_with("Peaks "))
            continue;
        const engine::Mesh& mesh = *child->gameObject().getComponent<engine::MeshRenderer>()->mesh();
        ++blocks;
        triangles += mesh.triangleCount();
        // With cells of 20 the bounding radius may be at most 240, small beside a level some 1800
        // long, so a block out of view can be culled alone.
        EXPECT_LE(mesh.bounds().radius, cell * 12.0f) << name;
        // A face's first corner and centroid name it; a face drawn twice would repeat.
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            engine::Vec3 c = (mesh.positions[mesh.indices[i]] + mesh.positions[mesh.indices[i + 1]] +
                              mesh.positions[mesh.indices[i + 2]]) /
                             3.0f;
            EXPECT_TRUE(corners.insert({c.x, c.y, c.z}).second) << name << " repeats a face";
        }
    }
    EXPECT_GT(blocks, 8u);
    // The collider's columns and rows count grid corners, one more than the cells each way. A grid
    // of 11 by 21 corners has 10 by 20 cells and so 400 triangles. Together with the check for
    // repeats, an equal total means no face is missing.
    EXPECT_EQ(triangles, 2u * (ground->columns() - 1) * (ground->rows() - 1));
}

// Only the scattered trees are held to these distances. The lighthouse, palm, crystal and deadtree
// have fixed positions in the file, so they are skipped by name.
TEST_F(LevelWorldTest, ScatteredSceneryKeepsOffTheRunwaysTheValleyAndTheSea) {
    glidepath::TerrainShape shape(m_File);
    engine::GameObject* scenery = theme().gameObject().findChild("Scenery");
    ASSERT_NE(scenery, nullptr);
    int trees = 0;
    for (engine::Transform* child : scenery->transform().children()) {
        engine::GameObject& prop = child->gameObject();
        if (prop.name() != "tree") continue;
        ++trees;
        Vec3 p = prop.transform().position();
        EXPECT_GE(shape.runwayDistance(p.x, p.z), 45.0f);
        // The corridor is 70 wide in this file, so a tree must stand at least 38.5 from the valley
        // line, a little more than half the width.
        EXPECT_GE(shape.valleyDistance(p.x, p.z), m_File.terrain->corridorWidth * 0.55f);
        EXPECT_GT(p.y, *m_File.terrain->waterLevel);
        EXPECT_NEAR(p.y, shape.height(p.x, p.z), 0.01f);
        EXPECT_NE(prop.getComponentInChildren<engine::BoxCollider>(), nullptr) << "props are solid";
    }
    // The file asks for 40 trees. The bound is loose because a tree may be left out, but enough
    // must remain for the checks in the loop to mean something.
    EXPECT_GT(trees, 10);
}

// The file gives these three props a y of 0, so matching the shape's height shows that they were
// set down on the ground and not left where the file put them.
TEST_F(LevelWorldTest, EveryPropKindStandsOnTheGroundAsASolidOfSeveralPieces) {
    glidepath::TerrainShape shape(m_File);
    engine::GameObject* scenery = theme().gameObject().findChild("Scenery");
    ASSERT_NE(scenery, nullptr);
    for (const char* kind : {"palm", "crystal", "deadtree"}) {
        engine::GameObject* prop = scenery->findChild(kind);
        ASSERT_NE(prop, nullptr) << kind;
        Vec3 p = prop->transform().position();
        EXPECT_NEAR(p.y, shape.height(p.x, p.z), 0.01f) << kind;
        engine::BoxCollider* box = prop->getComponentInChildren<engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << kind << " is solid";
        EXPECT_GT(box->size().y, 5.0f) << kind;
        EXPECT_GE(prop->getComponentsInChildren<engine::MeshRenderer>().size(), 3u) << kind;
    }
}

// Samples 49 by 97 points 12.5 apart, wide enough to meet both light and dark patches. The limits
// of 0.7 and 1.15 are tested on each colour channel of all three bands at half height.
TEST(TerrainFaceTintTest, PatchesVaryTheFloorHillsLightenUpwardAndEveryTintStaysInRange) {
    using glidepath::TerrainBand;
    // The starting values lie outside the allowed tint range, so the first sample replaces both
    // floorMin and floorMax.
    float floorMin = 2.0f, floorMax = 0.0f, dryest = 0.0f;
    for (float x = -300.0f; x <= 300.0f; x += 12.5f)
        for (float z = 0.0f; z <= 1200.0f; z += 12.5f) {
            for (TerrainBand band : {TerrainBand::Floor, TerrainBand::Hills, TerrainBand::Peaks}) {
                Vec3 tint = glidepath::terrainFaceTint(band, {x, 0.0f, z}, 0.5f, 11u);
                for (int c = 0; c < 3; ++c) {
                    EXPECT_GE(tint[c], 0.7f);
                    EXPECT_LE(tint[c], 1.15f);
                }
                EXPECT_EQ(tint, glidepath::terrainFaceTint(band, {x, 0.0f, z}, 0.5f, 11u)) << "deterministic";
            }
            Vec3 floor = glidepath::terrainFaceTint(TerrainBand::Floor, {x, 0.0f, z}, 0.0f, 11u);
            floorMin = std::min(floorMin, floor.g);
            floorMax = std::max(floorMax, floor.g);
            // Red well above blue reads as yellow, so the largest difference found marks the
            // driest patch.
            dryest = std::max(dryest, floor.r - floor.b);
        }
    EXPECT_GT(floorMax - floorMin, 0.12f) << "lighter and darker meadows";
    EXPECT_GT(dryest, 0.1f) << "some drier, yellower patches";
    // Averaged over many faces, hill sides are darker at their feet than near their tops.
    float low = 0.0f, high = 0.0f;
    // Both sums use the same 143 points and the same seed, so the patches weigh equally on each
    // side and only the height argument, 0 against 1, can make them differ. Equal counts also let
    // the sums stand in for averages.
    for (float x = 0.0f; x < 1000.0f; x += 7.0f) {
        low += glidepath::terrainFaceTint(TerrainBand::Hills, {x, 0.0f, x * 0.5f}, 0.0f, 3u).g;
        high += glidepath::terrainFaceTint(TerrainBand::Hills, {x, 0.0f, x * 0.5f}, 1.0f, 3u).g;
    }
    EXPECT_GT(high, low * 1.15f);
    EXPECT_NE(glidepath::terrainFaceTint(TerrainBand::Floor, {40.0f, 0.0f, 40.0f}, 0.0f, 1u),
              glidepath::terrainFaceTint(TerrainBand::Floor, {40.0f, 0.0f, 40.0f}, 0.0f, 2u))
        << "each level's seed lays its own patches";
}

// Theme 0 is applied before theme 1, so the second round of checks follows a real change whichever
// theme was showing at first.
TEST_F(LevelWorldTest, ThemesSwapTheSurfacesSkyFogAndProps) {
    glidepath::Theme& look = theme();
    EXPECT_EQ(look.MaxThemeNo, 2);
    ASSERT_EQ(look.m_CustomThemes.size(), 2u);
    EXPECT_EQ(look.m_CustomThemes[1].CameraColor, m_File.themes[1].sky);
    EXPECT_EQ(look.m_CustomThemes[1].FogColor, m_File.themes[1].fog);

    engine::GameObject* terrain = look.gameObject().findChild("Terrain");
    ASSERT_NE(terrain, nullptr);
    engine::GameObject* floor = nullptr;
    // Keeps the first floor block found; it stands for the rest when the material's colour is
    // checked.
    for (engine::Transform* child : terrain->transform().children())
        if (!floor && child->gameObject().name().starts_with("Floor ")) floor = &child->gameObject();
    engine::GameObject* water = terrain->findChild("Water");
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(water, nullptr);
    // The blocks' vertices are made when first drawn, then every face has its own normal and tint,
    // drawn flat from its last corner.
    engine::Mesh& strip = *floor->getComponent<engine::MeshRenderer>()->mesh();
    // The mesh is not yet built after SetUp's two frames, but its positions, normals and tints can
    // already be read here.
    EXPECT_FALSE(strip.built());
    EXPECT_GT(strip.triangleCount(), 0u);
    EXPECT_TRUE(strip.flatShading);
    EXPECT_EQ(strip.normals.size(), strip.vertexCount());
    EXPECT_EQ(strip.colours.size(), strip.vertexCount());
    // Counts faces whose last corner has a normal that is not parallel to the face. The inner
    // absolute value accepts either winding, and the comparison adds 1 or 0. Only the last corner
    // is tested, because flat shading takes the whole face's value from it; the other corners may
    // belong to a neighbouring face.
    std::size_t smooth = 0;
    for (std::size_t i = 0; i < strip.indices.size(); i += 3) {
        const engine::Vec3& a = strip.positions[strip.indices[i]];
        engine::Vec3 face = glm::normalize(
            glm::cross(strip.positions[strip.indices[i + 1]] - a, strip.positions[strip.indices[i + 2]] - a));
        smooth += std::abs(std::abs(glm::dot(face, strip.normals[strip.indices[i + 2]])) - 1.0f) > 1e-4f;
    }
    EXPECT_EQ(smooth, 0u) << "faces whose last corner does not carry the face's normal";
    // So is the sea's surface, with a tint per vertex.
    engine::Mesh& sea = *water->getComponent<engine::MeshRenderer>()->mesh();
    EXPECT_FALSE(sea.built());
    EXPECT_GT(sea.triangleCount(), 0u);
    EXPECT_EQ(sea.colours.size(), sea.vertexCount());
    // Of the scenery in k_Everything only the lighthouse names a theme. Its index 1 counts from
    // zero, so it belongs to Dusk and must be hidden in Day.
    glidepath::ThemeProp* lighthouse = look.gameObject().getComponentInChildren<glidepath::ThemeProp>(true);
    ASSERT_NE(lighthouse, nullptr);
    // The prop's solid is part of what the theme hides: a hidden lighthouse is flown through.
    engine::BoxCollider* lighthouseSolid = lighthouse->gameObject().getComponentInChildren<engine::BoxCollider>(true);
    ASSERT_NE(lighthouseSolid, nullptr);

    look.ChangeThemeProps(0);
    EXPECT_EQ(floor->getComponent<engine::MeshRenderer>()->sharedMaterial()->colour, m_File.themes[0].ground);
    EXPECT_EQ(water->getComponent<engine::MeshRenderer>()->sharedMaterial()->colour, m_File.themes[0].water);
    EXPECT_FALSE(lighthouse->m_Prop->activeSelf());
    // The collider's own object need not be switched off; it is enough that a parent is. That is
    // why this asks for the state in the hierarchy, while the line above asks for the prop's own
    // switch.
    EXPECT_FALSE(lighthouseSolid->gameObject().activeInHierarchy());

    look.ChangeThemeProps(1);
    EXPECT_EQ(floor->getComponent<engine::MeshRenderer>()->sharedMaterial()->colour, m_File.themes[1].ground);
    EXPECT_EQ(water->getComponent<engine::MeshRenderer>()->sharedMaterial()->colour, m_File.themes[1].water);
    EXPECT_TRUE(lighthouse->m_Prop->activeSelf());
    EXPECT_TRUE(lighthouseSolid->gameObject().activeInHierarchy());
    EXPECT_EQ(engine::Camera::main(*m_Scene)->backgroundColour, m_File.themes[1].sky);
    EXPECT_EQ(engine::RenderSettings::of(*m_Scene).fogColour, m_File.themes[1].fog);
    EXPECT_TRUE(engine::RenderSettings::of(*m_Scene).fog);
}

// A plain first level and the everything level second: the second is built only once shown.
class DeferredLevelWorldTest : public LevelWorldTest {
  protected:
    // Replaces the base SetUp without calling it and loads no scene, so the test can look at the
    // level before it is built. m_Scene is null until the test loads the scene, and m_Level stays
    // null throughout, so count() and theme() cannot be used here.
    void SetUp() override {
        makeDir();
        std::ofstream(m_Dir / "01_plain.json") << R"({"name": "Plain", "maxFuel": 50,
          "startRunway": {"length": 200, "width": 16},
          "finishRunway": {"position": [0, 0, 900], "length": 300, "width": 24},
          "flightPath": [[0, 20, 150], [0, 20, 850]]})";
        std::ofstream(m_Dir / "02_everything.json") << k_Everything;
        // Expectations come from the second level, the one whose building is put off.
        m_File = glidepath::loadLevelFile(m_Dir / "02_everything.json");
        // A static switch that outlives the test, set before the scene is built and put back by
        // TearDown.
        engine::Application::setDevelopmentBuild(true);
        registerGameScene();
    }
    void TearDown() override {
        engine::Application::setDevelopmentBuild(false);
        LevelWorldTest::TearDown();
    }

    // Every object under i_Root in hierarchy order, with what waking and setting it up decide:
    // whether it is on, where it stands, and which of its components are live, playing or solid.
    static std::vector<std::string> signature(engine::GameObject& i_Root) {
        std::vector<std::string> lines;
        // A std::function because the lambda calls itself and needs a name it can capture. Each
        // parent is listed before its children, so comparing two lists also compares nesting
        // order.
        std::function<void(engine::GameObject&)> visit = [&](engine::GameObject& i_Object) {
            const Vec3 p = i_Object.transform().position();
            // Positions become text with six decimals, so the level limit's line has
            // "0.000000,100.000000,800.000000" and differences smaller than that are not seen.
            std::string line = i_Object.name() + (i_Object.activeSelf() ? " on" : " off") + " at " +
                               std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
            for (engine::Component* c : i_Object.getComponents<engine::Component>()) {
                // The text of a type name depends on the compiler, which does no harm here: both
                // lists are made in the same run and never stored.
                line += std::string(" ") + typeid(*c).name();
                // Only behaviours can be switched on or off by themselves, so other components get
                // no plus or minus.
                if (engine::Behaviour* b = c->asBehaviour()) line += b->isActiveAndEnabled() ? "+" : "-";
                if (auto* particles = dynamic_cast<engine::ParticleSystem*>(c))
                    line += particles->isPlaying() ? "(playing)" : "(still)";
                if (auto* collider = dynamic_cast<engine::Collider*>(c))
                    line += collider->isTrigger() ? "(trigger)" : "";
            }
            lines.push_back(line);
            for (engine::Transform* child : i_Object.transform().children())
                visit(child->gameObject());
        };
        // The root is left out on purpose. A deferred level's root carries a DeferredLevelWorld
        // component that the one built up front lacks, and the two lists would never match.
        for (engine::Transform* child : i_Root.transform().children())
            visit(child->gameObject());
        return lines;
    }

    // The same level built the old way, before the scene starts, and then shown.
    std::vector<std::string> builtUpFront(engine::Vec3 i_PlanePosition) const {
        // This scene is local and gone on return, which is why the result is a list of strings and
        // not pointers to objects.
        engine::Scene scene;
        engine::GameObject& plane = scene.createObject("Plane");
        plane.transform().setPosition(i_PlanePosition);
        engine::GameObject& level = scene.createObject(m_File.name);
        // Switched off before its contents are added and switched on only after start(), so that
        // the contents wake when the level is shown, as in the game.
        level.setActive(false);
        glidepath::LevelBuildContext context;
        context.plane = plane;
        context.planePosition = i_PlanePosition;
        context.levelNumber = 2;
        glidepath::buildLevelWorld(scene, level, m_File, context, glidepath::SceneryKit{});
        scene.start();
        level.setActive(true);
        return signature(level);
    }
};

// Follows one level through three states: present but empty, built on being shown, then played.
// The first part guards against a world built too early, the last against objects that look right
// but were not wired up.
TEST_F(DeferredLevelWorldTest, ALevelIsBuiltWhenFirstShownJustAsItWouldHaveBeenUpFront) {
    m_Scene = &engine::SceneManager::loadScene("Game");
    m_Scene->frame(0.02);
    glidepath::LevelController& levels = glidepath::LevelController::Instance();
    ASSERT_EQ(levels.m_AllLevels.size(), 2u);
    glidepath::Level& second = *levels.m_AllLevels[1];
    EXPECT_FLOAT_EQ(second.MaxFuel(), 90.0f) << "the level itself is there from the start";
    EXPECT_TRUE(second.gameObject().transform().children().empty()) << "its world is not";
    EXPECT_FALSE(second.m_Theme);
    // The pools wake before any level is shown, so they know the second level's rockets already.
    auto* pools = m_Scene->findObjectOfType<glidepath::PoolManager>(true);
    ASSERT_NE(pools, nullptr);
    EXPECT_TRUE(pools->PoolItemsDefinition.contains(QuarrixSDKSlim::ePoolType::Rocket));

    // Copied before the plane moves, since this is the position the reference build must be given.
    const engine::Vec3 planeAtBuild =
        second.gameObject().getComponent<glidepath::DeferredLevelWorld>()->m_Context.planePosition;
    // Two seconds of play on the first level, so the second is built in a scene well past its
    // start.
    for (int i = 0; i < 120; ++i)
        m_Scene->frame(1.0 / 60.0);
    // Wherever the plane is by now, the level comes out as it would have when the scene was built.
    glidepath::PlaneMovement::Instance().transform().setPosition({300.0f, 50.0f, 700.0f});
    // From here the second level must be current and built. Had the build used the plane's present
    // position in place of the stored one, anything placed by it would differ in the comparison
    // below.
    glidepath::GameManager::Instance().SimulateNextLevel();
    ASSERT_EQ(levels.CurrentLevel(), &second);
    ASSERT_TRUE(second.m_Theme);
    EXPECT_EQ(signature(second.gameObject()), builtUpFront(planeAtBuild));
    EXPECT_TRUE(second.gameObject().getComponent<glidepath::DeferredLevelWorld>()->Built());

    // Its money pickups sound like those of a level that was there all along.
    glidepath::PickupSphere* pickup = second.gameObject().getComponentInChildren<glidepath::PickupSphere>();
    ASSERT_NE(pickup, nullptr);
    m_Scene->frame(0.02);
    glidepath::PlaneMovement::Instance().transform().setPosition(pickup->transform().position());
    // Allows up to ten frames, 0.2 seconds, for the touch to be noticed, and stops at the first
    // frame that shows it.
    for (int i = 0; i < 10 && !pickup->Activated(); ++i)
        m_Scene->frame(0.02);
    ASSERT_TRUE(pickup->Activated());
    m_Scene->frame(0.02);
    const std::map<std::string, int>& played = glidepath::SoundManager::Instance().PlayCounts();
    // The map is const, so it has no operator[], and at() throws for a missing key. A sound never
    // played is therefore read as 0, which fails the comparison cleanly instead of ending the test
    // with an exception.
    EXPECT_EQ(played.contains("pickup") ? played.at("pickup") : 0, 1);
}

// Builds its level in memory. Bumps are set to 0 so that the valley floor is exactly -5 and can be
// checked to 1e-4; terrain fields not set here keep their defaults.
TEST(TerrainShapeTest, RaisedRunwaysSitOnTheirOwnPadAndSunkenHillsMakeASea) {
    glidepath::LevelFile level;
    level.startRunway = glidepath::StartRunwayFile{200.0f, 16.0f};
    level.finishRunway = glidepath::FinishRunwayFile{Vec3(0.0f, 12.0f, 1000.0f), 300.0f, 24.0f};
    level.flightPath = {Vec3(0.0f, 20.0f, 150.0f), Vec3(0.0f, 30.0f, 700.0f)};
    level.terrain = glidepath::TerrainFile{};
    level.terrain->hillHeight = 40.0f;
    level.terrain->hillOffset = -30.0f;
    level.terrain->floorHeight = -5.0f;
    level.terrain->bumpHeight = 0.0f;
    glidepath::TerrainShape shape(level);
    // The finish runway stands at a height of 12, so its pad lies k_PadDepth below 12, while the
    // pad of the start runway lies the same depth below 0.
    EXPECT_NEAR(shape.height(5.0f, 1000.0f), 12.0f - glidepath::TerrainShape::k_PadDepth, 1e-4f);
    EXPECT_NEAR(shape.height(0.0f, 100.0f), -glidepath::TerrainShape::k_PadDepth, 1e-4f);
    // Half way, far from any runway, the valley floor lies at its height.
    EXPECT_NEAR(shape.height(0.0f, 500.0f), -5.0f, 1e-4f);
    // Beyond the valley the sunken hills dip below the floor: a sea between islands.
    float lowest = 0.0f;
    for (float x = 200.0f; x < 500.0f; x += 10.0f)
        lowest = std::min(lowest, shape.height(x, 500.0f));
    // The floor is at -5, so the lowest of the 30 samples must be more than 2 below it.
    EXPECT_LT(lowest, -7.0f);
    // It covers the path and the runways with the margin all round.
    EXPECT_LE(shape.min().x, -level.terrain->margin);
    // The finish runway is centred on z 1000 and 300 long, so it ends at 1150, and the margin is
    // added beyond that.
    EXPECT_GE(shape.max().y, 1150.0f + level.terrain->margin);
}

// The ground of every shipped level, bit for bit as it has always been: the collider, the mesh
// and everything standing on the ground follow it, so a faster height must not move it.
TEST(TerrainShapeTest, TheShippedLevelsKeepTheirGroundBitForBit) {
    // One hash of sampled heights for each level file. A level with no entry fails as well, so
    // adding a level, or changing its ground on purpose, means changing this table.
    const std::map<std::string, std::uint64_t> expected = {
        {"01_meadow.json", 0xcecfb22f86ce086aull},  {"02_canyon.json", 0x26a5423ce754ed20ull},
        {"03_coast.json", 0xbf8bf4b2b68df7c2ull},   {"04_mountains.json", 0xe892f015177ffefbull},
        {"05_desert.json", 0xeeef378a06624d1bull},  {"06_lagoon.json", 0x10eb9d4a15c12524ull},
        {"07_forest.json", 0x463b34f5e94add4bull},  {"08_glacier.json", 0xdf27908015806a4eull},
        {"09_volcano.json", 0x43a28bf8854d4661ull}, {"10_storm.json", 0x0d7bdcd381d8d77eull},
    };
    for (const glidepath::LevelFile& level :
         glidepath::loadLevels(std::filesystem::path(GLIDEPATH_ASSETS_DIR) / "levels")) {
        SCOPED_TRACE(level.name);
        glidepath::TerrainShape shape(level);
        const float step = shape.file().cellSize * 3.0f;
        std::uint64_t hash = 1469598103934665603ull; // FNV-1a over the heights' bits
        // The stride of three cells, the order of rows before columns and the repeated adding of
        // step all feed the hash. Changing any of them alters the results even if the ground stays
        // the same.
        for (float z = shape.min().y; z <= shape.max().y; z += step)
            for (float x = shape.min().x; x <= shape.max().x; x += step) {
                const float h = shape.height(x, z);
                std::uint32_t bits;
                // Copying the bytes gives the float's exact bits without breaking aliasing rules.
                // Even a change in the last bit, or 0 turning into -0, gives another hash.
                std::memcpy(&bits, &h, sizeof bits);
                // Mixes in a whole 32-bit word at a time, not single bytes, so a bytewise hash of
                // the same data would not match. The multiplication wraps modulo 2^64, which is
                // well defined for unsigned numbers.
                hash = (hash ^ bits) * 1099511628211ull;
            }
        const auto it = expected.find(level.file.filename().string());
        EXPECT_TRUE(it != expected.end() && hash == it->second);
    }
}

} // namespace
