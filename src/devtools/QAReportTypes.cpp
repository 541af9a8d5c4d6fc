/*
 * Holds the list operations behind the report's data and turns the whole report into JSON. Entries
 * collect in lists, lists belong to a level, and two plays of a level are joined by
 * QA_LevelInfo::Merge. ToJson then walks the structures through the toJson overloads, one per
 * type, and dump writes the text. The ordered JSON type keeps members in the order they are
 * listed, so moving a line in an overload changes the output.
 */
#include "devtools/QAReportTypes.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "devtools/QAReportFormat.h"

namespace QuarrixSDKSlim::QAReport {

namespace {

using Json = nlohmann::ordered_json;

// Floats go out as the shortest text that reads back as the same float, not as the double
// they widen to (2.0333333, not 2.0333333015441895).
Json number(float i_Value) {
    // JSON has no NaN or infinity, so these become 0. Parsing the short text yields the double
    // nearest to it, which the writer prints just as short.
    return std::isfinite(i_Value) ? Json::parse(Format::Number(i_Value)) : Json(0);
}

// Log texts may carry bytes that are not UTF-8 (a file name, say); they are replaced rather than
// letting the writer throw.
std::string dump(const Json& i_Json) {
    // An indent of -1 puts everything on one line, and false leaves non-ASCII characters
    // unescaped.
    return i_Json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json toJson(const QA_LevelDataEntry& e) {
    // The cast writes the enumerator's number, so Messages goes out as 1; renumbering the
    // enumeration changes the report.
    return Json{{"EntryType", static_cast<int>(e.EntryType)},
                {"Value", e.Value},
                {"TimeStamp", e.TimeStamp},
                {"PlayerPos", e.PlayerPos},
                {"LevelID", e.LevelID}};
}

Json toJson(const QA_LevelDataEntries& i_List) {
    // Started as an array so that an empty list is written as [] and not null.
    Json entries = Json::array();
    for (const QA_LevelDataEntry& e : i_List.Entries)
        entries.push_back(toJson(e));
    return Json{{"Entries", std::move(entries)}};
}

Json toJson(const QA_LevelInfo& i) {
    return Json{{"TimePlaying", toJson(i.TimePlaying)},
                {"Warnings", toJson(i.Warnings)},
                {"Errors", toJson(i.Errors)},
                {"FPS", toJson(i.FPS)},
                {"Batches", toJson(i.Batches)},
                {"SetPassCalls", toJson(i.SetPassCalls)},
                {"Triangles", toJson(i.Triangles)},
                {"SystemMemory", toJson(i.SystemMemory)},
                {"GC", toJson(i.GC)}};
}

Json toJson(const QA_BuildInfo& b) {
    return Json{{"ReportVersion", b.ReportVersion},
                {"Name", b.Name},
                {"BundleID", b.BundleID},
                {"Version", b.Version},
                {"EngineVersion", b.EngineVersion}};
}

Json toJson(const QA_DeviceInfo& d) {
    return Json{{"OS", d.OS},
                {"CPU", d.CPU},
                {"SystemMemory", d.SystemMemory},
                {"GPU", d.GPU},
                {"GPU_Memory", d.GPU_Memory},
                {"GraphicsAPI", d.GraphicsAPI},
                {"Resolution", d.Resolution},
                {"ScreenSize", d.ScreenSize}};
}

Json toJson(const QA_GlobalInfo& g) {
    // The floats pass through number(); given directly, they would be widened to double and print
    // with extra digits.
    return Json{{"LoadingTime", number(g.LoadingTime)},
                {"LoadingMemory", number(g.LoadingMemory)},
                {"LoadingGC", number(g.LoadingGC)},
                {"Warnings", toJson(g.Warnings)},
                {"Errors", toJson(g.Errors)}};
}

} // namespace

void QA_LevelDataEntries::AddEntry(QA_LevelDataEntry i_Entry) {
    Entries.push_back(std::move(i_Entry));
}

// The entry arrives by value, so even a copy of one from this list survives the clear.
void QA_LevelDataEntries::SetUniqueEntry(QA_LevelDataEntry i_Entry) {
    Entries.clear();
    Entries.push_back(std::move(i_Entry));
}

void QA_LevelDataEntries::Merge(const QA_LevelDataEntries& i_Other) {
    // A copy first: merging a list into itself must double it, not chase its own end.
    std::vector<QA_LevelDataEntry> added = i_Other.Entries;
    Entries.insert(Entries.end(), added.begin(), added.end());
}

// Returns a copy, which stays valid when the list is changed or cleared afterwards.
QA_LevelDataEntry QA_LevelDataEntries::FirstEntry() const {
    return Entries.empty() ? QA_LevelDataEntry{} : Entries.front();
}

// The result is plain text, so once stored as an entry's Value it is escaped again when the report
// is written.
std::string QA_LogMessages::ToJsonText() const {
    return dump(Json{{"Log", Log}, {"StackTrace", StackTrace}});
}

void QA_LevelInfo::Merge(const QA_LevelInfo& i_Other) {
    // Compared as numbers, since as text "9" would beat "12.5". A missing or unreadable time
    // counts as 0, so a positive one replaces it; on a tie the present entry stays.
    if (Format::ParseFloat(i_Other.TimePlaying.FirstEntry().Value) >
        Format::ParseFloat(TimePlaying.FirstEntry().Value))
        TimePlaying.SetUniqueEntry(i_Other.TimePlaying.FirstEntry());
    // From here on the other play's entries follow this one's, unsorted and with duplicates kept.
    Warnings.Merge(i_Other.Warnings);
    Errors.Merge(i_Other.Errors);
    FPS.Merge(i_Other.FPS);
    Batches.Merge(i_Other.Batches);
    SetPassCalls.Merge(i_Other.SetPassCalls);
    Triangles.Merge(i_Other.Triangles);
    SystemMemory.Merge(i_Other.SystemMemory);
    GC.Merge(i_Other.GC);
}

std::string QAReportData::ToJson() {
    // Runs before keyData and valueData are read, so that what it prepares in the map is what gets
    // written.
    LevelInfo.OnBeforeSerialize();
    Json values = Json::array();
    for (const QA_LevelInfo& info : LevelInfo.valueData)
        values.push_back(toJson(info));
    Json report{{"BuildInfo", toJson(BuildInfo)},
                {"DeviceInfo", toJson(DeviceInfo)},
                {"GlobalInfo", toJson(GlobalInfo)},
                {"LevelInfo", Json{{"keyData", LevelInfo.keyData}, {"valueData", std::move(values)}}}};
    return dump(report);
}

} // namespace QuarrixSDKSlim::QAReport
