#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Gradient.h"
#include "world/AnimatorBase.h"

namespace engine {
class MeshRenderer;
class UiImage;
} // namespace engine

namespace glidepath {

// Runs its colour gradient over Duration seconds on a flat sprite in the world (a renderer's
// own material) or, without one, on a user-interface image. Every start and every reset begin
// at the gradient's first colour.
class SpriteColorChanger : public AnimatorBase {
  public:
    engine::Ref<engine::MeshRenderer> m_SpriteRenderer;
    engine::Ref<engine::UiImage> m_Image;
    engine::Gradient m_Gradient;

    void ResetValues() override;
    void StartAnimation() override;

  private:
    void setColour(const engine::Vec4& i_Colour);
};

} // namespace glidepath
