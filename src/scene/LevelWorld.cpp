/*
 * Turns one parsed level file into objects under the level's object. The theme comes first,
 * because the terrain and the scenery hang below its object; the ground comes next, because the
 * runways must ignore its collider and the context passed to the hazard and pickup builders
 * carries its height function. The theme's SetRefs closes the build. A level without runways,
 * tankers or terrain gets no ground at all, and the steps that need one are skipped.
 */
#include "scene/LevelWorld.h"

#include <functional>
#include <memory>

#include "core/Level.h"
#include "core/LevelLimit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "scene/RunwayPrefab.h"
#include "scene/SceneryPrefab.h"
#include "scene/TankerPrefab.h"
#include "scene/TerrainPrefab.h"
#include "scene/TerrainShape.h"
#include "world/Finish.h"
#include "world/Theme.h"

namespace glidepath {

namespace {

// The box is centred on its object, so the object goes to the middle of the two corners and the
// collider takes their difference. Corners (-100, 0, -50) and (100, 80, 950) give a centre of (0,
// 40, 450) and a size of (200, 80, 1000).
engine::GameObject& buildLimits(engine::Scene& i_Scene, engine::GameObject& i_Level,
                                const LimitsFile& i_Limits) {
    engine::GameObject& object = i_Scene.createObject("Level Limit", &i_Level);
    object.setLayer(engine::Physics::kIgnoreRaycastLayer);
    object.transform().setLocalPosition((i_Limits.min + i_Limits.max) * 0.5f);
    // As a trigger the volume reports what overlaps it without blocking the plane.
    object.addComponent<engine::BoxCollider>(i_Limits.max - i_Limits.min).setIsTrigger(true);
    object.addComponent<LevelLimit>();
    return object;
}

Theme& buildTheme(engine::Scene& i_Scene, engine::GameObject& i_Level,
                  const std::vector<ThemeFile>& i_Themes) {
    engine::GameObject& object = i_Scene.createObject("Theme", &i_Level);
    Theme& theme = object.addComponent<Theme>();
    // The count has to match the number of entries pushed below; an entry's index is its place in
    // the file's list.
    theme.MaxThemeNo = static_cast<int>(i_Themes.size());
    for (const ThemeFile& look : i_Themes)
        theme.m_CustomThemes.push_back({look.fog, look.sky});
    return theme;
}

// Every collider below i_Object keeps out of the ground's way: the finish and the start runway
// rest on it.
void ignoreGround(engine::Collider& i_Ground, engine::GameObject& i_Object) {
    for (engine::Collider* collider : i_Object.getComponentsInChildren<engine::Collider>(true))
        engine::Physics::ignoreCollision(i_Ground, *collider);
}

// Builds the entries in file order. Build is a template parameter because each kind's builder
// takes its own data type; whatever a builder returns is dropped.
template <class Data, class Build>
void buildAll(engine::Scene& i_Scene, engine::GameObject& i_Level, const std::vector<Data>& i_List,
              const LevelBuildContext& i_Context, Build i_Build) {
    for (const Data& data : i_List)
        i_Build(i_Scene, i_Level, data, i_Context);
}

} // namespace

void buildLevelWorld(engine::Scene& i_Scene, engine::GameObject& i_Level, const LevelFile& i_File,
                     LevelBuildContext i_Context, const SceneryKit& i_Kit) {
    // An empty list is replaced by the default look here, once, so the Theme, the terrain and the
    // scenery all work from the same list with at least one entry.
    std::vector<ThemeFile> themes =
        i_File.themes.empty() ? std::vector<ThemeFile>{defaultTheme()} : i_File.themes;
    Theme& theme = buildTheme(i_Scene, i_Level, themes);
    if (Level* level = i_Level.getComponent<Level>()) level->m_Theme = theme;

    // One tanker alone is enough to bring in the ground. Otherwise `ground` stays null and the
    // context keeps the height function the caller gave it.
    bool hasWorld = i_File.startRunway || i_File.finishRunway || !i_File.tankers.empty() || i_File.terrain;
    engine::Collider* ground = nullptr;
    if (hasWorld) {
        // Shared because the lambda below keeps the shape alive for as long as a copy of the
        // context holds it, which may be after this function has returned.
        auto shape = std::make_shared<const TerrainShape>(i_File);
        engine::GameObject& terrain = buildTerrain(i_Scene, theme.gameObject(), *shape, themes);
        // Relies on buildTerrain giving the terrain a child named "Ground"; the result is used
        // without a null test.
        ground = terrain.findChild("Ground")->getComponent<engine::Collider>();
        buildScenery(i_Scene, theme.gameObject(), i_Kit, i_File.scenery, *shape, themes);
        // i_Context is this function's own copy, so the caller's context is not changed.
        i_Context.groundHeight = [shape](float i_X, float i_Z) { return shape->height(i_X, i_Z); };
    }
    if (i_File.startRunway) {
        engine::GameObject& runway = buildStartRunway(i_Scene, i_Level, *i_File.startRunway);
        if (ground) ignoreGround(*ground, runway);
    }
    if (i_File.finishRunway) {
        Finish& finish = buildFinishRunway(i_Scene, i_Level, *i_File.finishRunway);
        if (ground) ignoreGround(*ground, finish.gameObject());
    }
    for (const TankerFile& tanker : i_File.tankers)
        buildTanker(i_Scene, &i_Level, tanker.position);
    if (i_File.limits) buildLimits(i_Scene, i_Level, *i_File.limits);

    // From here on the builders receive the context, so the height function must already be set.
    buildAll(i_Scene, i_Level, i_File.meteors, i_Context, buildMeteor);
    buildAll(i_Scene, i_Level, i_File.bigPlanes, i_Context, buildBigPlane);
    buildAll(i_Scene, i_Level, i_File.rockets, i_Context, buildRocket);
    buildAll(i_Scene, i_Level, i_File.rockFalls, i_Context, buildRockFall);
    buildAll(i_Scene, i_Level, i_File.radarTowers, i_Context, buildRadarTower);
    buildAll(i_Scene, i_Level, i_File.windmills, i_Context, buildWindmill);
    if (i_File.windStreak) buildWind(i_Scene, i_Level, *i_File.windStreak, i_Context);
    buildAll(i_Scene, i_Level, i_File.pickups, i_Context, buildPickup);
    buildAll(i_Scene, i_Level, i_File.checkpoints, i_Context, buildCheckPoint);
    buildAll(i_Scene, i_Level, i_File.boostZones, i_Context, buildZone);
    buildAll(i_Scene, i_Level, i_File.portals, i_Context, buildPortal);
    // Kept last, when the theme's list is filled and the level's objects exist.
    theme.SetRefs();
}

} // namespace glidepath
