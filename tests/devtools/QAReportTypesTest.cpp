/*
 * Pins down the text of a QA report from the bottom up. The first tests turn single numbers,
 * positions and dates into strings, the next ones replace and merge lists of entries, and the last
 * ones write a whole report as JSON and parse it back. Two small builders supply entries whose
 * values show which play they came from. Report values are stored as text, so exact spelling
 * matters nearly everywhere here.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devtools/QAReportFormat.h"
#include "devtools/QAReportTypes.h"

namespace {

using namespace QuarrixSDKSlim::QAReport;
namespace Format = QuarrixSDKSlim::QAReport::Format;

QA_LevelDataEntry value(const std::string& i_Value, const std::string& i_Stamp = "") {
    return {eLevelDataEntry::Values, i_Value, i_Stamp, "", ""};
}

// The seconds are built into the warning and GC values, so after a merge the text shows which play
// an entry came from. Errors stay empty, which lets a test notice warnings that land in the wrong
// list.
QA_LevelInfo play(const std::string& i_Seconds, std::vector<std::string> i_Fps) {
    QA_LevelInfo info;
    info.TimePlaying.SetUniqueEntry({eLevelDataEntry::SingleEntry, i_Seconds, "", "", ""});
    for (const std::string& fps : i_Fps)
        info.FPS.AddEntry(value(fps));
    info.Warnings.AddEntry({eLevelDataEntry::Messages, "w" + i_Seconds, "", "", ""});
    info.GC.AddEntry(value("gc" + i_Seconds));
    return info;
}

TEST(QAReportFormat, NumbersAreWrittenInTheCLocale) {
    EXPECT_EQ(Format::Number(1.02f), "1.02");
    EXPECT_EQ(Format::Number(4.0f), "4");
    // Eight digits are enough to name this float; widening it to double before printing would add
    // more.
    EXPECT_EQ(Format::Number(2.0333333f), "2.0333333");
    EXPECT_EQ(Format::Fixed(3.14159, 2), "3.14");
    // 3,670,016 bytes / 1,048,576 = 3.5, then padded to two decimals.
    EXPECT_EQ(Format::Megabytes(3 * 1024 * 1024 + 512 * 1024), "3.50");
    EXPECT_EQ(Format::Megabytes(0), "0.00");
    EXPECT_FLOAT_EQ(Format::ParseFloat("4.82"), 4.82f);
    EXPECT_EQ(Format::ParseFloat(""), 0.0f);
    EXPECT_EQ(Format::ParseFloat("4,82"), 0.0f) << "a decimal comma is not a number here";
}

TEST(QAReportFormat, PositionsHaveOneDecimalAndNoNegativeZero) {
    // -0.04 rounds to minus zero at one decimal, and the sign must not reach the text.
    EXPECT_EQ(Format::Position({1.26f, -0.04f, 12.34f}), "(1.3, 0.0, 12.3)");
    EXPECT_EQ(Format::Position({0.0f, 0.9f, -150.06f}), "(0.0, 0.9, -150.1)");
}

// No value means no frames were sampled, which is a different input from a mean of 0.0; both must
// read "0" instead of dividing by zero.
struct FpsCase {
    std::optional<double> meanMilliseconds;
    std::string expected;
};

TEST(QAReportFormat, FramesPerSecondRoundHalvesToEvenAndReadZeroWithoutSamples) {
    const std::vector<FpsCase> cases = {
        {16.0, "62"},          // 62.5
        {1000.0 / 63.5, "64"}, // 63.5
        {1000.0 / 60.0, "60"}, // the headless frame
        {1000.0 / 62.4, "62"}, {1000.0 / 62.6, "63"}, {20.0, "50"}, {std::nullopt, "0"}, {0.0, "0"},
    };
    for (const FpsCase& c : cases)
        EXPECT_EQ(Format::FramesPerSecond(c.meanMilliseconds), c.expected) << c.meanMilliseconds.value_or(-1);
    // Exact halves are passed in directly here, free of the division that turns milliseconds into
    // a rate.
    EXPECT_EQ(Format::RoundHalfToEven(62.5), 62);
    EXPECT_EQ(Format::RoundHalfToEven(63.5), 64);
    EXPECT_EQ(Format::RoundHalfToEven(0.5), 0);
}

TEST(QAReportFormat, FileDateWritesTheYearWithoutCenturyOrLeadingZero) {
    struct Case {
        int year, month, day, hour, minute;
        const char* expected;
    };
    // The year is taken modulo 100 and left unpadded: 2007 gives 7, 2000 gives 0 and 2110 gives
    // 10. The other fields keep two digits.
    const std::vector<Case> cases = {
        {2025, 6, 4, 9, 5, "25-06-04_09-05"},
        {2007, 12, 31, 23, 59, "7-12-31_23-59"},
        {2000, 1, 1, 0, 0, "0-01-01_00-00"},
        {2110, 10, 10, 10, 10, "10-10-10_10-10"},
    };
    for (const Case& c : cases) {
        std::tm t{};
        // std::tm counts years from 1900 and months from 0.
        t.tm_year = c.year - 1900;
        t.tm_mon = c.month - 1;
        t.tm_mday = c.day;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        EXPECT_EQ(Format::FileDate(t), c.expected);
    }
}

TEST(QAReportEntries, UniqueEntryReplacesTheListAndFirstEntryOfNothingIsEmpty) {
    QA_LevelDataEntries list;
    // Asking an empty list for its first entry is allowed and yields a default entry.
    EXPECT_EQ(list.FirstEntry(), QA_LevelDataEntry{});
    list.AddEntry(value("1"));
    list.AddEntry(value("2"));
    list.SetUniqueEntry(value("3"));
    ASSERT_EQ(list.Entries.size(), 1u);
    EXPECT_EQ(list.FirstEntry().Value, "3");
    // Source and target are the same vector, so a merge that appends while iterating over its
    // source would use invalidated iterators.
    list.Merge(list);
    EXPECT_EQ(list.Entries.size(), 2u) << "a list merged into itself doubles";
}

TEST(QAReportEntries, MergeKeepsTheLongerPlayAndAccumulatesEveryList) {
    struct Case {
        const char* first;
        const char* second;
        const char* kept;
    };
    // Play times are text but must be compared as numbers: as strings "3.5" sorts after "12.04",
    // and the shorter play would win. Both orders are tried, plus a tie.
    for (const Case& c :
         {Case{"3.5", "12.04", "12.04"}, Case{"12.04", "3.5", "12.04"}, Case{"2", "2", "2"}}) {
        QA_LevelInfo info = play(c.first, {"60", "59"});
        info.Merge(play(c.second, {"58"}));
        ASSERT_EQ(info.TimePlaying.Entries.size(), 1u);
        EXPECT_EQ(info.TimePlaying.FirstEntry().Value, c.kept) << c.first << " then " << c.second;
        ASSERT_EQ(info.FPS.Entries.size(), 3u);
        // Merged entries go behind the existing ones: "60", "59", then "58" at index 2.
        EXPECT_EQ(info.FPS.Entries[2].Value, "58");
        ASSERT_EQ(info.Warnings.Entries.size(), 2u);
        EXPECT_EQ(info.Warnings.Entries[1].Value, std::string("w") + c.second) << "warnings go to warnings";
        ASSERT_EQ(info.GC.Entries.size(), 2u);
        EXPECT_EQ(info.GC.Entries[1].Value, std::string("gc") + c.second);
        EXPECT_TRUE(info.Errors.Entries.empty());
    }
}

TEST(QAReportJson, MembersKeepTheTablesOrderAndEnumerationsAreIntegers) {
    QAReportData data;
    data.BuildInfo = {"1.0", "Glidepath", "com.glidepath.game", "0.1.0", "0.1.0"};
    data.DeviceInfo.Resolution = "960 / 540";
    data.GlobalInfo.LoadingTime = 2.0333333f;
    data.GlobalInfo.Errors.AddEntry({eLevelDataEntry::Messages, "m", "1.5", "", "3"});
    // Level 4 is added before level 2 so that the ascending keyData checked below can't come from
    // insertion order.
    data.LevelInfo[4] = play("9.5", {"60"});
    data.LevelInfo[2] = play("1", {});

    const std::string text = data.ToJson();
    EXPECT_EQ(text.find('\n'), std::string::npos) << "one line";
    // ordered_json keeps members as they stand in the text; plain nlohmann::json would sort them
    // and hide a wrong order.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text);
    auto keys = [](const nlohmann::ordered_json& i_Object) {
        std::vector<std::string> names;
        for (const auto& [key, _] : i_Object.items())
            names.push_back(key);
        return names;
    };
    EXPECT_EQ(keys(json), (std::vector<std::string>{"BuildInfo", "DeviceInfo", "GlobalInfo", "LevelInfo"}));
    EXPECT_EQ(keys(json["BuildInfo"]),
              (std::vector<std::string>{"ReportVersion", "Name", "BundleID", "Version", "EngineVersion"}));
    EXPECT_EQ(keys(json["DeviceInfo"]),
              (std::vector<std::string>{"OS", "CPU", "SystemMemory", "GPU", "GPU_Memory", "GraphicsAPI",
                                        "Resolution", "ScreenSize"}));
    EXPECT_EQ(keys(json["GlobalInfo"]),
              (std::vector<std::string>{"LoadingTime", "LoadingMemory", "LoadingGC", "Warnings", "Errors"}));
    // The level map is written as two parallel arrays: keyData[i] is the level whose info is
    // valueData[i].
    EXPECT_EQ(keys(json["LevelInfo"]), (std::vector<std::string>{"keyData", "valueData"}));
    EXPECT_EQ(keys(json["LevelInfo"]["valueData"][0]),
              (std::vector<std::string>{"TimePlaying", "Warnings", "Errors", "FPS", "Batches", "SetPassCalls",
                                        "Triangles", "SystemMemory", "GC"}));
    const nlohmann::ordered_json& entry = json["GlobalInfo"]["Errors"]["Entries"][0];
    EXPECT_EQ(keys(entry),
              (std::vector<std::string>{"EntryType", "Value", "TimeStamp", "PlayerPos", "LevelID"}));
    EXPECT_EQ(entry["EntryType"], 1);
    EXPECT_EQ(json["LevelInfo"]["valueData"][0]["TimePlaying"]["Entries"][0]["EntryType"], 0);
    // Index 1 is level 4, the play that was given an FPS entry; level 2 has none.
    EXPECT_EQ(json["LevelInfo"]["valueData"][1]["FPS"]["Entries"][0]["EntryType"], 2);
    EXPECT_EQ(json["LevelInfo"]["keyData"], nlohmann::ordered_json::parse("[2, 4]"));
    EXPECT_EQ(json["LevelInfo"]["valueData"][1]["TimePlaying"]["Entries"][0]["Value"], "9.5");
    // Searched in the raw text, because parsing would lose how many digits were written.
    EXPECT_NE(text.find(R"("LoadingTime":2.0333333,)"), std::string::npos) << text;
}

TEST(QAReportJson, LogMessagesAreTheirOwnJsonTextAndBadBytesNeverThrow) {
    const std::string stored = QA_LogMessages{"cannot read \"a\"", "at main"}.ToJsonText();
    // This text becomes an entry's Value, so the report escapes it a second time when it is stored
    // there.
    EXPECT_EQ(stored, R"({"Log":"cannot read \"a\"","StackTrace":"at main"})");

    QAReportData data;
    // The bytes 0xff and 0xfe never occur in valid UTF-8, and the JSON library's dump throws on
    // them by default.
    data.GlobalInfo.Warnings.AddEntry(
        {eLevelDataEntry::Messages, QA_LogMessages{"file \xff\xfe", ""}.ToJsonText(), "0", "", "1"});
    std::string text;
    ASSERT_NO_THROW(text = data.ToJson());
    // Asks just for well-formed JSON, leaving open what the bad bytes are turned into.
    EXPECT_TRUE(nlohmann::json::accept(text));
}

} // namespace
