/*
 * Collects performance samples and log messages into a report, then writes it as JSON and posts
 * it. Game events open and close a level's recording: samples and messages gather in TempLevelInfo
 * and are moved into Data when the level ends, while messages outside a level go straight to the
 * global lists. Log messages wait in an inbox until it is drained, so the code drains it before
 * each change of recording state and before an export. Export() serialises Data once, and the file
 * and the post both use that text.
 */
#include "devtools/QAReport.h"

#include <cmath>
#include <fstream>
#include <system_error>

#include "core/GameManagerBase.h"
#include "core/config/GameSettings.h"
#include "devtools/QAReportFormat.h"
#include "devtools/QAReportSystem.h"
#include "devtools/ShortcutsManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "storage/StorageManager.h"

namespace QuarrixSDKSlim::QAReport {

namespace {

constexpr std::size_t k_FrameTimeSamples = 15;
constexpr double k_BytesPerMegabyte = 1024.0 * 1024.0;

using Game = GameManagerBase;

// localtime_r fills the caller's own struct, where localtime would share a static one.
std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// Rounded to two decimals: 10,000,000 bytes are 9.5367 MB, which becomes 9.54.
float megabytes(std::uint64_t i_Bytes) {
    return float(std::round(double(i_Bytes) / k_BytesPerMegabyte * 100.0) / 100.0);
}

// A recorder without a value yet is written as "0".
std::string count(const QAReportRecorder& i_Recorder) {
    return std::to_string(std::llround(i_Recorder.LastValue().value_or(0.0)));
}

std::string megabytesText(const QAReportRecorder& i_Recorder) {
    return Format::Megabytes(std::uint64_t(i_Recorder.LastValue().value_or(0.0)));
}

bool isWarning(engine::LogType i_Type) {
    return i_Type == engine::LogType::Warning;
}

// Three log types count as errors. A type that is neither this nor a warning is dropped by
// OnLogMessage().
bool isError(engine::LogType i_Type) {
    return i_Type == engine::LogType::Error || i_Type == engine::LogType::Assertion ||
           i_Type == engine::LogType::Exception;
}

} // namespace

QAReport::QAReport()
    : LocalTime(localNow), m_MainThreadRecorder("Internal", "Main Thread", k_FrameTimeSamples),
      m_DrawCallsRecorder("Render", "Draw Calls Count", 1),
      m_SetPassCallsRecorder("Render", "SetPass Calls Count", 1),
      m_TrianglesRecorder("Render", "Triangles Count", 1),
      m_TotalUsedMemoryRecorder("Memory", "Total Used Memory", 1),
      m_GCReservedMemoryRecorder("Memory", "GC Reserved Memory", 1),
      m_LogInbox(std::make_shared<QAReportLogInbox>()) {}

void QAReport::onEnable() {
    Singleton::onEnable();
    if (!engine::Application::isDevelopmentBuild()) {
        gameObject().setActive(false);
        // Leaves before m_IsSubscribed is set, so a following onDisable() has nothing to undo.
        return;
    }
    m_IsSubscribed = true;
    Game::OnLevelStarted.subscribe(this, &QAReport::OnLevelStarted);
    Game::OnLevelCompleted.subscribe(this, &QAReport::OnLevelFinished);
    Game::OnLevelFailed.subscribe(this, &QAReport::OnLevelFinished);
    Game::OnLevelFailedNoContinue.subscribe(this, &QAReport::OnLevelFinished);
    Game::OnLevelReset.subscribe(this, &QAReport::OnLevelFinished);
    Game::OnGameReset.subscribe(this, &QAReport::OnLevelFinished);
    m_LogInbox->Open([this](const QAReportLogInbox::Message& i_Message) { OnLogMessage(i_Message); });

    for (QAReportRecorder* recorder :
         {&m_MainThreadRecorder, &m_DrawCallsRecorder, &m_SetPassCallsRecorder, &m_TrianglesRecorder,
          &m_TotalUsedMemoryRecorder, &m_GCReservedMemoryRecorder})
        recorder->Start();

    if (SaveReportButton)
        m_SaveButtonToken = SaveReportButton->onClick.subscribe(*this, [this] { Export(); });
    // Hidden until a level event offers it through OnLevelFinished().
    ShowSaveButton(false);
    // F8 does what the button does, while the button is offered.
    engine::Ref<QAReport> self(this);
    glidepath::ShortcutsManager::Instance().SetShortcut(k_SaveShortcutName, k_SaveShortcutKey, [self] {
        // The visibility test does not see a greyed-out button; during a post it is Export() that
        // turns the key press away.
        if (self && self->IsSaveButtonVisible()) self->Export();
    });
    // Done at the first enable only, so switching the object off and on keeps the original loading
    // figures.
    if (!m_IsSetUp) InitialSetUp();
}

// Undoes onEnable() step by step. A handler subscribed there needs its counterpart here, or the
// event would keep calling a disabled component.
void QAReport::onDisable() {
    if (m_IsSubscribed) {
        m_IsSubscribed = false;
        Game::OnLevelStarted.unsubscribe(this, &QAReport::OnLevelStarted);
        Game::OnLevelCompleted.unsubscribe(this, &QAReport::OnLevelFinished);
        Game::OnLevelFailed.unsubscribe(this, &QAReport::OnLevelFinished);
        Game::OnLevelFailedNoContinue.unsubscribe(this, &QAReport::OnLevelFinished);
        Game::OnLevelReset.unsubscribe(this, &QAReport::OnLevelFinished);
        Game::OnGameReset.unsubscribe(this, &QAReport::OnLevelFinished);
        m_LogInbox->Close();
        if (SaveReportButton && m_SaveButtonToken) SaveReportButton->onClick.unsubscribe(m_SaveButtonToken);
        // Zero means no subscription, so a later disable does not unsubscribe a stale token.
        m_SaveButtonToken = 0;
        // Asked only while it exists, as the manager may go first when the scene is torn down.
        if (!glidepath::ShortcutsManager::IsInstanceNull())
            glidepath::ShortcutsManager::Instance().SetShortcut(k_SaveShortcutName, k_SaveShortcutKey,
                                                                nullptr);
    }
    Singleton::onDisable();
}

void QAReport::InitialSetUp() {
    m_IsSetUp = true;
    // Everything from startup to this first enable counts as loading time.
    Data.GlobalInfo.LoadingTime = engine::Time::realtimeSinceStartup();
    Data.GlobalInfo.LoadingMemory = megabytes(System::UsedMemoryBytes());
    // This is the heap in use, while the GC series of a level records the heap reserved; the two
    // are different measures.
    Data.GlobalInfo.LoadingGC = megabytes(System::HeapInUseBytes());

    QA_BuildInfo& build = Data.BuildInfo;
    build.ReportVersion = QAReportVersion;
    build.Name = engine::Application::productName();
    // On this platform the store identifier is the application's identifier.
    const GameSettings* settings = GameSettings::Instance();
    build.BundleID = settings ? settings->General.GooglePlayId : "";
    build.Version = engine::Application::version();
    // The engine is built with the game and carries its version.
    build.EngineVersion = engine::Application::version();
    Data.DeviceInfo = System::ReadDeviceInfo();
}

// Multiplying a step count avoids the drift of a running sum. The count grows in fixedUpdate(), so
// this clock stands still while the component gets no fixed steps.
double QAReport::Now() const {
    return double(m_FixedSteps) * engine::Time::kFixedDeltaTime;
}

// Rounding absorbs the error of the division: with a step of 0.02 s, a quotient of 49.9999 still
// counts as 50 steps.
std::int64_t QAReport::StepsBetween(double i_From, double i_To) {
    return std::llround((i_To - i_From) / engine::Time::kFixedDeltaTime);
}

std::string QAReport::SecondsSinceLevelStart() const {
    return Format::Number(float(double(StepsBetween(m_LastTime, Now())) * engine::Time::kFixedDeltaTime));
}

std::string QAReport::PlayerPosition() const {
    return PlayerTransform ? Format::Position(PlayerTransform->transform().position()) : std::string();
}

void QAReport::OnLevelStarted() {
    // Must come before the flag and TempLevelInfo change, so that messages logged before the start
    // are not counted to the new level.
    m_LogInbox->Drain();
    RecordingLevel = true;
    m_LastTime = Now();
    // The first sample is therefore due one interval after the start, not at once.
    m_TimeToAddEntry = Now();
    // Starting again without an end event discards what the unfinished recording had gathered.
    TempLevelInfo = QA_LevelInfo{};
}

void QAReport::fixedUpdate() {
    Singleton::fixedUpdate();
    // Counted in every build state and outside levels too, and before the drain, so messages are
    // stamped with the current step.
    ++m_FixedSteps;
    m_LogInbox->Drain();
    if (!engine::Application::isDevelopmentBuild() || !RecordingLevel) return;
    const double elapsed = double(StepsBetween(m_TimeToAddEntry, Now())) * engine::Time::kFixedDeltaTime;
    // Strictly greater: at 0.02 s a step and a frequency of 1 s, 50 steps make exactly 1 s and are
    // not enough, so the sample falls on the 51st.
    if (elapsed > double(ReportFrequency)) AddSample();
}

void QAReport::update() {
    Singleton::update();
    // Drained here as well, so messages do not wait on frames that run no fixed step.
    m_LogInbox->Drain();
    // Milliseconds on the unscaled clock, so slow motion does not distort the frame rate; 60
    // frames a second push about 16.7.
    m_MainThreadRecorder.Push(double(engine::Time::unscaledDeltaTime()) * 1000.0);
}

void QAReport::AddSample() {
    // The next interval runs from this sample, so a late one shifts those after it instead of
    // causing a burst.
    m_TimeToAddEntry = Now();
    const engine::FrameStats& frame = engine::FrameStats::last();
    m_DrawCallsRecorder.Push(frame.drawCalls);
    m_SetPassCallsRecorder.Push(frame.materialSwitches);
    m_TrianglesRecorder.Push(double(frame.triangles));
    m_TotalUsedMemoryRecorder.Push(double(System::UsedMemoryBytes()));
    m_GCReservedMemoryRecorder.Push(double(System::HeapReservedBytes()));

    // Worked out once, so the six entries of a sample carry the same time and position and can be
    // matched up.
    const std::string stamp = SecondsSinceLevelStart();
    const std::string position = PlayerPosition();
    auto add = [&](QA_LevelDataEntries& o_List, std::string i_Value) {
        o_List.AddEntry({eLevelDataEntry::Values, std::move(i_Value), stamp, position, ""});
    };
    // The rate comes from averaged frame times, pushed by update(), so one odd frame weighs less.
    // The other series use the value pushed just above.
    add(TempLevelInfo.FPS, Format::FramesPerSecond(m_MainThreadRecorder.Average()));
    add(TempLevelInfo.Batches, count(m_DrawCallsRecorder));
    add(TempLevelInfo.SetPassCalls, count(m_SetPassCallsRecorder));
    add(TempLevelInfo.Triangles, count(m_TrianglesRecorder));
    add(TempLevelInfo.SystemMemory, megabytesText(m_TotalUsedMemoryRecorder));
    add(TempLevelInfo.GC, megabytesText(m_GCReservedMemoryRecorder));
}

void QAReport::OnLogMessage(const QAReportLogInbox::Message& i_Message) {
    if (!isWarning(i_Message.Type) && !isError(i_Message.Type)) return;
    QA_LevelDataEntry entry;
    entry.EntryType = eLevelDataEntry::Messages;
    // Text and stack trace are packed as JSON into the entry's single value.
    entry.Value = QA_LogMessages{i_Message.Text, i_Message.StackTrace}.ToJsonText();
    // Inside a level the stamp counts from the level's start; outside it, further down, from the
    // start of the step clock, with the level number in place of a position.
    if (RecordingLevel) {
        entry.TimeStamp = SecondsSinceLevelStart();
        entry.PlayerPos = PlayerPosition();
        (isError(i_Message.Type) ? TempLevelInfo.Errors : TempLevelInfo.Warnings).AddEntry(std::move(entry));
        return;
    }
    entry.TimeStamp = Format::Number(float(Now()));
    // A message may come at any moment, the scene's teardown included: the store is asked only
    // while it exists, never made for the purpose.
    if (!glidepath::StorageManager::IsInstanceNull())
        entry.LevelID = std::to_string(glidepath::StorageManager::Instance().CurrentLevel());
    (isError(i_Message.Type) ? Data.GlobalInfo.Errors : Data.GlobalInfo.Warnings).AddEntry(std::move(entry));
}

void QAReport::OnLevelFinished() {
    // Messages other threads logged before the end belong to the level.
    m_LogInbox->Drain();
    // End events can follow one another, such as a failure and then a reset. The first saves the
    // level and clears the flag; the next only shows the button again.
    if (RecordingLevel) {
        RecordingLevel = false;
        TempLevelInfo.TimePlaying.SetUniqueEntry(
            {eLevelDataEntry::SingleEntry, SecondsSinceLevelStart(), "", "", ""});
        // The level that ended: the game loop raises its events before it moves the stored level on.
        const int level = glidepath::StorageManager::Instance().CurrentLevel();
        // A level played again is merged into its earlier entry, so the report holds one entry for
        // each level number.
        auto found = Data.LevelInfo.find(level);
        if (found != Data.LevelInfo.end())
            found->second.Merge(TempLevelInfo);
        else
            Data.LevelInfo.emplace(level, TempLevelInfo);
    }
    ShowSaveButton(true);
}

std::filesystem::path QAReport::ReportFolder() {
    return engine::Application::dataDir() / k_ReportFolder;
}

// Name and version come from InitialSetUp(). The date is read at each call, so two calls may give
// different names.
std::string QAReport::ReportFileName() const {
    return Data.BuildInfo.Name + "_" + Data.BuildInfo.Version + "_" + Format::FileDate(LocalTime()) + ".json";
}

void QAReport::Export() {
    // One post at a time: a second press while the first is on its way would post the report twice.
    if (IsPosting()) return;
    m_LogInbox->Drain();
    // Only Data is serialised: a level still being recorded sits in TempLevelInfo and is not in
    // the export.
    m_ExportedJSON = Data.ToJson();
    const std::string name = ReportFileName();
    // After a failed write nothing is posted, and the last file name and its posted state still
    // describe the previous report.
    if (!WriteReport(ReportFolder() / name)) return;
    m_LastReportFile = name;
    m_IsReportPosted = false;
    Post(name);
}

bool QAReport::WriteReport(const std::filesystem::path& i_File) {
    // Written beside the target and renamed over it, so a failed write never leaves half a report
    // under the report's name.
    std::filesystem::path temporary = i_File;
    // "report.json" becomes "report.json.tmp" in the same folder, which keeps the rename within
    // one file system.
    temporary += ".tmp";
    std::error_code error;
    std::filesystem::create_directories(i_File.parent_path(), error);
    bool written = false;
    if (!error) {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << m_ExportedJSON << '\n';
        // Closed before the check, because buffered data may fail to reach the disk only at the
        // flush.
        out.close();
        written = bool(out);
        if (written) std::filesystem::rename(temporary, i_File, error);
    }
    if (written && !error) return true;
    // A separate code, so that the clean-up does not overwrite the error about to be logged. A
    // stream failure sets no code, and the message then has no bracketed reason.
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    engine::Log::notice(engine::LogType::Error, "QA report: could not write " + i_File.string() +
                                                    (error ? " (" + error.message() + ")" : std::string()) +
                                                    "; nothing was posted");
    return false;
}

void QAReport::Post(const std::string& i_FileName) {
    const GameSettings* settings = GameSettings::Instance();
    // Without an endpoint the export ends here: the report counts as not posted and the button
    // stays on offer.
    if (!settings || settings->QAReport.ChatEndpoint.empty()) {
        engine::Log::info("QA report: saved as " + i_FileName +
                          "; no chat endpoint is set, so it stays on the device");
        return;
    }
    engine::HttpRequest request;
    request.url = settings->QAReport.ChatEndpoint;
    if (!settings->QAReport.ChatToken.empty())
        request.headers.push_back("Authorization: Bearer " + settings->QAReport.ChatToken);
    request.owner = engine::Ref<engine::Object>(this);
    engine::HttpForm form = {
        {"channelId", settings->QAReport.ChannelId},
        {"bundleId", Data.BuildInfo.BundleID},
        {"title", i_FileName},
        {"fileName", i_FileName},
        {"text", m_ExportedJSON},
    };
    // The answer may arrive after this component is gone, so the callback tests a reference
    // instead of using a bare pointer.
    engine::Ref<QAReport> self(this);
    // Greyed out while the post is on its way.
    if (SaveReportButton) SaveReportButton->setInteractable(false);
    // Keeping the handle is what makes IsPosting() true and blocks a second export.
    m_PostRequest =
        engine::Http::postForm(std::move(request), std::move(form), [self](engine::HttpResult i_Result) {
            if (self) self->OnPosted(i_Result);
        });
}

void QAReport::OnPosted(const engine::HttpResult& i_Result) {
    // Cleared first, so that a new export is possible whatever the result.
    m_PostRequest = {};
    if (SaveReportButton) SaveReportButton->setInteractable(true);
    m_IsReportPosted = i_Result.ok();
    // Success hides the button until the next level event. After a failure it stays, and pressing
    // it builds and writes a fresh report rather than resending the old text.
    if (m_IsReportPosted) {
        ShowSaveButton(false);
        return;
    }
    // Kind and status only: the address and the token stay out of the log.
    engine::Log::notice(
        engine::LogType::Warning,
        std::string("QA report: the post failed (") + engine::httpErrorKindName(i_Result.error) +
            (i_Result.status ? ", status " + std::to_string(i_Result.status) : std::string()) +
            "); the report stays on the device and the save button stays");
}

void QAReport::ShowSaveButton(bool i_Visible) {
    if (SaveReportButton) SaveReportButton->gameObject().setActive(i_Visible);
}

bool QAReport::IsSaveButtonVisible() const {
    // A button under an inactive parent counts as hidden, and with no button assigned the shortcut
    // does nothing.
    return SaveReportButton && SaveReportButton->gameObject().activeInHierarchy();
}

} // namespace QuarrixSDKSlim::QAReport
