#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace glidepath {

// A command line that cannot be run; main prints it with the usage line and exits 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    enum class Verb { Play, Prefs, LevelsCheck, Help, Version };
    Verb verb = Verb::Play;
    std::vector<std::string> verbArgs; // words after "prefs" or "levels check"

    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> levelsDir;
    std::optional<std::filesystem::path> configFile;
    std::optional<std::filesystem::path> settingsFile;
    std::optional<std::filesystem::path> servicesFile;
    std::optional<std::uint32_t> seed;
    bool development = false;
    bool headless = false;
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds;
    // Stop once this many levels have ended (completed, or failed with no continue).
    std::optional<int> stopAfterLevels;
    // The autopilot plays the game through the same input a player uses.
    bool autopilot = false;
    // A seeded random player taps, drags and presses development keys instead.
    bool monkey = false;
    std::optional<std::filesystem::path> inputFile;
    std::optional<std::filesystem::path> recordFile;
    std::optional<std::filesystem::path> replayFile;
    std::optional<std::filesystem::path> screenshot;
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    std::optional<std::string> demo;
};

// Throws UsageError with a message naming the offending word.
CommandLine parseCommandLine(const std::vector<std::string>& args);

const char* usageLine();
const char* helpText();

} // namespace glidepath
