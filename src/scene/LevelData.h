#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "scene/hazards/BigPlanePrefab.h"
#include "scene/hazards/MeteorPrefab.h"
#include "scene/hazards/RadarTowerPrefab.h"
#include "scene/hazards/RockFallPrefab.h"
#include "scene/hazards/RocketPrefab.h"
#include "scene/hazards/WindPrefab.h"
#include "scene/hazards/WindmillPrefab.h"
#include "scene/pickups/CheckPointPrefab.h"
#include "scene/pickups/PickupSpherePrefab.h"
#include "scene/pickups/ZonePrefab.h"
#include "scene/themes/PortalPrefab.h"

// One authored level, as read from assets/levels/NN_name.json.
//
// Every kind of level object has a prefab pair of its own that holds three things:
//   struct XData;                                              the authored values of one object
//   XData parseX(const engine::JsonReader& i_Object);          checks and reads one JSON object
//   X& buildX(engine::Scene&, engine::GameObject& i_Level,     builds it under the level object
//             const XData&, const LevelBuildContext&);         (a row of pickups returns nothing)
// The parser rejects unknown keys (rejectUnknownKeys) and reads with the readers of
// scene/LevelJson.h, so every problem names the file and the JSON path ("/meteors/2/speed").
// Positions are world positions (the level object sits at the origin); Euler angles are
// [pitch, yaw, roll] in degrees; a heading of yaw 0 points along +z, the way the level is flown.
//
// The level file's sections, each an array of objects unless stated:
//   "meteors"       MeteorData       scene/hazards/MeteorPrefab.h        parseMeteor / buildMeteor
//   "bigPlanes"     BigPlaneData     scene/hazards/BigPlanePrefab.h      parseBigPlane / buildBigPlane
//   "rockets"       RocketData       scene/hazards/RocketPrefab.h        parseRocket / buildRocket
//   "rockFalls"     RockFallData     scene/hazards/RockFallPrefab.h      parseRockFall / buildRockFall
//   "radarTowers"   RadarTowerData   scene/hazards/RadarTowerPrefab.h    parseRadarTower / buildRadarTower
//   "windmills"     WindmillData     scene/hazards/WindmillPrefab.h      parseWindmill / buildWindmill
//   "windStreak"    WindData         scene/hazards/WindPrefab.h          parseWind / buildWind (one object)
//   "pickups"       PickupData       scene/pickups/PickupSpherePrefab.h  parsePickup / buildPickup
//   "checkpoints"   CheckPointData   scene/pickups/CheckPointPrefab.h    parseCheckPoint / buildCheckPoint
//   "boostZones"    ZoneData         scene/pickups/ZonePrefab.h          parseZone / buildZone
//   "portals"       PortalData       scene/themes/PortalPrefab.h         parsePortal / buildPortal
// and the level's own sections, read and built by the world assembly (scene/LevelFiles.cpp,
// scene/LevelWorld.cpp): "name", "maxFuel", "startRunway", "finishRunway", "tankers",
// "terrain", "themes", "scenery", "limits", "flightPath".
// The start runway carries the StartPlatform volume, the finish runway the Finish; the level's
// Theme (with one CustomThemes entry per "themes" entry) sits on the level's "Theme" object, and
// every ThemeSwitcher and ThemeProp the assembly makes (terrain, water, scenery) lies below it.

namespace glidepath {

// The runway the plane takes off from: it starts just behind the plane's start point, the world
// origin, and runs along +z. Surface at height 0.
struct StartRunwayFile {
    float length = 0.0f;
    float width = 0.0f;
};

// The finish: a runway whose surface centre is `position`, running along +z, with the "Runway"
// volume above it and the approach zone before it.
struct FinishRunwayFile {
    engine::Vec3 position{0.0f};
    float length = 0.0f;
    float width = 0.0f;
};

// A tanker waiting at `position`, heading along +z.
struct TankerFile {
    engine::Vec3 position{0.0f};
};

// One look of the level. Theme 0 is the look the level starts with; each portal passed moves to
// the next. `sky` is the camera's background, `fog` the fog colour; the rest colour the
// surfaces: the valley floor, the hill sides, the peaks, the water and the scenery's foliage.
struct ThemeFile {
    std::string name;
    engine::Vec4 sky{1.0f};
    engine::Vec4 fog{1.0f};
    engine::Vec4 ground{1.0f};
    engine::Vec4 hills{1.0f};
    engine::Vec4 peaks{1.0f};
    engine::Vec4 water{1.0f};
    engine::Vec4 foliage{1.0f};
};

// The height field under the level. Along the flight path runs a clear valley of half width
// `corridorWidth` whose floor lies at `floorHeight` with `bumpHeight` of relief; beyond it hills
// rise to `hillHeight` (shifted by `hillOffset`: a negative one sinks their feet, so that with
// water they become islands). It covers the level limits and `margin` more on every side; the
// runways sit on flattened ground. With `waterLevel` a sea fills everything below that height.
struct TerrainFile {
    float cellSize = 25.0f;
    float hillHeight = 60.0f;
    float hillOffset = 0.0f;
    float bumpHeight = 2.0f;
    float floorHeight = 0.0f;
    float corridorWidth = 80.0f;
    float margin = 300.0f;
    int seed = 1;
    std::optional<float> waterLevel;
};

// Decoration the plane can crash into: one object of `kind` ("tree", "pine", "rock", "cactus",
// "house", "tower", "lighthouse", "balloon", "palm", "crystal", "deadtree") at `position` (y is its height
// above the ground), or with `count` that many scattered at random (from `seed`) over the box [`min`, `max`]
// in x and z, each on the ground and clear of the runways and of the flight path's valley. With `theme` it
// shows only in that theme (a ThemeProp); without, in every theme.
struct SceneryFile {
    std::string kind;
    engine::Vec3 position{0.0f};
    float scale = 1.0f;
    float yaw = 0.0f;
    int count = 0;
    int seed = 1;
    engine::Vec2 min{0.0f};
    engine::Vec2 max{0.0f};
    std::optional<int> theme;
};

// The flyable box (a LevelLimit volume): outside it the plane burns fuel four times as fast.
struct LimitsFile {
    engine::Vec3 min{0.0f};
    engine::Vec3 max{0.0f};
};

// The level as a file. The world sections are optional: a level without them is only its fuel.
struct LevelFile {
    std::filesystem::path file;
    std::string name;
    float maxFuel = 0.0f;
    std::optional<StartRunwayFile> startRunway;
    std::optional<FinishRunwayFile> finishRunway;
    std::vector<TankerFile> tankers;
    std::optional<TerrainFile> terrain;
    std::vector<ThemeFile> themes;
    std::vector<SceneryFile> scenery;
    std::optional<LimitsFile> limits;
    // The way the level is meant to be flown, from above the start runway to the finish
    // runway's threshold: the autopilot follows it and the terrain keeps its valley clear.
    std::vector<engine::Vec3> flightPath;

    std::vector<MeteorData> meteors;
    std::vector<BigPlaneData> bigPlanes;
    std::vector<RocketData> rockets;
    std::vector<RockFallData> rockFalls;
    std::vector<RadarTowerData> radarTowers;
    std::vector<WindmillData> windmills;
    std::optional<WindData> windStreak;
    std::vector<PickupData> pickups;
    std::vector<CheckPointData> checkpoints;
    std::vector<ZoneData> boostZones;
    std::vector<PortalData> portals;
};

} // namespace glidepath
