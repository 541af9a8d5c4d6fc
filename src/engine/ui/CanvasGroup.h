#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// An opacity group: its alpha multiplies everything drawn below it; with interactable off the
// controls below it ignore the pointer (they still block it); with blocksRaycasts off the whole
// subtree is transparent to the pointer. A disabled group has no effect.
class CanvasGroup : public Cloneable<CanvasGroup, Behaviour> {
  public:
    float alpha() const { return m_alpha; }
    void setAlpha(float alpha) { m_alpha = clamp01(alpha); }
    bool interactable() const { return m_interactable; }
    void setInteractable(bool v) { m_interactable = v; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void setBlocksRaycasts(bool v) { m_blocksRaycasts = v; }

    // False when a live group on the object or an ancestor has interactable off.
    static bool allowsInteraction(const GameObject& object);
    // Product of the alphas of live groups on the object and its ancestors.
    static float combinedAlpha(const GameObject& object);

  private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
};

} // namespace engine
