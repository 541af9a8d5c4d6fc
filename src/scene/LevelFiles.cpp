/*
 * Turns level JSON into LevelFile records and refuses content that breaks the rules, so that code
 * building a level gets checked values. Loading goes from the folder listing to one document per
 * file, then through a reader for each section, and ends with checks that compare sections with
 * one another. Problems are raised through the JSON reader or as JsonError, and an exception ends
 * the whole load, leaving no partial list. A single kept result links validateLevels to
 * takeLevels: the first fills it and the second empties it, so levels checked earlier need not be
 * read again.
 */
#include "scene/LevelFiles.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "engine/json/Json.h"
#include "scene/LevelJson.h"
#include "scene/TerrainShape.h"

namespace glidepath {

namespace {

using namespace levelJson;

// The plane turns at most 30 degrees off its heading and climbs or dives at most 30 degrees; a
// flight path leg steeper than these leaves room for the approach and for the wind.
constexpr float k_MaxLegTurn = 25.0f;
constexpr float k_MaxLegClimb = 15.0f;

// A scattered group places its props one by one, and the terrain is sampled cell by cell: both
// are bounded so that a slip of the pen cannot stall the level's build (the shipped levels use
// at most a few hundred props and some 7,000 samples).
constexpr int k_MaxSceneryCount = 2000;
constexpr double k_MaxTerrainSamples = 250000.0;

// The error text in readScenery spells out the same names by hand, so a new kind has to be added
// in both places.
const std::set<std::string> k_SceneryKinds = {"tree",       "pine",    "rock", "cactus",  "house",   "tower",
                                              "lighthouse", "balloon", "palm", "crystal", "deadtree"};

// The values fill the struct by position, so the order here must match the order of the fields in
// StartRunwayFile; the same holds for the other readers that return a braced list.
StartRunwayFile readStartRunway(const engine::JsonReader& i_Object) {
    i_Object.rejectUnknownKeys({"length", "width"});
    return {requirePositive(i_Object, "length"), requirePositive(i_Object, "width")};
}

FinishRunwayFile readFinishRunway(const engine::JsonReader& i_Object) {
    i_Object.rejectUnknownKeys({"position", "length", "width"});
    return {requireVec3(i_Object, "position"), requirePositive(i_Object, "length"),
            requirePositive(i_Object, "width")};
}

TankerFile readTanker(const engine::JsonReader& i_Object) {
    i_Object.rejectUnknownKeys({"position"});
    return {requireVec3(i_Object, "position")};
}

// Each field starts with the default from TerrainFile and is passed as its own fallback, so an
// empty object yields the struct's defaults and a default is changed only there.
TerrainFile readTerrain(const engine::JsonReader& i_Object) {
    i_Object.rejectUnknownKeys({"cellSize", "hillHeight", "hillOffset", "bumpHeight", "floorHeight",
                                "corridorWidth", "margin", "seed", "waterLevel"});
    TerrainFile terrain;
    // The lower bound keeps the cell size away from zero, which checkTerrainSize divides by, and
    // limits how finely an extent can be cut.
    terrain.cellSize = inRangeOr(i_Object, "cellSize", 5.0f, 200.0f, terrain.cellSize);
    terrain.hillHeight = nonNegativeOr(i_Object, "hillHeight", terrain.hillHeight);
    terrain.hillOffset = i_Object.get<float>("hillOffset", terrain.hillOffset);
    terrain.bumpHeight = nonNegativeOr(i_Object, "bumpHeight", terrain.bumpHeight);
    terrain.floorHeight = i_Object.get<float>("floorHeight", terrain.floorHeight);
    terrain.corridorWidth = positiveOr(i_Object, "corridorWidth", terrain.corridorWidth);
    terrain.margin = nonNegativeOr(i_Object, "margin", terrain.margin);
    terrain.seed = i_Object.get<int>("seed", terrain.seed);
    // There is no default height: leaving the key out keeps the optional empty, which means no
    // sea, while a level of 0 is a real sea at height 0.
    if (i_Object.has("waterLevel")) terrain.waterLevel = i_Object.require<float>("waterLevel");
    return terrain;
}

// Name, sky, fog and ground are mandatory; the other colours fall back on ones already read. The
// order matters: hills must be settled before peaks. With only ground given, hills, peaks and
// foliage all take the ground colour; with ground and hills given, peaks follow the hills and
// foliage still follows the ground.
ThemeFile readTheme(const engine::JsonReader& i_Object) {
    i_Object.rejectUnknownKeys({"name", "sky", "fog", "ground", "hills", "peaks", "water", "foliage"});
    ThemeFile theme;
    theme.name = i_Object.require<std::string>("name");
    theme.sky = requireColour(i_Object, "sky");
    theme.fog = requireColour(i_Object, "fog");
    theme.ground = requireColour(i_Object, "ground");
    theme.hills = colourOr(i_Object, "hills", theme.ground);
    theme.peaks = colourOr(i_Object, "peaks", theme.hills);
    theme.water = colourOr(i_Object, "water", {0.24f, 0.45f, 0.7f, 1.0f});
    theme.foliage = colourOr(i_Object, "foliage", theme.ground);
    return theme;
}

// Reads either a single prop or a scattered group, and the presence of "count" decides which. Keys
// belonging to the other form are refused instead of ignored, so a forgotten "count" shows up as
// an error. Scale, yaw and theme apply to both forms.
SceneryFile readScenery(const engine::JsonReader& i_Object, int i_ThemeCount) {
    i_Object.rejectUnknownKeys({"kind", "position", "scale", "yaw", "count", "seed", "min", "max", "theme"});
    SceneryFile scenery;
    scenery.kind = i_Object.require<std::string>("kind");
    if (!k_SceneryKinds.contains(scenery.kind))
        i_Object.at("kind").fail("unknown kind \"" + scenery.kind +
                                 "\" (tree, pine, rock, cactus, house, tower, lighthouse, balloon, palm, "
                                 "crystal, deadtree)");
    scenery.scale = positiveOr(i_Object, "scale", scenery.scale);
    scenery.yaw = i_Object.get<float>("yaw", scenery.yaw);
    if (i_Object.has("count")) {
        scenery.count = i_Object.require<int>("count");
        if (scenery.count < 1 || scenery.count > k_MaxSceneryCount)
            i_Object.at("count").fail("must be within [1, " + std::to_string(k_MaxSceneryCount) + "], got " +
                                      std::to_string(scenery.count));
        if (i_Object.has("position"))
            i_Object.at("position").fail("a scattered group has min and max instead");
        scenery.seed = i_Object.get<int>("seed", scenery.seed);
        scenery.min = requireVec2(i_Object, "min");
        scenery.max = requireVec2(i_Object, "max");
        // Written as a negated "less than" so that equal bounds fail as well as swapped ones: a
        // box from x 10 to x 10 has no width to scatter over. The y of these two vectors holds
        // world z.
        if (!(scenery.min.x < scenery.max.x && scenery.min.y < scenery.max.y))
            i_Object.at("max").fail("must be greater than min in x and z");
    } else {
        for (const char* key : {"seed", "min", "max"})
            if (i_Object.has(key)) i_Object.at(key).fail("only a scattered group (with count) has this");
        scenery.position = requireVec3(i_Object, "position");
    }
    if (i_Object.has("theme")) {
        // Themes are numbered from 0, so a level with 3 themes accepts 0 to 2. A level without a
        // themes section is passed a count of 1 and accepts only 0.
        int theme = i_Object.require<int>("theme");
        if (theme < 0 || theme >= i_ThemeCount)
            i_Object.at("theme").fail("names no theme of this level (it has " + std::to_string(i_ThemeCount) +
                                      ")");
        scenery.theme = theme;
    }
    return scenery;
}

LimitsFile readLimits(const engine::JsonReader& i_Object) {
    i_Object.rejectUnknownKeys({"min", "max"});
    LimitsFile limits{requireVec3(i_Object, "min"), requireVec3(i_Object, "max")};
    // All three axes need a positive extent; a flat box, with min and max equal on one axis, is
    // refused.
    if (!(limits.min.x < limits.max.x && limits.min.y < limits.max.y && limits.min.z < limits.max.z))
        i_Object.at("max").fail("must be greater than min in x, y and z");
    return limits;
}

// Reads the points in flying order and measures each leg from the point before it, so the first
// point has no leg to check. A path that is present needs two points or more, and every later
// point must have a greater z than the previous one.
std::vector<engine::Vec3> readFlightPath(const engine::JsonReader& i_Root) {
    engine::JsonReader path = i_Root.at("flightPath");
    std::vector<engine::JsonReader> items = path.items();
    if (items.size() < 2) path.fail("needs at least 2 points, from the start to the finish");
    std::vector<engine::Vec3> points;
    for (const engine::JsonReader& item : items) {
        std::vector<float> xyz = item.as<std::vector<float>>();
        // The indexing below relies on fail not returning when the array has another length.
        if (xyz.size() != 3) item.fail("must be an array of 3 numbers [x, y, z]");
        engine::Vec3 point{xyz[0], xyz[1], xyz[2]};
        if (!points.empty()) {
            engine::Vec3 leg = point - points.back();
            if (!(leg.z > 0.0f)) item.fail("each point must lie further along +z than the one before");
            // The turn is measured from +z, not from the previous leg. A leg of 30 across and 100
            // along turns about 16.7 degrees and passes; 50 across and 100 along gives about 26.6
            // and fails. Since z is known to grow here, the angle stays below 90.
            float turn = glm::degrees(std::atan2(std::abs(leg.x), leg.z));
            // The climb is taken against the horizontal length of the leg, sideways part included,
            // and its sign is dropped so that dives obey the same bound. Rising 25 over 100 is
            // about 14 degrees and passes; rising 30 over 100 is about 16.7 and fails.
            float climb = glm::degrees(std::atan2(std::abs(leg.y), std::hypot(leg.x, leg.z)));
            if (turn > k_MaxLegTurn)
                item.fail("turns " + std::to_string(int(turn)) + " degrees off +z; the plane flies at most " +
                          std::to_string(int(k_MaxLegTurn)));
            if (climb > k_MaxLegClimb)
                item.fail("climbs or dives " + std::to_string(int(climb)) + " degrees; at most " +
                          std::to_string(int(k_MaxLegClimb)));
        }
        points.push_back(point);
    }
    return points;
}

// The faces of the box count as inside, so a point exactly on a limit passes.
bool inside(const LimitsFile& i_Limits, const engine::Vec3& i_Point) {
    return glm::all(glm::greaterThanEqual(i_Point, i_Limits.min)) &&
           glm::all(glm::lessThanEqual(i_Point, i_Limits.max));
}

// What only makes sense across sections: the plane's start, the finish, the tankers and the
// flight path must lie inside the flyable box.
void checkWithinLimits(const engine::JsonReader& i_Root, const LevelFile& i_Level) {
    // Without limits there is no box to compare with, so every position is accepted.
    if (!i_Level.limits) return;
    const LimitsFile& limits = *i_Level.limits;
    // The start is tested one unit above the runway surface, and the finish below is raised by the
    // same amount, so a box whose floor lies at 0.5 still holds a runway at height 0.
    if (!inside(limits, engine::Vec3(0.0f, 1.0f, 0.0f)))
        i_Root.at("limits").fail("must hold the plane's start point (the origin)");
    if (i_Level.finishRunway &&
        !inside(limits, i_Level.finishRunway->position + engine::Vec3(0.0f, 1.0f, 0.0f)))
        i_Root.at("finishRunway").at("position").fail("lies outside the limits");
    // readList adds one record per array item in order, so the index of a tanker is also its index
    // in the JSON, and the error can point at the right item.
    for (std::size_t i = 0; i < i_Level.tankers.size(); ++i)
        if (!inside(limits, i_Level.tankers[i].position))
            i_Root.items("tankers")[i].at("position").fail("lies outside the limits");
    for (std::size_t i = 0; i < i_Level.flightPath.size(); ++i)
        if (!inside(limits, i_Level.flightPath[i]))
            i_Root.items("flightPath")[i].fail("lies outside the limits");
}

// The terrain covers the limits (or the track) and its margin in cells of cellSize.
void checkTerrainSize(const engine::JsonReader& i_Root, const LevelFile& i_Level) {
    // The shape is worked out from the whole level, so the sections it draws on must be read
    // before this check.
    TerrainShape shape(i_Level);
    const double cell = shape.file().cellSize;
    // A row of cells has one more sample than cells. An extent of 1000 by 4000 with cells of 25
    // gives 41 by 161, or 6601 samples. The sums are done in double so that a huge extent cannot
    // overflow an integer before it is compared.
    const double columns = std::ceil((double(shape.max().x) - double(shape.min().x)) / cell) + 1.0;
    const double rows = std::ceil((double(shape.max().y) - double(shape.min().y)) / cell) + 1.0;
    if (columns * rows <= k_MaxTerrainSamples) return; // false for an infinite extent too
    // The error is attached to a section the author really wrote, terrain before limits; with
    // neither present it goes to the document as a whole.
    const char* blamed = i_Root.has("terrain") ? "terrain" : i_Root.has("limits") ? "limits" : nullptr;
    auto count = [](double i_Value) {
        // Converting a double that does not fit the integer type is undefined, so very large and
        // infinite values are turned into words before the cast.
        return i_Value < 1e15 ? std::to_string(static_cast<long long>(i_Value)) : std::string("too many");
    };
    std::string message = "the terrain would need " + count(columns) + " x " + count(rows) +
                          " samples, more than " + std::to_string(int(k_MaxTerrainSamples)) +
                          " (use a larger cellSize, a smaller margin or tighter limits)";
    if (blamed) i_Root.at(blamed).fail(message);
    i_Root.fail(message);
}

// A missing key leaves the list empty and is no error. The parser is a template parameter so that
// plain functions and the scenery lambda, which carries the theme count, can both be passed.
template <class T, class Parse>
void readList(const engine::JsonReader& i_Root, const char* i_Key, std::vector<T>& o_List, Parse i_Parse) {
    if (!i_Root.has(i_Key)) return;
    for (const engine::JsonReader& item : i_Root.items(i_Key))
        o_List.push_back(i_Parse(item));
}

} // namespace

// Lists only the folder itself, not its subfolders, and takes the extension exactly as ".json", so
// "A.JSON" is passed over.
std::vector<std::filesystem::path> listLevelFiles(const std::filesystem::path& i_LevelsDir) {
    std::error_code ec;
    // With the error code overload, a failed query gives false instead of a filesystem exception,
    // so it is reported as a JsonError like a missing folder.
    if (!std::filesystem::is_directory(i_LevelsDir, ec))
        throw engine::JsonError(i_LevelsDir.string(), "", "the level folder does not exist");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(i_LevelsDir))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no defined order, so sorting fixes it. Names compare as text:
    // "10_a.json" would come before "2_b.json", which is why the number prefix needs its leading
    // zero.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    return files;
}

