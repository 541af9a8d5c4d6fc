#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "devtools/QAReportLogInbox.h"
#include "devtools/QAReportRecorder.h"
#include "devtools/QAReportTypes.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/net/Http.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

namespace QuarrixSDKSlim::QAReport {

// The QA report of development builds. While a level is played it samples the frame rate, the
// renderer's counters and memory on the fixed-step clock, and collects the warnings and errors
// of the log; after a level ends it offers a save button (and F8) that writes the whole report
// as JSON into the data folder and posts it to the chat endpoint of the settings. In a release
// build the component switches its object off as soon as it is enabled.
class QAReport : public Singleton<QAReport> {
  public:
    static constexpr const char* k_SaveShortcutName = "Save QA Report";
    static constexpr const char* k_SaveShortcutKey = "F8";
    // The report folder, inside the data folder.
    static constexpr const char* k_ReportFolder = "Quarrix QA Report/JSON";

    float ReportFrequency = 1.0f; // seconds between samples
    std::string QAReportVersion;
    engine::Ref<engine::Button> SaveReportButton;
    engine::Ref<engine::GameObject> PlayerTransform; // whose position is recorded; optional
    QAReportData Data;
    QA_LevelInfo TempLevelInfo;
    bool RecordingLevel = false;
    // The local date and time put into the file name.
    std::function<std::tm()> LocalTime;

    QAReport();

    void OnLevelStarted();
    // Any of the five events that end a level (or restart it): saves a level being recorded,
    // and offers the save button in every case.
    void OnLevelFinished();
    // The save button: writes the report and posts it.
    void Export();

    // Where the next export writes, and under which name.
    static std::filesystem::path ReportFolder();
    std::string ReportFileName() const;

    bool IsSaveButtonVisible() const;
    // The name of the last report written, empty before the first.
    const std::string& LastReportFile() const { return m_LastReportFile; }
    // Whether the last report written was accepted by the chat endpoint.
    bool IsReportPosted() const { return m_IsReportPosted; }
    bool IsPosting() const { return engine::Http::pending(m_PostRequest); }
    const std::string& ExportedJSON() const { return m_ExportedJSON; }

  protected:
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void update() override;

  private:
    void InitialSetUp();
    void AddSample();
    void OnLogMessage(const QAReportLogInbox::Message& i_Message);
    bool WriteReport(const std::filesystem::path& i_File);
    void Post(const std::string& i_FileName);
    void OnPosted(const engine::HttpResult& i_Result);
    void ShowSaveButton(bool i_Visible);

    // Seconds since the scene was loaded on the fixed-step clock, and the whole steps between two
    // such times: "more than a second" is decided on steps, never on summed floats.
    double Now() const;
    static std::int64_t StepsBetween(double i_From, double i_To);
    std::string SecondsSinceLevelStart() const;
    std::string PlayerPosition() const;

    double m_LastTime = 0.0;       // level start
    double m_TimeToAddEntry = 0.0; // last sample
    std::int64_t m_FixedSteps = 0;

    QAReportRecorder m_MainThreadRecorder;
    QAReportRecorder m_DrawCallsRecorder;
    QAReportRecorder m_SetPassCallsRecorder;
    QAReportRecorder m_TrianglesRecorder;
    QAReportRecorder m_TotalUsedMemoryRecorder;
    QAReportRecorder m_GCReservedMemoryRecorder;

    std::string m_ExportedJSON;
    std::string m_LastReportFile;
    bool m_IsReportPosted = false;
    bool m_IsSetUp = false;
    bool m_IsSubscribed = false;
    engine::HttpHandle m_PostRequest;
    engine::Event<>::Token m_SaveButtonToken = 0;
    std::shared_ptr<QAReportLogInbox> m_LogInbox;
};

} // namespace QuarrixSDKSlim::QAReport
