/*
 * Holds the process-wide settings and flags in one AppState that the static methods share without
 * a lock. quit() only sets a flag for the main loop to poll, whereas pause and focus changes are
 * stored and then announced through their events. openURL() goes to the recorder if there is one,
 * and otherwise starts a separate process.
 */
#include "engine/core/Application.h"

#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

struct AppState {
    // Empty means not chosen yet; dataDir() then fills in the default.
    std::filesystem::path dataDir;
#ifdef NDEBUG
    bool development = false;
#else
    bool development = true;
#endif
    bool headless = false;
    bool quit = false;
    bool paused = false;
    bool focused = true;
    std::function<void(const std::string&)> urlRecorder;
};

// Built on first use, so it also works when called from another static's initialiser.
AppState& state() {
    static AppState s;
    return s;
}

} // namespace

const char* Application::version() { return GLIDEPATH_VERSION; }

// A variable that is set but empty counts as unset: with XDG_DATA_HOME="" and HOME=/home/u the
// result is /home/u/.local/share/glidepath. With neither, it falls back to the working directory.
std::filesystem::path Application::defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "glidepath";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "glidepath";
    return std::filesystem::current_path() / "glidepath-data";
}

const std::filesystem::path& Application::dataDir() {
    if (state().dataDir.empty()) state().dataDir = defaultDataDir();
    return state().dataDir;
}

void Application::setDataDir(std::filesystem::path dir) { state().dataDir = std::move(dir); }
bool Application::isDevelopmentBuild() { return state().development; }
void Application::setDevelopmentBuild(bool d) { state().development = d; }
bool Application::isHeadless() { return state().headless; }
void Application::setHeadless(bool h) { state().headless = h; }

void Application::setUrlRecorder(std::function<void(const std::string&)> recorder) {
    state().urlRecorder = std::move(recorder);
}

void Application::openURL(const std::string& url) {
    if (state().urlRecorder) {
        state().urlRecorder(url);
        return;
    }
    // The URL is one argument of xdg-open; no shell ever sees it.
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Searches PATH and returns the error number directly instead of through errno. Passing
    // environ lets the child see the desktop session's variables.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::notice(LogType::Warning, "could not start xdg-open to open " + url);
        return;
    }
    // Reaped on a thread of its own, so the game never waits and no zombie is left behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

void Application::quit() { state().quit = true; }
bool Application::quitRequested() { return state().quit; }
void Application::clearQuitRequest() { state().quit = false; }

Event<bool>& Application::onPause() {
    static Event<bool> e;
    return e;
}

Event<bool>& Application::onFocus() {
    static Event<bool> e;
    return e;
}

bool Application::isPaused() { return state().paused; }
bool Application::isFocused() { return state().focused; }

// A repeated value raises nothing, so listeners hear only changes; a first call with false is
// silent. The flag is stored before the event, so a listener asking isPaused() gets the new value.
void Application::notifyPause(bool paused) {
    if (state().paused == paused) return;
    state().paused = paused;
    onPause().raise(paused);
}

// Works like notifyPause(), but focus starts as true, so the first event can only be a loss of
// focus.
void Application::notifyFocus(bool focused) {
    if (state().focused == focused) return;
    state().focused = focused;
    onFocus().raise(focused);
}

} // namespace engine
