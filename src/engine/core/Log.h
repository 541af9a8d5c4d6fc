#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Log, Warning, Error, Assertion, Exception };

const char* logTypeName(LogType type);

// The engine's log. The game's diagnostic messages can be switched off as a whole;
// platform notices (a recovered store, a bad data file, no audio device) always reach
// stderr and the log file, because the player or developer has to see them.
class Log {
public:
    using Hook = std::function<void(std::string_view text, std::string_view stackTrace, LogType type)>;

    // Diagnostic messages. While the log is switched off they are not printed or written, and
    // only warnings and errors still reach the hook.
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void assertion(std::string_view text);
    static void exception(std::string_view text);
    static void message(LogType type, std::string_view text);

    // Platform notice: always written to stderr and the log file, and passed to the hook.
    static void notice(LogType type, std::string_view text);

    static void setEnabled(bool enabled);
    static bool enabled();

    // Every message that is written also goes to the hook (one at a time; replaces the previous).
    static void setHook(Hook hook);

    // Also append every written line to this file ("" closes it).
    static void setFile(const std::string& path);

    // Keep stderr quiet (tests); the hook and the file still receive everything.
    static void setQuiet(bool quiet);
};

} // namespace engine
