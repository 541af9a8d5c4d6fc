#include "world/Rotator.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace glidepath {

void Rotator::awake() {
    AnimatorBase::awake();
    m_InitialRotation = IsLocal ? transform().localRotation() : transform().rotation();
}

void Rotator::ResetValues() {
    AnimatorBase::ResetValues();
    if (IsLocal)
        transform().setLocalRotation(m_InitialRotation);
    else
        transform().setRotation(m_InitialRotation);
}

void Rotator::StartAnimation() {
    AnimatorBase::StartAnimation();
    engine::Transform& t = transform();
    // About the object's own axes: a full turn of 360 degrees keeps spinning instead of snapping back.
    keepTween(
        IsLocal
            ? engine::tween::rotateLocal(t, FinalLocalRotation, Duration, engine::RotateMode::LocalAxisAdd)
            : engine::tween::rotate(t, FinalLocalRotation, Duration, engine::RotateMode::LocalAxisAdd),
        true, false);
}

} // namespace glidepath
