#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Scene.h"

namespace engine {

// A scene being prepared in the background. It becomes the active scene at the end of a
// frame once it is built and its activation is allowed.
class AsyncSceneLoad {
public:
    explicit AsyncSceneLoad(std::string name) : m_name(std::move(name)) {}
    const std::string& sceneName() const { return m_name; }
    // 0 to 0.9 while building, 0.9 when built and waiting for activation, 1 when active.
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    void setAllowSceneActivation(bool allow) { m_allowActivation = allow; }
    bool allowSceneActivation() const { return m_allowActivation; }

private:
    friend class SceneManager;
    std::string m_name;
    float m_progress = 0;
    bool m_done = false;
    bool m_allowActivation = true;
    std::unique_ptr<Scene> m_scene;
};

// Named scenes and the switch between them. The runtime owns the active scene; a switch
// happens between frames, so no object of the old scene runs after it.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void registerScene(std::string name, Builder build);
    static bool hasScene(const std::string& name);
    // Replaces the active scene at once (start-up and tests).
    static Scene& loadScene(const std::string& name);
    // Builds the scene over the next frames and activates it when allowed.
    static std::shared_ptr<AsyncSceneLoad> loadSceneAsync(const std::string& name);
    static Scene* activeScene();
    static const std::string& activeSceneName();

    // Runtime side: called between frames; builds pending scenes and performs a due switch.
    // Returns true when the active scene changed.
    static bool advance();
    static void shutdown();
};

} // namespace engine
