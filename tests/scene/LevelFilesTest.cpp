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

TEST_F(LevelFilesTest, AFolderWithoutLevelsIsAnError) {
    EXPECT_THROW(glidepath::validateLevels(m_Dir), engine::JsonError);
    EXPECT_THROW(glidepath::validateLevels(m_Dir / "missing"), engine::JsonError);
    write("01_broken.json", "{\"name\": ");
    EXPECT_THROW(glidepath::validateLevels(m_Dir), engine::JsonError);
}

} // namespace
