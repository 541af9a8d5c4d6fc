/*
 * Feeds small JSON records to the hazard parsers and checks both outcomes: a good record yields
 * its given values plus defaults for the absent fields, and a bad one throws a JsonError that
 * carries the file, the path and the fault. Both tests parse text under the same file name, wrap
 * the document in a JsonReader and pass that to a parse function. Good records go through the
 * parse helper; bad ones sit in a table whose parsers are wrapped by reader to share one type.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "scene/hazards/BigPlanePrefab.h"
#include "scene/hazards/MeteorPrefab.h"
#include "scene/hazards/RadarTowerPrefab.h"
#include "scene/hazards/RockFallPrefab.h"
#include "scene/hazards/RocketPrefab.h"
#include "scene/hazards/WindPrefab.h"
#include "scene/hazards/WindmillPrefab.h"

namespace glidepath {
namespace {

using engine::Vec3;

// Parses one record from text, as the level loader hands it over.
template <class Parse> auto parse(const std::string& i_Text, Parse i_Parse) {
    // The document is a named local, so it outlives the reader for the whole call to i_Parse. The
    // auto return type then hands the result back by value.
    engine::JsonDocument document = engine::parseJson(i_Text, "07_test.json");
    return i_Parse(engine::JsonReader(document));
}

TEST(ObstaclesDataTest, RecordsReadTheirValuesAndFillTheDefaults) {
    MeteorData meteor = parse(R"({"position": [1, 2, 3], "speed": 0.6, "maxDistance": 250})", parseMeteor);
    EXPECT_EQ(meteor.position, Vec3(1, 2, 3));
    // Neither rotation nor size is in the record, so the zero rotation here and the size of 6
    // below are the parser's defaults.
    EXPECT_EQ(meteor.rotation, Vec3(0.0f));
    EXPECT_FLOAT_EQ(meteor.speed, 0.6f);
    EXPECT_FLOAT_EQ(meteor.maxDistance, 250.0f);
    EXPECT_FLOAT_EQ(meteor.size, 6.0f);

    BigPlaneData plane =
        parse(R"({"position": [0, 50, 900], "rotation": [0, 180, 0], "speed": 0.8})", parseBigPlane);
    EXPECT_EQ(plane.rotation, Vec3(0, 180, 0));
    EXPECT_FLOAT_EQ(plane.maxDistance, 100.0f);
    EXPECT_FLOAT_EQ(plane.scale, 1.0f);

    RocketData rocket = parse(
        R"({"position": [0, 0, 400], "rotation": [-60, 0, 0], "speed": 1.5, "maxFireDistance": 180, "scale": 2})",
        parseRocket);
    EXPECT_FLOAT_EQ(rocket.maxFireDistance, 180.0f);
    EXPECT_FLOAT_EQ(rocket.scale, 2.0f);

    RockFallData rocks =
        parse(R"({"position": [40, 0, 600], "yaw": 180, "detectDistance": 220, "rocks": 5})", parseRockFall);
    EXPECT_FLOAT_EQ(rocks.yaw, 180.0f);
    EXPECT_EQ(rocks.rocks, 5);
    EXPECT_FLOAT_EQ(rocks.height, 45.0f);
    EXPECT_FLOAT_EQ(rocks.fallTime, 2.0f);

    RadarTowerData radar = parse(R"({"position": [-50, 0, 300]})", parseRadarTower);
    EXPECT_FLOAT_EQ(radar.turnTime, 2.0f);
    EXPECT_FLOAT_EQ(radar.height, 30.0f);

    WindmillData mill =
        parse(R"({"position": [45, 0, 700], "power": 1500, "zoneSize": [70, 40, 120]})", parseWindmill);
    EXPECT_FLOAT_EQ(mill.power, 1500.0f);
    EXPECT_EQ(mill.zoneSize, Vec3(70, 40, 120));
    EXPECT_FLOAT_EQ(mill.height, 40.0f);

    // An empty object is a valid wind record, since none of its fields is required.
    WindData wind = parse("{}", parseWind);
    EXPECT_FLOAT_EQ(wind.followSpeed, 6.0f);
    EXPECT_EQ(wind.offset, Vec3(0, 1, 25));
}

struct BadCase {
    const char* text;
    std::function<void(const engine::JsonReader&)> parse;
    const char* path;
    const char* says;
};

// Wraps a parser in a lambda that drops its result, so parsers with different return types fit one
// std::function type. The parser is captured by copy and stays valid after this function returns.
template <class Parse> std::function<void(const engine::JsonReader&)> reader(Parse i_Parse) {
    return [i_Parse](const engine::JsonReader& i_Object) { i_Parse(i_Object); };
}

TEST(ObstaclesDataTest, BadRecordsNameTheFileTheFieldAndWhatIsWrong) {
    // Some cases sit just past a limit: 9 rocks is one over the range [1, 8]. A fault inside an
    // array is reported at the array itself, so the -1 in zoneSize gives /zoneSize with no index.
    // A record that is not an object has no field to blame, and its path is a bare slash.
    const std::vector<BadCase> cases = {
        {R"({"position": [0, 0, 0], "maxDistance": 100})", reader(parseMeteor), "/speed", "missing"},
        {R"({"position": [0, 0, 0], "speed": -1, "maxDistance": 100})", reader(parseMeteor), "/speed",
         "greater than 0"},
        {R"({"position": [0, 0, 0], "speed": 30, "maxDistance": 100})", reader(parseMeteor), "/speed",
         "per step"},
        {R"({"position": [0, 0, 0], "speed": 1, "maxDistance": 100, "sped": 1})", reader(parseMeteor),
         "/sped", "unknown key"},
        {R"({"position": [0, 0], "speed": 1, "maxDistance": 100})", reader(parseMeteor), "/position",
         "3 numbers"},
        {R"({"position": [0, 0, 0], "rotation": [0, 0, 0], "maxDistance": 100})", reader(parseBigPlane),
         "/speed", "missing"},
        {R"({"position": [0, 0, 0], "speed": 1, "maxDistance": 0})", reader(parseBigPlane), "/maxDistance",
         "greater than 0"},
        {R"({"position": [0, 0, 0], "speed": 1})", reader(parseRocket), "/maxFireDistance", "missing"},
        {R"({"position": [0, 0, 0], "speed": "fast", "maxFireDistance": 9})", reader(parseRocket), "/speed",
         "number"},
        {R"({"position": [0, 0, 0], "detectDistance": 50, "rocks": 9})", reader(parseRockFall), "/rocks",
         "[1, 8]"},
        {R"({"position": [0, 0, 0], "detectDistance": 50, "rocks": 2.5})", reader(parseRockFall), "/rocks",
         ""},
        {R"({"position": [0, 0, 0]})", reader(parseRockFall), "/detectDistance", "missing"},
        {R"({"position": [0, 0, 0], "turnTime": 0})", reader(parseRadarTower), "/turnTime", "greater than 0"},
        {R"({"position": [0, 0, 0]})", reader(parseWindmill), "/power", "missing"},
        {R"({"position": [0, 0, 0], "power": 9, "zoneSize": [10, -1, 10]})", reader(parseWindmill),
         "/zoneSize", "greater than 0"},
        {R"({"rate": 1000})", reader(parseWind), "/rate", "within"},
        {R"([1, 2])", reader(parseWind), "/", "object"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.text);
        engine::JsonDocument document = engine::parseJson(c.text, "07_test.json");
        try {
            c.parse(engine::JsonReader(document));
            // Reached only when the parser returned without throwing. The checks are all in the
            // catch block, so without this line an accepted bad record would pass unnoticed. It
            // does not end the test, and the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::JsonError& error) {
            EXPECT_EQ(error.file(), "07_test.json");
            // The path must match exactly, while the message is only searched for a fragment, so
            // the wording around that fragment is free to change.
            EXPECT_EQ(error.path(), c.path);
            EXPECT_NE(error.message().find(c.says), std::string::npos) << error.message();
        }
    }
}

} // namespace
} // namespace glidepath
