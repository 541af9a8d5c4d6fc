/*
 * Appends JSON lines to one file per service and numbers them with a shared counter. write opens
 * the folder if the data directory has changed, builds the line, appends it through a cached
 * descriptor and then hands the same text to the collector. Opening a folder runs recover on its
 * .jsonl files, which yields the seq to continue from. One mutex guards the folder, descriptors,
 * counts and seq; openFolder, closeFiles and fileFor take no lock themselves and rely on their
 * callers for it.
 */
#include "engine/services/AnalyticsJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/AnalyticsPump.h"

namespace engine {

namespace {

constexpr std::size_t kTailBytes = 64 * 1024;

// The system may accept only part of the text, so this loops until nothing is left. A false result
// can therefore leave the start of a line in the file.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Reads [offset, offset + size) of the file.
std::string readAt(int fd, off_t offset, std::size_t size) {
    std::string data(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data.data() + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the end of the file; the result is then cut to the bytes that were read.
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    data.resize(done);
    return data;
}

// The seq of the last line of `text` that is a JSON object with an unsigned "seq".
std::uint64_t lastSeqIn(std::string_view text) {
    while (!text.empty()) {
        if (text.back() == '\n') text.remove_suffix(1);
        const std::size_t start = text.rfind('\n');
        const std::string_view line = start == std::string_view::npos ? text : text.substr(start + 1);
        // With exceptions switched off, a damaged line parses to a discarded value, which is no
        // object, and the search moves on to the line before it.
        const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        if (parsed.is_object() && parsed.contains("seq") && parsed["seq"].is_number_unsigned())
            return parsed["seq"].get<std::uint64_t>();
        if (start == std::string_view::npos) break;
        // The line break is kept so that the next round strips it. For a line with seq 4 followed
        // by a line "abc", the first round rejects "abc" and the second answers 4.
        text = text.substr(0, start + 1);
    }
    return 0;
}

} // namespace

AnalyticsJournal& AnalyticsJournal::instance() {
    static AnalyticsJournal journal;
    return journal;
}

AnalyticsJournal::~AnalyticsJournal() {
    closeFiles();
}

void AnalyticsJournal::configure(const AnalyticsSettings& settings, std::string token) {
    m_collector.configure(settings, std::move(token));
    std::lock_guard<std::mutex> lock(m_mutex);
    // If the folder is unchanged, the open files, counts and seq carry on, and only the collector
    // starts over.
    if (m_folder != directory()) openFolder();
}

void AnalyticsJournal::attach(Scene& scene) {
    scene.serviceOrAdd<AnalyticsPump>();
}

std::filesystem::path AnalyticsJournal::directory() {
    return Application::dataDir() / "analytics";
}

std::filesystem::path AnalyticsJournal::path(const std::string& service) {
    return directory() / (service + ".jsonl");
}

std::uint64_t AnalyticsJournal::recover(const std::filesystem::path& file) {
    // Without O_CREAT a missing file is not created here; it simply answers 0.
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat info {};
    std::uint64_t seq = 0;
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        const off_t size = info.st_size;
        // Where the last whole line ends: scan back from the end for a line break.
        off_t end = size;
        std::string tail;
        for (off_t chunkEnd = size; chunkEnd > 0;) {
            const off_t chunkStart = chunkEnd > static_cast<off_t>(kTailBytes) ? chunkEnd - kTailBytes : 0;
            const std::string chunk = readAt(fd, chunkStart, static_cast<std::size_t>(chunkEnd - chunkStart));
            const std::size_t brk = chunk.rfind('\n');
            if (brk != std::string::npos) {
                // One past the line break: in a file of 100 bytes whose last break is at offset
                // 79, end becomes 80 and the final 20 bytes are cut.
                end = chunkStart + static_cast<off_t>(brk) + 1;
                break;
            }
            // No break in this piece, so the search moves one piece towards the start. If none is
            // found at all, end stays 0 and the whole file is cut.
            end = 0;
            chunkEnd = chunkStart;
        }
        if (end < size) {
            if (::ftruncate(fd, end) == 0)
                Log::notice(LogType::Warning, "analytics: cut a torn last line off " + file.string());
        }
        if (end > 0) {
            const off_t from = end > static_cast<off_t>(kTailBytes) ? end - kTailBytes : 0;
            seq = lastSeqIn(readAt(fd, from, static_cast<std::size_t>(end - from)));
            // The last 64 KiB usually hold the answer. If they lie inside one very long line, they
            // may show no seq, so the whole file is read. Zero can stand for "none" because write
            // numbers from 1.
            if (seq == 0 && from > 0) seq = lastSeqIn(readAt(fd, 0, static_cast<std::size_t>(end)));
        }
    }
    ::close(fd);
    return seq;
}

void AnalyticsJournal::closeFiles() {
    for (auto& [service, fd] : m_files)
        if (fd >= 0) ::close(fd);
    m_files.clear();
}

void AnalyticsJournal::openFolder() {
    closeFiles();
    // Set before the files are visited, so a folder that cannot be read is not tried again on
    // every write.
    m_folder = directory();
    m_lines.clear();
    m_seq = 0;
    std::error_code ec;
    // A folder that does not exist yet sets ec and gives an empty loop, which leaves seq at 0.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder, ec)) {
        if (entry.path().extension() != ".jsonl") continue;
        m_seq = std::max(m_seq, recover(entry.path()));
    }
}

