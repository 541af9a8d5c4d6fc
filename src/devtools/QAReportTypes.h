#pragma once

#include <string>
#include <vector>

#include "core/utils/SerializedDictionary.h"

namespace QuarrixSDKSlim::QAReport {

enum class eLevelDataEntry { SingleEntry = 0, Messages = 1, Values = 2 };

// One line of the report: a value with when and where it was taken. Everything is text, numbers
// written in the C locale.
struct QA_LevelDataEntry {
    eLevelDataEntry EntryType = eLevelDataEntry::SingleEntry;
    std::string Value;
    std::string TimeStamp;
    std::string PlayerPos;
    std::string LevelID;

    bool operator==(const QA_LevelDataEntry&) const = default;
};

struct QA_LevelDataEntries {
    std::vector<QA_LevelDataEntry> Entries;

    void AddEntry(QA_LevelDataEntry i_Entry);
    // The list holds this entry alone afterwards.
    void SetUniqueEntry(QA_LevelDataEntry i_Entry);
    // Appends all of the other's entries.
    void Merge(const QA_LevelDataEntries& i_Other);
    // The first entry, or an empty one.
    QA_LevelDataEntry FirstEntry() const;
};

// A log message as it is stored in an entry's value: its own JSON text.
struct QA_LogMessages {
    std::string Log;
    std::string StackTrace;

    std::string ToJsonText() const;
};

// What one level (all plays of it) cost.
struct QA_LevelInfo {
    QA_LevelDataEntries TimePlaying;
    QA_LevelDataEntries Warnings;
    QA_LevelDataEntries Errors;
    QA_LevelDataEntries FPS;
    QA_LevelDataEntries Batches;
    QA_LevelDataEntries SetPassCalls;
    QA_LevelDataEntries Triangles;
    QA_LevelDataEntries SystemMemory;
    QA_LevelDataEntries GC;

    // Another play of the same level: the longer play time stays, every list gains the other's.
    void Merge(const QA_LevelInfo& i_Other);
};

struct QA_BuildInfo {
    std::string ReportVersion;
    std::string Name;
    std::string BundleID;
    std::string Version;
    std::string EngineVersion;
};

struct QA_DeviceInfo {
    std::string OS;
    std::string CPU;
    std::string SystemMemory; // MB
    std::string GPU;
    std::string GPU_Memory; // MB
    std::string GraphicsAPI;
    std::string Resolution; // "height / width"
    std::string ScreenSize; // ~4.7"
};

// Loading cost, and the messages logged outside a level.
struct QA_GlobalInfo {
    float LoadingTime = 0.0f;   // seconds since start-up when recording began
    float LoadingMemory = 0.0f; // MB
    float LoadingGC = 0.0f;     // MB
    QA_LevelDataEntries Warnings;
    QA_LevelDataEntries Errors;
};

// Level number to what its plays cost.
using DictionaryLevelNumberLevelInfo = SerializedDictionary<int, QA_LevelInfo>;

struct QAReportData {
    QA_BuildInfo BuildInfo;
    QA_DeviceInfo DeviceInfo;
    QA_GlobalInfo GlobalInfo;
    DictionaryLevelNumberLevelInfo LevelInfo;

    // The report as one line of JSON: members in the order above, enumerations as integers,
    // the level map as its parallel lists keyData and valueData.
    std::string ToJson();
};

} // namespace QuarrixSDKSlim::QAReport
