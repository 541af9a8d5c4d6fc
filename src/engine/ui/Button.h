#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// A tappable control. A click (press and release over the button) raises onClick while the
// button is interactable: its own flag on, no opacity group above it with interactable off, and
// the behaviour live. The raw pointer events (down, up, click, drag) are raised for code
// whatever the interactable state, as they arrive; subclasses override the hooks and call
// the base. The target graphic (the first graphic on the button's object unless set) is tinted
// with the colour of the current state.
class Button : public Cloneable<Button, Behaviour>,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler,
               public BeginDragHandler,
               public DragHandler,
               public EndDragHandler,
               public PointerEnterHandler,
               public PointerExitHandler {
  public:
    enum class State { Normal, Highlighted, Pressed, Disabled };
    struct ColorBlock {
        Color normal{1.0f};
        Color highlighted{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
        Color pressed{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
        Color disabled{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};
        float colorMultiplier = 1.0f;
    };

    Button() = default;
    Button(const Button& other);
    void remapReferences(const CloneMap& map) override { m_targetGraphic = map.map(m_targetGraphic); }

    bool interactable() const { return m_interactable; }
    void setInteractable(bool v);
    bool isInteractable() const;

    const ColorBlock& colors() const { return m_colors; }
    void setColors(const ColorBlock& c);
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* g) { m_targetGraphic = Ref<Graphic>(g); }
    State state() const;

    Event<> onClick;
    Event<const PointerEventData&> downEvent;
    Event<const PointerEventData&> upEvent;
    Event<const PointerEventData&> clickEvent;
    Event<const PointerEventData&> beginDragEvent;
    Event<const PointerEventData&> dragEvent;
    Event<const PointerEventData&> endDragEvent;

    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onPointerClick(const PointerEventData& e) override;
    void onBeginDrag(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void onEndDrag(const PointerEventData& e) override;
    void onPointerEnter(const PointerEventData& e) override;
    void onPointerExit(const PointerEventData& e) override;

  protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;
    // Tints the target graphic for the current state.
    void applyState();

  private:
    Ref<Graphic> m_targetGraphic;
    ColorBlock m_colors;
    bool m_interactable = true;
    bool m_down = false;
    bool m_hovered = false;
};

} // namespace engine
