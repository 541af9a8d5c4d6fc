/*
 * Feeds colours from a gradient tween to setColour, which passes them to whichever target is
 * assigned.
 */
#include "world/SpriteColorChanger.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"

namespace glidepath {

void SpriteColorChanger::setColour(const engine::Vec4& i_Colour) {
    // The renderer wins when both are set and the image is then left alone; with neither, nothing
    // happens.
    if (engine::MeshRenderer* sprite = m_SpriteRenderer.get())
        sprite->instanceMaterial().colour = i_Colour;
    else if (engine::UiImage* image = m_Image.get())
        image->setColor(i_Colour);
}

void SpriteColorChanger::ResetValues() {
    AnimatorBase::ResetValues();
    setColour(m_Gradient.evaluate(0.0f));
}

void SpriteColorChanger::StartAnimation() {
    AnimatorBase::StartAnimation();
    ResetValues();
    m_IsPlaying = true;
    if (!m_SpriteRenderer && !m_Image) return;
    // The callback captures this, so the tween must not outlive the component.
    keepTween(engine::tween::gradient(
                  m_Gradient, [this](const engine::Vec4& c) { setColour(c); }, Duration),
              true, true);
}

} // namespace glidepath
