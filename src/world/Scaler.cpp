/*
 * Drives a tween to FinalScale through the base class and restores the scale recorded in awake on
 * reset.
 */
#include "world/Scaler.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace glidepath {

void Scaler::awake() {
    AnimatorBase::awake();
    m_InitialScale = transform().localScale();
}

void Scaler::ResetValues() {
    AnimatorBase::ResetValues();
    transform().setLocalScale(m_InitialScale);
}

void Scaler::StartAnimation() {
    AnimatorBase::StartAnimation();
    // Without the flag, a second run starts from whatever scale the object has then.
    if (SetInitialScaleStart) transform().setLocalScale(InitialScale);
    keepTween(engine::tween::scale(transform(), FinalScale, Duration), true, true);
}

} // namespace glidepath
