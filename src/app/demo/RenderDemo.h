#pragma once

#include <string_view>

namespace engine {
class Scene;
}

namespace glidepath {

// Builds a scene that shows every kind of thing the renderer draws: a lit, fogged low-poly
// landscape under a sky colour, a textured flyer with a trail, particles, a height line with a
// 3D label, an animated object, and a second camera's picture on a monitor in the corner.
// Keys, passed in with renderDemoKey: S toggles saturation, B toggles bloom, A fires the animated
// object's "Action" trigger (which also fires by itself every 3 seconds).
void buildRenderDemo(engine::Scene& scene);

// Applies one key press to a scene built by buildRenderDemo; false when the key does nothing.
bool renderDemoKey(engine::Scene& scene, std::string_view key);

} // namespace glidepath
