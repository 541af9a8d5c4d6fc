#pragma once

#include <vector>

#include "engine/core/SceneService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Scene;

// The UI's place in a scene's frame: after every lateUpdate it lays out each canvas, so code
// reading UI positions in the next frame sees this frame's layout, and it builds the frame's
// draw lists for the renderer. Adding it also adds the scene's EventSystem and its UiRenderer.
class UiSystem : public SceneService {
  public:
    explicit UiSystem(Scene& scene);

    // The scene's UI system, added (with its event system) on first use.
    static UiSystem& of(Scene& scene);

    void lateUpdate() override;
    // Lays out every live root canvas.
    void updateLayout();
    // One list per live root canvas, in drawing order: world-space canvases (for their cameras),
    // then screen overlays by ascending sortingOrder. Valid until the next call.
    const std::vector<UiDrawList>& buildDrawLists();

  private:
    Scene& m_scene;
    std::vector<UiDrawList> m_lists;
    CanvasOrder m_canvases;
};

} // namespace engine
