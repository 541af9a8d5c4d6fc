#include "engine/ui/UiSystem.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

UiSystem::UiSystem(Scene& scene) : m_scene(scene) {}

UiSystem& UiSystem::of(Scene& scene) {
    EventSystem::of(scene);
    if (UiSystem* ui = scene.service<UiSystem>()) return *ui;
    UiSystem& ui = scene.addService<UiSystem>(scene);
    UiRenderer::of(scene); // the frame's UI reaches the screen through the renderer's overlays
    return ui;
}

void UiSystem::lateUpdate() {
    updateLayout();
}

void UiSystem::updateLayout() {
    for (Canvas* c : m_canvases.of(m_scene))
        c->updateLayout();
}

const std::vector<UiDrawList>& UiSystem::buildDrawLists() {
    const std::vector<Canvas*>& canvases = m_canvases.of(m_scene);
    m_lists.resize(canvases.size()); // kept between frames so their buffers are reused
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        canvases[i]->updateLayout();
        canvases[i]->buildDrawList(m_lists[i]);
    }
    return m_lists;
}

} // namespace engine
