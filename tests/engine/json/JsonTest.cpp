/*
 * Checks JSON parsing, file loading and the typed reads of JsonReader, with most weight on the
 * errors. Text first becomes a JsonDocument; a reader on it hands out further readers through
 * child and items, each knowing its path from the root. A read with get uses its fallback only for
 * an absent key, while require throws for one, and a value of the wrong type is an error in both.
 * Failures arrive as JsonError, whose text puts the file and path before the reason.
 */
#include "engine/json/Json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

namespace {

using engine::JsonError;
using engine::JsonReader;

// Serves as a label only: the text is handed to parseJson beside it, and the name comes back in
// the errors.
const char* const kFile = "assets/config/game_config.json";

// Speeds mixes whole numbers with a fraction, so reading it as floats has to accept both. The
// second level's Tags is empty, which must read as an empty list and not as a missing key.
const char* const kConfig = R"({
    "GamePlay": { "MaxFuel": 120, "Gravity": -9.5, "Lives": 3, "Name": "Glide", "Hard": true,
                  "Speeds": [1, 2.5, 3] },
    "Levels": [ { "Id": 1, "Tags": ["a", "b"] }, { "Id": 2, "Tags": [] } ],
    "Nothing": null
})";

TEST(JsonReader, ReadsEveryTypeAndFallsBackOnlyWhenAbsent) {
    const engine::JsonDocument doc = engine::parseJson(kConfig, kFile);
    const JsonReader root(doc);
    const JsonReader gameplay = root.child("GamePlay");

    EXPECT_EQ(gameplay.path(), "/GamePlay");
    EXPECT_FLOAT_EQ(gameplay.get<float>("MaxFuel", 1.0f), 120.0f); // float accepts an int
    EXPECT_DOUBLE_EQ(gameplay.require<double>("Gravity"), -9.5);
    EXPECT_EQ(gameplay.require<int>("Lives"), 3);
    EXPECT_EQ(gameplay.require<std::string>("Name"), "Glide");
    EXPECT_TRUE(gameplay.require<bool>("Hard"));
    EXPECT_EQ(gameplay.require<std::vector<float>>("Speeds"), (std::vector<float>{1.0f, 2.5f, 3.0f}));
    EXPECT_EQ(gameplay.get<int>("Missing", 7), 7);
    EXPECT_EQ(gameplay.get<std::string>("Missing", "x"), "x");
    // The list has to name every key present in the object, whether or not it was read before.
    EXPECT_NO_THROW(gameplay.rejectUnknownKeys({"MaxFuel", "Gravity", "Lives", "Name", "Hard", "Speeds"}));

    // Gives one reader for each element, with the index as the last part of its path.
    const std::vector<JsonReader> levels = root.items("Levels");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1].path(), "/Levels/1");
    EXPECT_EQ(levels[1].require<int>("Id"), 2);
    EXPECT_EQ(levels[0].require<std::vector<std::string>>("Tags"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(levels[1].require<std::vector<std::string>>("Tags").empty());
}

struct ErrorCase {
    const char* name;
    const char* json;
    // Runs against the root reader. Its result is dropped, since only the error counts.
    std::function<void(const JsonReader&)> read;
    const char* expected;
};

TEST(JsonReader, ErrorsNameFilePathAndExpectedType) {
    // The cases that use get with a fallback show that it does not hide a bad value: null counts
    // as present and is refused as a boolean. 3000000000 is a valid JSON number but is above the
    // largest int, 2147483647, so it fails by range and not by type.
    const std::vector<ErrorCase> cases = {
        {"string for float", R"({"GamePlay":{"MaxFuel":"lots"}})",
         [](const JsonReader& r) { r.child("GamePlay").get<float>("MaxFuel", 0.0f); },
         "assets/config/game_config.json: /GamePlay/MaxFuel: expected number, got string"},
        {"fraction for int", R"({"x":1.5})", [](const JsonReader& r) { r.get<int>("x", 0); },
         "assets/config/game_config.json: /x: expected integer, got 1.5"},
        {"int out of range", R"({"x":3000000000})", [](const JsonReader& r) { r.require<int>("x"); },
         "assets/config/game_config.json: /x: integer out of range: 3000000000"},
        {"null for bool", R"({"on":null})", [](const JsonReader& r) { r.get<bool>("on", false); },
         "assets/config/game_config.json: /on: expected boolean, got null"},
        {"number for string", R"({"s":4})", [](const JsonReader& r) { r.require<std::string>("s"); },
         "assets/config/game_config.json: /s: expected string, got number"},
        {"missing required", R"({"GamePlay":{}})",
         [](const JsonReader& r) { r.child("GamePlay").require<int>("Lives"); },
         "assets/config/game_config.json: /GamePlay/Lives: missing required key"},
        {"missing child", R"({})", [](const JsonReader& r) { r.child("GamePlay"); },
         "assets/config/game_config.json: /GamePlay: missing required key"},
        {"array for child", R"({"GamePlay":[]})", [](const JsonReader& r) { r.child("GamePlay"); },
         "assets/config/game_config.json: /GamePlay: expected object, got array"},
        {"object for array", R"({"events":{}})", [](const JsonReader& r) { r.items("events"); },
         "assets/config/game_config.json: /events: expected array, got object"},
        {"bad array element", R"({"v":[1,"two",3]})",
         [](const JsonReader& r) { r.require<std::vector<int>>("v"); },
         "assets/config/game_config.json: /v/1: expected integer, got string"},
        {"field in array element", R"({"Levels":[{"Id":1},{"Id":true}]})",
         [](const JsonReader& r) { r.items("Levels")[1].require<int>("Id"); },
         "assets/config/game_config.json: /Levels/1/Id: expected integer, got boolean"},
        {"unknown key", R"({"GamePlay":{"MaxFuel":1,"MaxFule":2}})",
         [](const JsonReader& r) { r.child("GamePlay").rejectUnknownKeys({"MaxFuel"}); },
         "assets/config/game_config.json: /GamePlay/MaxFule: unknown key"},
        {"get on non-object root", R"([1])", [](const JsonReader& r) { r.get<int>("x", 0); },
         "assets/config/game_config.json: /: expected object, got array"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed outside the try, so a text that does not even parse fails the test instead of
        // passing for the expected read error.
        const engine::JsonDocument doc = engine::parseJson(c.json, kFile);
        try {
            c.read(JsonReader(doc));
            ADD_FAILURE() << "no error";
        } catch (const JsonError& e) {
            // The whole message is compared, so a change to its wording or layout has to be made
            // here too.
            EXPECT_STREQ(e.what(), c.expected);
            EXPECT_EQ(e.file(), kFile);
        }
    }
}

TEST(JsonReader, IntegralFloatIsAcceptedAsInt) {
    // 2.0 has no fraction and so converts to 2 without loss, unlike the 1.5 refused above. The
    // second value is the lowest int, the edge that is still in range.
    const engine::JsonDocument doc = engine::parseJson(R"({"x":2.0,"y":-2147483648})", kFile);
    EXPECT_EQ(JsonReader(doc).require<int>("x"), 2);
    EXPECT_EQ(JsonReader(doc).require<int>("y"), -2147483648);
}

TEST(JsonDocument, ParseErrorGivesFileLineAndColumn) {
    try {
        // In the third line two spaces, the quoted key, the colon and a space fill columns 1 to 7,
        // which puts the stray x in column 8.
        engine::parseJson("{\n  \"a\": 1,\n  \"b\": x\n}", "levels/01_intro.json");
        FAIL() << "no error";
    } catch (const JsonError& e) {
        const std::string what = e.what();
        // Only the beginning is compared, which leaves the parser's own description after the
        // column open.
        EXPECT_TRUE(what.starts_with("levels/01_intro.json: /b: parse error at line 3, column 8: ")) << what;
        EXPECT_EQ(e.path(), "/b");
    }
}

// What the plain parser lets through or reports without a place: each is refused with the path
// where reading stopped.
TEST(JsonDocument, BadTextIsRefusedWithThePathWhereReadingStopped) {
    struct Case {
        std::string text;
        std::string path;
        std::string message;
    };
    // The outer object is level 1, so 63 arrays fit below it and the 64th is level 65. The first
    // array is at /a and each further one adds /0, so the refused one has 63 of them.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    // The path shows how far reading got: text after the closed root object is reported at the
    // root, and text that breaks off is reported at the key whose value was awaited. For 1e400 the
    // column is that of its last character, 15, because the number must be read to its end before
    // its range is known.
    const std::vector<Case> cases = {
        {R"({"a": {"b": 1, "b": 2}})", "/a/b", "duplicate key"},
        {R"({"a": [1, 1e400]})", "/a/1", "number out of range at line 1, column 15"},
        {"{\"a\": {\"b\": \"\xff\"}}", "/a/b", "parse error at line 1"},
        {R"({"a": [true, {"c": )", "/a/1/c", "parse error at line 1"},
        {R"({"a": 1} x)", "/", "parse error at line 1"},
        {"", "/", "parse error at line 1"},
        {"{\"a\":" + deep + "}",
         "/a" +
             [] {
                 std::string p;
                 for (int i = 0; i < 63; ++i)
                     p += "/0";
                 return p;
             }(),
         "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        try {
            engine::parseJson(c.text, "f.json");
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const JsonError& e) {
            EXPECT_EQ(e.path(), c.path) << c.text;
            EXPECT_TRUE(e.message().starts_with(c.message)) << e.message() << " for " << c.text;
            EXPECT_EQ(e.file(), "f.json");
        }
    }
}

TEST(JsonReader, AFloatOutsideItsRangeIsRefused) {
    // The largest float is about 3.4028e38, so 3.4e38 fits and -3.5e38 does not.
    const engine::JsonDocument doc = engine::parseJson(R"({"x":1e300,"y":-3.5e38,"z":3.4e38})", kFile);
    EXPECT_THROW(JsonReader(doc).require<float>("x"), JsonError);
    EXPECT_THROW(JsonReader(doc).require<float>("y"), JsonError);
    EXPECT_FLOAT_EQ(JsonReader(doc).require<float>("z"), 3.4e38f);
    // The value refused as a float is fine as a double: the range belongs to the type asked for,
    // not to the parsing.
    EXPECT_DOUBLE_EQ(JsonReader(doc).require<double>("x"), 1e300);
}

TEST(JsonDocument, ParseErrorNeverQuotesTheText) {
    try {
        // The text breaks off inside a string value, where a message quoting what was last read
        // would print that value. The line number must still be given.
        engine::parseJson("{\"QAReport\": {\"ChatToken\": \"s3cr3t-token", "settings.json");
        FAIL() << "no error";
    } catch (const JsonError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.find("s3cr3t"), std::string::npos) << what;
        EXPECT_NE(what.find("line 1"), std::string::npos) << what;
    }
}

TEST(JsonDocument, LoadsFileAndReportsMissingOne) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("glidepath_json_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "config.json";
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // the file is loaded below.
    std::ofstream(file) << R"({"GamePlay":{"MaxFuel":80}})";

    const engine::JsonDocument doc = engine::loadJsonFile(file);
    EXPECT_EQ(doc.file, file.string());
    EXPECT_EQ(JsonReader(doc).child("GamePlay").require<int>("MaxFuel"), 80);

    try {
        engine::loadJsonFile(dir / "absent.json");
        ADD_FAILURE() << "no error";
    } catch (const JsonError& e) {
        // With no document there is no path to give, so the reason follows the file name directly.
        EXPECT_EQ(std::string(e.what()), (dir / "absent.json").string() + ": cannot open file");
    }
    // The checks above record failures without returning, so a failed one does not leave the
    // directory behind.
    std::filesystem::remove_all(dir);
}

} // namespace
