#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "scene/LevelFiles.h"

namespace {

namespace fs = std::filesystem;

const fs::path k_ShippedLevels = fs::path(GLIDEPATH_ASSETS_DIR) / "levels";

class LevelFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Dir = fs::path(GLIDEPATH_TEST_BINARY_DIR) / "level_files_test" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(m_Dir / name) << text; }

    fs::path m_Dir;
};

TEST_F(LevelFilesTest, TheShippedLevelsLoadInFileNameOrder) {
    std::vector<glidepath::LevelFile> levels = glidepath::loadLevels(k_ShippedLevels);
    std::vector<std::string> names;
    for (const auto& level : levels) {
        names.push_back(level.name);
        EXPECT_FLOAT_EQ(level.maxFuel, 100.0f) << level.name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Meadow", "Canyon", "Coast", "Mountains", "Desert"}));
    EXPECT_NO_THROW(glidepath::validateLevels(k_ShippedLevels));
}

TEST_F(LevelFilesTest, OrderIsByFileNameAndOtherFilesAreIgnored) {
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
    struct Case {
        const char* text;
        const char* path;
    };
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        write("01_bad.json", c.text);
        try {
            glidepath::validateLevels(m_Dir);
            ADD_FAILURE() << "accepted";
        } catch (const engine::JsonError& e) {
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
    EXPECT_FALSE(levels[0].startRunway);
    EXPECT_FALSE(levels[0].finishRunway);
    EXPECT_TRUE(levels[0].tankers.empty());
    const glidepath::LevelFile& world = levels[1];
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

TEST_F(LevelFilesTest, AFolderWithoutLevelsIsAnError) {
    EXPECT_THROW(glidepath::validateLevels(m_Dir), engine::JsonError);
    EXPECT_THROW(glidepath::validateLevels(m_Dir / "missing"), engine::JsonError);
    write("01_broken.json", "{\"name\": ");
    EXPECT_THROW(glidepath::validateLevels(m_Dir), engine::JsonError);
}

} // namespace
