/*
 * Keeps the named builders, the one active scene and at most one pending load in a single static
 * state. loadScene builds and activates within the call, while loadSceneAsync leaves a request
 * that repeated advance calls first build and later activate. Both paths end in activate, which
 * fixes the order of teardown and start.
 */
#include "engine/runtime/SceneManager.h"

#include <map>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct SceneState {
    std::map<std::string, SceneManager::Builder> builders;
    std::unique_ptr<Scene> active;
    std::string activeName;
    std::shared_ptr<AsyncSceneLoad> pending;
};

SceneState& state() {
    static SceneState s;
    return s;
}

SceneManager::Builder& builderFor(const std::string& name) {
    auto it = state().builders.find(name);
    if (it == state().builders.end()) throw std::invalid_argument("no scene named \"" + name + "\"");
    return it->second;
}

// The name and level time are set before start runs, so code in start already sees the new scene
// as the active one.
void activate(std::unique_ptr<Scene> scene, const std::string& name) {
    // The old scene tears down first, so its objects unsubscribe before the new ones wake.
    state().active.reset();
    state().active = std::move(scene);
    state().activeName = name;
    Time::markLevelLoaded();
    state().active->start();
}

} // namespace

void SceneManager::registerScene(std::string name, Builder build) { state().builders[std::move(name)] = std::move(build); }

bool SceneManager::hasScene(const std::string& name) { return state().builders.contains(name); }

// The new scene is built before the old one goes, so a builder that throws leaves the old scene
// active.
Scene& SceneManager::loadScene(const std::string& name) {
    Builder& build = builderFor(name);
    auto scene = std::make_unique<Scene>();
    build(*scene);
    activate(std::move(scene), name);
    return *state().active;
}

// A new request replaces one still pending, and advance then works on the latest alone.
std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(const std::string& name) {
    builderFor(name); // an unknown name fails now, not frames later
    state().pending = std::make_shared<AsyncSceneLoad>(name);
    return state().pending;
}

Scene* SceneManager::activeScene() { return state().active.get(); }
const std::string& SceneManager::activeSceneName() { return state().activeName; }

bool SceneManager::advance() {
    std::shared_ptr<AsyncSceneLoad> load = state().pending;
    if (!load) return false;
    if (!load->m_scene) {
        // Built in one go between two frames; the progress reports it as ready on the next frame.
        load->m_scene = std::make_unique<Scene>();
        builderFor(load->m_name)(*load->m_scene);
        load->m_progress = 0.9f;
        return false;
    }
    if (!load->m_allowActivation) return false;
    // Cleared before activation, so a load requested from the new scene's start is kept for later
    // calls.
    state().pending.reset();
    load->m_progress = 1.0f;
    load->m_done = true;
    activate(std::move(load->m_scene), load->m_name);
    return true;
}

// Registered builders stay, so scenes can be loaded again afterwards.
void SceneManager::shutdown() {
    state().pending.reset();
    state().active.reset();
    state().activeName.clear();
}

} // namespace engine
