#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace engine {

// What the running program knows about itself and the platform around it.
class Application {
public:
    static constexpr const char* kProductName = "Glidepath";
    static const char* productName() { return kProductName; }
    static const char* version();

    // Where saved data lives: --data-dir, else $XDG_DATA_HOME/glidepath, else ~/.local/share/glidepath.
    static const std::filesystem::path& dataDir();
    static void setDataDir(std::filesystem::path dir);
    static std::filesystem::path defaultDataDir();

    static bool isDevelopmentBuild();
    static void setDevelopmentBuild(bool development);

    static bool isHeadless();
    static void setHeadless(bool headless);

    // Opens a web or store page in the desktop's browser (xdg-open, spawned without a shell).
    // With a recorder installed (tests, headless runs) the URL is handed to it instead.
    static void openURL(const std::string& url);
    static void setUrlRecorder(std::function<void(const std::string&)> recorder);

    static void quit();
    static bool quitRequested();
    static void clearQuitRequest();

    // Raised by the runtime when the window loses or regains the player.
    static Event<bool>& onPause();
    static Event<bool>& onFocus();
    static bool isPaused();
    static bool isFocused();
    static void notifyPause(bool paused);
    static void notifyFocus(bool focused);
};

} // namespace engine