namespace {

// Shared by the disk and the text entry points. Sections may stand in any order in the JSON, but
// the reading order here matters in two places: themes come before scenery, and the checks across
// sections come last.
LevelFile readLevel(const engine::JsonDocument& i_Document, const std::filesystem::path& i_File) {
    engine::JsonReader root(i_Document);
    root.rejectUnknownKeys(
        {"name",        "maxFuel",   "startRunway", "finishRunway", "tankers",     "terrain",    "themes",
         "scenery",     "limits",    "flightPath",  "meteors",      "bigPlanes",   "rockets",    "rockFalls",
         "radarTowers", "windmills", "windStreak",  "pickups",      "checkpoints", "boostZones", "portals"});
    LevelFile level;
    level.file = i_File;
    level.name = root.require<std::string>("name");
    level.maxFuel = requirePositive(root, "maxFuel");
    if (root.has("startRunway")) level.startRunway = readStartRunway(root.child("startRunway"));
    if (root.has("finishRunway")) level.finishRunway = readFinishRunway(root.child("finishRunway"));
    readList(root, "tankers", level.tankers, readTanker);
    if (root.has("terrain")) level.terrain = readTerrain(root.child("terrain"));
    readList(root, "themes", level.themes, readTheme);
    if (root.has("themes") && level.themes.empty()) root.at("themes").fail("needs at least one theme");
    // Raised to at least 1 because a level without themes still has its starting look, which
    // scenery may name as theme 0.
    int themeCount = static_cast<int>(std::max<std::size_t>(level.themes.size(), 1));
    readList(root, "scenery", level.scenery,
             [themeCount](const engine::JsonReader& i_Item) { return readScenery(i_Item, themeCount); });
    if (root.has("limits")) level.limits = readLimits(root.child("limits"));
    if (root.has("flightPath")) level.flightPath = readFlightPath(root);
    readList(root, "meteors", level.meteors, parseMeteor);
    readList(root, "bigPlanes", level.bigPlanes, parseBigPlane);
    readList(root, "rockets", level.rockets, parseRocket);
    readList(root, "rockFalls", level.rockFalls, parseRockFall);
    readList(root, "radarTowers", level.radarTowers, parseRadarTower);
    readList(root, "windmills", level.windmills, parseWindmill);
    if (root.has("windStreak")) level.windStreak = parseWind(root.child("windStreak"));
    readList(root, "pickups", level.pickups, parsePickup);
    readList(root, "checkpoints", level.checkpoints, parseCheckPoint);
    readList(root, "boostZones", level.boostZones, parseZone);
    readList(root, "portals", level.portals, parsePortal);
    checkWithinLimits(root, level);
    checkTerrainSize(root, level);
    return level;
}

} // namespace

