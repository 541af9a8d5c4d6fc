/*
 * Checks how JSON files in a folder become LevelFile values and how faulty ones are turned down.
 * Each test gets an empty folder of its own, writes small files into it and reads them back
 * through the loading functions; the shipped levels and the README example go through the same
 * functions. A rejected file shows up as a JsonError that carries the file and the path of the
 * offending field. validateLevels and takeLevels share the levels kept from the last check, so the
 * order of these calls matters, as the last test shows.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "scene/LevelFiles.h"
#include "scene/TerrainShape.h"

namespace {

namespace fs = std::filesystem;

const fs::path k_ShippedLevels = fs::path(GLIDEPATH_ASSETS_DIR) / "levels";

class LevelFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Dir = fs::path(GLIDEPATH_TEST_BINARY_DIR) / "level_files_test" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Cleared before the test and not after it: files from an earlier run would otherwise be
        // loaded as levels, while the folder of the latest run stays on disk to be looked at.
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // loader opens the file. Writing the same name again replaces the old content.
    void write(const std::string& name, const std::string& text) { std::ofstream(m_Dir / name) << text; }

    fs::path m_Dir;
};

TEST_F(LevelFilesTest, TheShippedLevelsLoadInFileNameOrderEachWithItsWorld) {
    std::vector<glidepath::LevelFile> levels = glidepath::loadLevels(k_ShippedLevels);
    std::vector<std::string> names;
    int withPortals = 0;
    for (const auto& level : levels) {
        // Adds the level's name to each failure in the loop, since the line number alone would not
        // tell which level failed.
        SCOPED_TRACE(level.name);
        names.push_back(level.name);
        EXPECT_TRUE(level.startRunway && level.finishRunway && level.terrain && level.limits);
        EXPECT_GE(level.flightPath.size(), 2u);
        EXPECT_FALSE(level.themes.empty());
        EXPECT_FALSE(level.tankers.empty());
        // Portals count only in a level that has at least two themes.
        if (level.themes.size() >= 2 && !level.portals.empty()) ++withPortals;
    }
    // The files' order decides which level comes first in the game, so a renamed file shows up
    // here as a changed sequence.
    EXPECT_EQ(names, (std::vector<std::string>{"Meadow", "Canyon", "Coast", "Mountains", "Desert", "Lagoon",
                                               "Forest", "Glacier", "Volcano", "Storm"}));
    EXPECT_GE(withPortals, 2);
    EXPECT_NO_THROW(glidepath::validateLevels(k_ShippedLevels));
}

// The way each level is meant to be flown keeps clear of its ground, and every hazard of the
// last level has a kind the first one lacks: the levels grow harder.
TEST_F(LevelFilesTest, TheShippedFlightPathsKeepClearOfTheGround) {
    for (const glidepath::LevelFile& level : glidepath::loadLevels(k_ShippedLevels)) {
        SCOPED_TRACE(level.name);
        glidepath::TerrainShape ground(level);
        const std::vector<engine::Vec3>& path = level.flightPath;
        // Written as i + 1 < size() because size() - 1 would wrap around to a huge number for an
        // empty path.
        for (std::size_t i = 0; i + 1 < path.size(); ++i)
            for (float t = 0.0f; t < 1.0f; t += 0.05f) {
                // Walks each segment in steps of a twentieth: for two points 200 apart, that is a
                // sample every 10 units. A hill between two points is thus found even when both
                // points are clear of the ground.
                engine::Vec3 p = path[i] + (path[i + 1] - path[i]) * t;
                // Clearance is the height above the ground straight below the sample, so a path at
                // height 40 over a hill of 25 has 15 and passes.
                EXPECT_GT(p.y - ground.height(p.x, p.z), 10.0f) << "at z " << p.z;
            }
    }
    std::vector<glidepath::LevelFile> levels = glidepath::loadLevels(k_ShippedLevels);
    const glidepath::LevelFile& first = levels.front();
    const glidepath::LevelFile& last = levels.back();
    EXPECT_TRUE(first.meteors.empty() && first.rockets.empty() && first.bigPlanes.empty());
    // One empty list is enough to fail this, so the last level needs all six kinds; the check
    // above wants all three of its lists empty.
    EXPECT_FALSE(last.meteors.empty() || last.rockets.empty() || last.bigPlanes.empty() ||
                 last.windmills.empty() || last.rockFalls.empty() || last.radarTowers.empty());
}

TEST_F(LevelFilesTest, OrderIsByFileNameAndOtherFilesAreIgnored) {
    // Written in reverse, so the order in which the files were created cannot produce the expected
    // result. Names compare as text, which is why the numbers are padded: \"02\" sorts before
    // \"10\", but \"2\" would sort after it.
    write("10_b.json", R"({"name": "Ten", "maxFuel": 10})");
    write("02_a.json", R"({"name": "Two", "maxFuel": 2.5})");
    write("notes.txt", "not a level");
    std::vector<glidepath::LevelFile> levels = glidepath::loadLevels(m_Dir);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].name, "Two");
    EXPECT_FLOAT_EQ(levels[0].maxFuel, 2.5f);
    EXPECT_EQ(levels[1].name, "Ten");
}

TEST_F(LevelFilesTest, BadFilesNameTheFileAndTheField) {
    // One faulty level and the path its error must report, with list entries counted from 0:
    // /tankers/0/speed is the field speed of the first tanker.
    struct Case {
        const char* text;
        const char* path;
    };
    // Each text has a single fault, so the reported path is unambiguous. Unknown keys are errors,
    // and names are case-sensitive: maxfuel is refused next to a correct maxFuel. A missing field
    // is reported at the path it would have had, as with /startRunway/width. In a pair such as min
    // and max, the error points at max. The flight path cases fail at their second point: it goes
    // back from z 100 to 90, moves 80 sideways or 60 up within 100 forward, or lies at z 600 where
    // the limits end at 500.
    const std::vector<Case> cases = {
        {R"({"name": "A", "maxFuel": 100, "maxfuel": 3})", "/maxfuel"},
        {R"({"name": "A", "maxFuel": "lots"})", "/maxFuel"},
        {R"({"name": 7, "maxFuel": 100})", "/name"},
        {R"({"name": "A"})", "/maxFuel"},
        {R"({"name": "A", "maxFuel": 1, "startRunway": {"length": 100}})", "/startRunway/width"},
        {R"({"name": "A", "maxFuel": 1, "startRunway": {"length": 0, "width": 9}})", "/startRunway/length"},
        {R"({"name": "A", "maxFuel": 1, "finishRunway": {"position": [0, 0], "length": 9, "width": 9}})",
         "/finishRunway/position"},
        {R"({"name": "A", "maxFuel": 1, "tankers": [{"position": [0, 0, 1], "speed": 3}]})",
         "/tankers/0/speed"},
        {R"({"name": "A", "maxFuel": 1, "tankers": {"position": [0, 0, 1]}})", "/tankers"},
        {R"({"name": "A", "maxFuel": -4})", "/maxFuel"},
        {R"({"name": "A", "maxFuel": 1, "meteors": [{"position": [0, 50, 500], "maxDistance": 90}]})",
         "/meteors/0/speed"},
        {R"({"name": "A", "maxFuel": 1, "rockets": [{"position": [0, 0, 500], "sped": 1, "maxFireDistance": 9}]})",
         "/rockets/0/sped"},
        {R"({"name": "A", "maxFuel": 1, "terrain": {"cellSize": 1}})", "/terrain/cellSize"},
        {R"({"name": "A", "maxFuel": 1, "themes": []})", "/themes"},
        {R"({"name": "A", "maxFuel": 1, "themes": [{"name": "T", "sky": "#12345", "fog": "#000000",
            "ground": "#000000"}]})",
         "/themes/0/sky"},
        {R"({"name": "A", "maxFuel": 1, "themes": [{"name": "T", "sky": [1, 2, 0], "fog": "#000000",
            "ground": "#000000"}]})",
         "/themes/0/sky"},
        {R"({"name": "A", "maxFuel": 1, "scenery": [{"kind": "castle", "position": [0, 0, 0]}]})",
         "/scenery/0/kind"},
        {R"({"name": "A", "maxFuel": 1, "scenery": [{"kind": "tree", "position": [0, 0, 0], "theme": 1}]})",
         "/scenery/0/theme"},
        {R"({"name": "A", "maxFuel": 1, "scenery": [{"kind": "tree", "count": 5, "min": [9, 0], "max": [0, 9]}]})",
         "/scenery/0/max"},
        {R"({"name": "A", "maxFuel": 1, "limits": {"min": [0, 0, 0], "max": [10, -1, 10]}})", "/limits/max"},
        {R"({"name": "A", "maxFuel": 1, "flightPath": [[0, 20, 100]]})", "/flightPath"},
        {R"({"name": "A", "maxFuel": 1, "flightPath": [[0, 20, 100], [0, 20, 90]]})", "/flightPath/1"},
        {R"({"name": "A", "maxFuel": 1, "flightPath": [[0, 20, 100], [80, 20, 200]]})", "/flightPath/1"},
        {R"({"name": "A", "maxFuel": 1, "flightPath": [[0, 20, 100], [0, 80, 200]]})", "/flightPath/1"},
        {R"({"name": "A", "maxFuel": 1, "limits": {"min": [-50, -10, -50], "max": [50, 100, 500]},
            "flightPath": [[0, 20, 100], [0, 20, 600]]})",
         "/flightPath/1"},
        {R"({"name": "A", "maxFuel": 1, "limits": {"min": [-50, -10, 10], "max": [50, 100, 500]}})",
         "/limits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The same name each time, so the folder holds only the case being tested.
        write("01_bad.json", c.text);
        try {
            glidepath::validateLevels(m_Dir);
            // Reached only if nothing was thrown. It records the failure without leaving the test,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::JsonError& e) {
            // Only the file name is compared, as the folder in front of it depends on where the
            // tests were built.
            EXPECT_EQ(fs::path(e.file()).filename(), "01_bad.json");
            EXPECT_EQ(e.path(), c.path);
        }
    }
}

TEST_F(LevelFilesTest, WorldSectionsAreOptionalAndReadWhenPresent) {
    write("01_bare.json", R"({"name": "Bare", "maxFuel": 50})");
    write("02_world.json", R"({"name": "World", "maxFuel": 80,
        "startRunway": {"length": 200, "width": 16},
        "tankers": [{"position": [0, 30, 260]}, {"position": [5, 40, 900]}],
        "finishRunway": {"position": [0, 0, 1400], "length": 320, "width": 26}})");
    std::vector<glidepath::LevelFile> levels = glidepath::loadLevels(m_Dir);
    ASSERT_EQ(levels.size(), 2u);
    // A runway left out is unset and a missing list is empty; neither is an error, so code that
    // uses a level has to test for the runways before reading them.
    EXPECT_FALSE(levels[0].startRunway);
    EXPECT_FALSE(levels[0].finishRunway);
    EXPECT_TRUE(levels[0].tankers.empty());
    const glidepath::LevelFile& world = levels[1];
    // Stops the test here if the runway is unset, because the next lines dereference it.
    ASSERT_TRUE(world.startRunway);
    EXPECT_FLOAT_EQ(world.startRunway->length, 200.0f);
    EXPECT_FLOAT_EQ(world.startRunway->width, 16.0f);
    ASSERT_EQ(world.tankers.size(), 2u);
    EXPECT_EQ(world.tankers[1].position, engine::Vec3(5.0f, 40.0f, 900.0f));
    ASSERT_TRUE(world.finishRunway);
    EXPECT_EQ(world.finishRunway->position, engine::Vec3(0.0f, 0.0f, 1400.0f));
    EXPECT_FLOAT_EQ(world.finishRunway->length, 320.0f);
    EXPECT_FLOAT_EQ(world.finishRunway->width, 26.0f);
}

TEST_F(LevelFilesTest, TheLevelsOwnSectionsAreReadWithTheirDefaults) {
    write("01_full.json", R"({"name": "Full", "maxFuel": 80,
        "terrain": {"hillHeight": 90, "waterLevel": -2, "seed": 4},
        "themes": [{"name": "Day", "sky": "#ff8000", "fog": [0.5, 0.5, 0.5], "ground": [0, 1, 0, 1]},
                   {"name": "Night", "sky": "#00000080", "fog": "#101010", "ground": "#202020",
                    "hills": "#303030", "peaks": "#404040", "water": "#505050", "foliage": "#606060"}],
        "scenery": [{"kind": "pine", "count": 12, "seed": 3, "min": [-10, 0], "max": [10, 50], "scale": 2},
                    {"kind": "house", "position": [5, 0, 9], "yaw": 30, "theme": 1}],
        "limits": {"min": [-100, -10, -50], "max": [100, 200, 900]},
        "flightPath": [[0, 20, 100], [10, 25, 300]]})");
    glidepath::LevelFile level = glidepath::loadLevelFile(m_Dir / "01_full.json");
    ASSERT_TRUE(level.terrain);
    EXPECT_FLOAT_EQ(level.terrain->hillHeight, 90.0f);
    // The file gives no cellSize, so this is the default; the neighbouring values come from the
    // file.
    EXPECT_FLOAT_EQ(level.terrain->cellSize, 25.0f);
    EXPECT_EQ(level.terrain->waterLevel, -2.0f);
    EXPECT_EQ(level.terrain->seed, 4);
    ASSERT_EQ(level.themes.size(), 2u);
    const glidepath::ThemeFile& day = level.themes[0];
    // Each pair of hex digits is divided by 255: ff gives 1, 80 is 128 and gives 128/255, about
    // 0.502. With six digits, alpha becomes 1.
    EXPECT_EQ(day.sky, engine::Vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    // A colour may also be a list of numbers from 0 to 1. Three numbers get alpha 1, and a fourth,
    // as in the ground colour, sets it.
    EXPECT_EQ(day.fog, engine::Vec4(0.5f, 0.5f, 0.5f, 1.0f));
    // Unnamed surfaces take the look of the next broader one.
    EXPECT_EQ(day.hills, day.ground);
    EXPECT_EQ(day.peaks, day.ground);
    EXPECT_EQ(day.foliage, day.ground);
    // With eight digits the last pair is alpha, so 80 gives 128/255 here too.
    EXPECT_FLOAT_EQ(level.themes[1].sky.a, 128.0f / 255.0f);
    ASSERT_EQ(level.scenery.size(), 2u);
    EXPECT_EQ(level.scenery[0].count, 12);
    EXPECT_EQ(level.scenery[0].max, engine::Vec2(10.0f, 50.0f));
    // A theme left out stays unset and does not become 0, which would mean the first theme. The
    // house names theme 1, which is valid only because the file has two; the same index in a file
    // without themes is among the rejected cases above.
    EXPECT_FALSE(level.scenery[0].theme);
    EXPECT_EQ(level.scenery[1].theme, 1);
    EXPECT_EQ(level.scenery[1].position, engine::Vec3(5.0f, 0.0f, 9.0f));
    ASSERT_TRUE(level.limits);
    EXPECT_EQ(level.limits->max, engine::Vec3(100.0f, 200.0f, 900.0f));
    EXPECT_EQ(level.flightPath, (std::vector<engine::Vec3>{{0.0f, 20.0f, 100.0f}, {10.0f, 25.0f, 300.0f}}));
}

// The README's worked example is a level the game accepts as it stands.
TEST_F(LevelFilesTest, TheReadmesWorkedExampleIsAValidLevel) {
    std::ifstream readme(fs::path(GLIDEPATH_ASSETS_DIR).parent_path() / "README.md");
    std::string text((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
    std::size_t section = text.find("## Adding a level");
    ASSERT_NE(section, std::string::npos);
    // Searches from the heading onwards, so a JSON block earlier in the README is not taken by
    // mistake.
    std::size_t start = text.find("```json\n", section);
    ASSERT_NE(start, std::string::npos);
    // Skips the opening fence: three backticks, the four letters of json and the line break make 8
    // characters.
    start += 8;
    std::size_t end = text.find("```", start);
    write("11_islands.json", text.substr(start, end - start));
    glidepath::LevelFile level = glidepath::loadLevelFile(m_Dir / "11_islands.json");
    EXPECT_EQ(level.name, "Islands");
    EXPECT_EQ(level.themes.size(), 2u);
    EXPECT_EQ(level.portals.size(), 1u);
    EXPECT_EQ(level.meteors.size(), 1u);
}

// An empty folder, a missing folder and JSON that breaks off all end in the same exception type,
// so a caller needs only one handler.
TEST_F(LevelFilesTest, AFolderWithoutLevelsIsAnError) {
    EXPECT_THROW(glidepath::validateLevels(m_Dir), engine::JsonError);
    EXPECT_THROW(glidepath::validateLevels(m_Dir / "missing"), engine::JsonError);
    write("01_broken.json", "{\"name\": ");
    EXPECT_THROW(glidepath::validateLevels(m_Dir), engine::JsonError);
}

// The game scene takes the levels the start-up check read instead of reading them again, once
// and for that folder only; after a failed check, or the second time, the files are read anew.
TEST_F(LevelFilesTest, TheCheckedLevelsAreHandedOverOnceForTheirFolder) {
    write("01_a.json", R"({"name": "Checked", "maxFuel": 1})");
    glidepath::validateLevels(m_Dir);
    // Changed after the check, so the name tells where a level came from: Checked means the kept
    // copy, Edited means the file was read again.
    write("01_a.json", R"({"name": "Edited", "maxFuel": 2})");
    const fs::path other = m_Dir / "other";
    fs::create_directories(other);
    std::ofstream(other / "01_b.json") << R"({"name": "Other", "maxFuel": 3})";
    // The kept levels belong to m_Dir, so they cannot serve this folder, and asking for another
    // one also discards them.
    EXPECT_EQ(glidepath::takeLevels(other).at(0).name, "Other");
    EXPECT_EQ(glidepath::takeLevels(m_Dir).at(0).name, "Edited") << "a take for another folder drops them";

    glidepath::validateLevels(m_Dir);
    // The check above kept the level named Edited; the first take returns that copy and the second
    // has to read the file, which now says Edited again.
    write("01_a.json", R"({"name": "Edited again", "maxFuel": 2})");
    std::vector<glidepath::LevelFile> taken = glidepath::takeLevels(m_Dir);
    // The subfolder made above also holds a level file, so a size of 1 shows that subfolders are
    // not searched.
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].name, "Edited");
    EXPECT_FLOAT_EQ(taken[0].maxFuel, 2.0f);
    EXPECT_EQ(glidepath::takeLevels(m_Dir).at(0).name, "Edited again");

    // This check succeeds and keeps its levels. The failing one below must drop them, or
    // takeLevels would return the old copy instead of throwing.
    glidepath::validateLevels(m_Dir);
    write("02_broken.json", "{\"name\": ");
    EXPECT_THROW(glidepath::validateLevels(m_Dir), engine::JsonError);
    EXPECT_THROW(glidepath::takeLevels(m_Dir), engine::JsonError) << "nothing kept from a failed check";
}

} // namespace
