#pragma once

#include <functional>

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace QuarrixSDKSlim {

// An object template: a prefab function that builds one object tree in a scene. The scene code
// sets these; an unset template is none.
using ObjectTemplate = std::function<engine::GameObject&(engine::Scene&)>;

} // namespace QuarrixSDKSlim
