#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ComponentCast.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;
class Scene;

// Routes every pointer event of engine::Input to the UI of one scene, the moment it arrives.
//
// An event goes to the topmost graphic under the pointer: canvases from the highest
// sortingOrder down, within a canvas later siblings before earlier ones and children before
// their parent, skipping subtrees under an opacity group with blocksRaycasts off and graphics
// with raycastTarget off. From that graphic's object the event climbs to the nearest object
// with a handler for it.
//
// A press keeps its object until the release: the release (pointer up) goes to it wherever the
// pointer is, a click only when the release is over the same click handler, and once the
// pointer has moved dragThreshold pixels from the press the drag handler gets begin-drag, drag
// on each move and end-drag after the release.
class EventSystem : public SceneService {
  public:
    explicit EventSystem(Scene& scene);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The scene's event system, added on first use.
    static EventSystem& of(Scene& scene);

    float dragThreshold() const { return m_dragThreshold; }
    void setDragThreshold(float pixels) { m_dragThreshold = pixels; }

    void handle(const PointerEvent& event);
    // The topmost graphic under a window pixel over every canvas, or null.
    Graphic* raycast(Vec2 window) const;
    // Whether the pointer is over a UI element that takes raycasts.
    bool isPointerOverUi() const;
    const PointerEventData& pointer() const { return m_data; }

    // The nearest object, from `from` up through its parents, with a live component
    // implementing H; null when none.
    template <class H> static GameObject* handlerFor(GameObject* from) {
        for (GameObject* go = from; go;
             go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr)
            for (const auto& c : go->components())
                if (c->isLive() && componentCast<H>(c.get())) return go;
        return nullptr;
    }

  private:
    template <class H, class Fn> void execute(const Ref<GameObject>& target, Fn call);
    void press(GameObject* hit);
    void move(GameObject* hit);
    void release(GameObject* hit);
    void updateHover(GameObject* hit);

    Scene& m_scene;
    mutable CanvasOrder m_canvases; // raycast's
    // execute's lists of handlers, one per nesting depth (a handler may raise another event),
    // kept so that routing an event allocates nothing.
    std::vector<std::unique_ptr<std::vector<Ref<Component>>>> m_handlerLists;
    std::size_t m_executeDepth = 0;
    std::uint64_t m_token = 0;
    float m_dragThreshold = 5.0f;
    PointerEventData m_data;
    Ref<GameObject> m_pressClick; // the click handler under the press
    Ref<GameObject> m_hovered;
};

} // namespace engine
