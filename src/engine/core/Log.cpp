#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <mutex>
#include <string>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    bool enabled = true;
    bool quiet = false;
    Log::Hook hook;
    std::FILE* file = nullptr;
};

LogState& state() {
    static LogState s;
    return s;
}

// Errors, failed assertions and exceptions carry the call stack that raised them (function
// names need -rdynamic; otherwise addresses, which addr2line can read).
std::string stackTrace(LogType type) {
    if (type == LogType::Log || type == LogType::Warning) return {};
    void* frames[32];
    int count = backtrace(frames, 32);
    char** names = backtrace_symbols(frames, count);
    if (!names) return {};
    std::string trace;
    for (int i = 2; i < count; ++i) { // skip stackTrace() and write()
        trace += names[i];
        trace += '\n';
    }
    std::free(names);
    return trace;
}

void write(LogType type, std::string_view text, bool print = true) {
    LogState& s = state();
    Log::Hook hook;
    {
        std::lock_guard lock(s.mutex);
        if (print && !s.quiet)
            std::fprintf(stderr, "[%s] %.*s\n", logTypeName(type), int(text.size()), text.data());
        if (print && s.file) {
            std::fprintf(s.file, "[%s] %.*s\n", logTypeName(type), int(text.size()), text.data());
            std::fflush(s.file);
        }
        hook = s.hook;
    }
    // Called outside the lock so a hook may log again.
    if (hook) hook(text, stackTrace(type), type);
}

} // namespace

const char* logTypeName(LogType type) {
    switch (type) {
    case LogType::Log: return "log";
    case LogType::Warning: return "warning";
    case LogType::Error: return "error";
    case LogType::Assertion: return "assertion";
    case LogType::Exception: return "exception";
    }
    return "log";
}

void Log::message(LogType type, std::string_view text) {
    if (enabled()) {
        write(type, text);
        return;
    }
    // Switched off, warnings and errors are still handed to the hook (the QA report listens
    // there), but nothing is printed or written.
    if (type != LogType::Log) write(type, text, false);
}

void Log::info(std::string_view text) { message(LogType::Log, text); }
void Log::warning(std::string_view text) { message(LogType::Warning, text); }
void Log::error(std::string_view text) { message(LogType::Error, text); }
void Log::assertion(std::string_view text) { message(LogType::Assertion, text); }
void Log::exception(std::string_view text) { message(LogType::Exception, text); }

void Log::notice(LogType type, std::string_view text) { write(type, text); }

void Log::setEnabled(bool on) {
    std::lock_guard lock(state().mutex);
    state().enabled = on;
}

bool Log::enabled() {
    std::lock_guard lock(state().mutex);
    return state().enabled;
}

void Log::setHook(Hook hook) {
    std::lock_guard lock(state().mutex);
    state().hook = std::move(hook);
}

void Log::setQuiet(bool quiet) {
    std::lock_guard lock(state().mutex);
    state().quiet = quiet;
}

void Log::setFile(const std::string& path) {
    std::lock_guard lock(state().mutex);
    LogState& s = state();
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

} // namespace engine