int AnalyticsJournal::fileFor(const std::string& service) {
    auto it = m_files.find(service);
    if (it != m_files.end()) return it->second;
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    const std::filesystem::path file = m_folder / (service + ".jsonl");
    // Reopened after a failed write: whatever part of a line reached the file goes first.
    recover(file);
    // O_APPEND puts each write at the current end of the file, including after recover has
    // shortened it.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    // A failed open is retried on the next write (the folder may become writable).
    if (fd >= 0) m_files[service] = fd;
    return fd;
}

void AnalyticsJournal::write(const std::string& service, const std::string& call,
                             const nlohmann::ordered_json& fields) {
    std::string text;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_folder != directory()) openFolder();
        nlohmann::ordered_json line;
        // The number is taken before the write is tried, so a failed write leaves a gap in the
        // file and its number is not given out twice.
        line["seq"] = ++m_seq;
        // Milliseconds are plenty, and hide the float dust of summing frame lengths.
        line["t"] = std::round(Time::realtimeAsDouble() * 1000.0) / 1000.0;
        line["call"] = call;
        // Anything but an object adds nothing. A field named like one of the three keys above
        // replaces that value in its place.
        if (fields.is_object())
            for (const auto& [key, value] : fields.items())
                line[key] = value;
        // Texts from outside (attribution data, error messages) may hold broken UTF-8.
        text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        const int fd = fileFor(service);
        // An unwritable data folder loses the journal, never the game.
        if (fd >= 0) {
            if (writeAll(fd, text + '\n')) {
                ++m_lines[service];
            } else {
                ::close(fd);
                // Forgetting the descriptor sends the next write for this service through fileFor,
                // where the file is repaired and reopened.
                m_files.erase(service);
            }
        }
    }
    // Done after the lock is released. The collector gets the line even when the file could not
    // take it.
    m_collector.add(service, std::move(text));
}

std::map<std::string, std::uint64_t> AnalyticsJournal::linesWritten() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::map<std::string, std::uint64_t> lines;
    for (const char* service : kServices)
        lines[service] = 0;
    // Services outside kServices are added to the result once they have written a line.
    for (const auto& [service, count] : m_lines)
        lines[service] = count;
    return lines;
}

std::uint64_t AnalyticsJournal::lastSeq() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_seq;
}

void AnalyticsJournal::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    closeFiles();
    // An empty folder differs from directory(), which is what makes the next write or configure
    // reopen it. The collector keeps its queue and settings.
    m_folder.clear();
    m_lines.clear();
    m_seq = 0;
}

} // namespace engine
