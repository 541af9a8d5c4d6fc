#pragma once

namespace engine {
class Scene;
}

namespace glidepath {

// Builds a scene that shows every UI widget on one screen: text in three sizes with rich
// text, filled images at several fills, the procedural icons, a slider, buttons that react,
// and a panel that fades through its opacity group. Every click plays a sound.
void buildUiDemo(engine::Scene& scene);

} // namespace glidepath