LevelFile loadLevelFile(const std::filesystem::path& i_File) {
    return readLevel(engine::loadJsonFile(i_File), i_File);
}

// The path is not opened: it names the source in errors and is stored in the result.
LevelFile parseLevelFile(const std::string& i_Text, const std::filesystem::path& i_File) {
    return readLevel(engine::parseJson(i_Text, i_File.string()), i_File);
}

// The result keeps the sorted file order. A folder without level files is an error, so a returned
// list has at least one level.
std::vector<LevelFile> loadLevels(const std::filesystem::path& i_LevelsDir) {
    std::vector<LevelFile> levels;
    for (const std::filesystem::path& file : listLevelFiles(i_LevelsDir))
        levels.push_back(loadLevelFile(file));
    if (levels.empty())
        throw engine::JsonError(i_LevelsDir.string(), "", "the level folder holds no level file");
    return levels;
}

namespace {

// The folder is kept beside its levels so that takeLevels can tell whether the result belongs to
// the folder it is asked for.
struct ValidatedLevels {
    std::filesystem::path dir;
    std::vector<LevelFile> levels;
};

// Holds the one kept result, created on first use and shared by the two functions below. Nothing
// here locks it, so their calls must not overlap.
std::optional<ValidatedLevels>& validated() {
    static std::optional<ValidatedLevels> kept;
    return kept;
}

} // namespace

void validateLevels(const std::filesystem::path& i_LevelsDir) {
    // Cleared before loading, so that when loading throws, no result of an earlier call stays
    // behind to be taken.
    validated().reset();
    std::vector<LevelFile> levels = loadLevels(i_LevelsDir);
    validated() = ValidatedLevels{i_LevelsDir, std::move(levels)};
}

// Hands over the kept levels once; a second call reads the folder again. Changes made to the files
// after validateLevels are not seen by the call that takes its result.
std::vector<LevelFile> takeLevels(const std::filesystem::path& i_LevelsDir) {
    std::optional<ValidatedLevels> kept = std::move(validated());
    // Moving from an optional leaves it engaged with a moved-from value, so it must be reset or
    // the next call would find an emptied result. This also drops levels kept for another folder.
    validated().reset();
    // Paths compare by their spelling, not by the folder they reach: "levels" and "./levels"
    // differ, and the levels are then simply loaded afresh.
    if (kept && kept->dir == i_LevelsDir) return std::move(kept->levels);
    return loadLevels(i_LevelsDir);
}

} // namespace glidepath
