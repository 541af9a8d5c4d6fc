/*
 * Puts the object back at its recorded position, then hands a move tween to the base class, with
 * IsLocal choosing the space for recording, reset and tween alike.
 */
#include "world/Mover.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace glidepath {

void Mover::awake() {
    AnimatorBase::awake();
    // IsLocal should stay as it is from here on, or this value would be applied in the other
    // space.
    m_InitialPosition = IsLocal ? transform().localPosition() : transform().position();
}

void Mover::ResetValues() {
    AnimatorBase::ResetValues();
    if (IsLocal)
        transform().setLocalPosition(m_InitialPosition);
    else
        transform().setPosition(m_InitialPosition);
}

void Mover::StartAnimation() {
    AnimatorBase::StartAnimation();
    ResetValues();
    // Back at the start, the animation is playing again.
    m_IsPlaying = true;
    engine::Transform& t = transform();
    keepTween(IsLocal ? engine::tween::moveLocal(t, FinalPosition, Duration)
                      : engine::tween::move(t, FinalPosition, Duration),
              true, false);
}

} // namespace glidepath
