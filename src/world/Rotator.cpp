#include "world/Rotator.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace glidepath {

void Rotator::StartAnimation() {
    if (m_Tween.isActive()) m_Tween.kill(true);
    m_IsPlaying = true;
    engine::Transform& t = transform();
    // About the object's own axes: a full turn of 360 degrees keeps spinning instead of snapping back.
    m_Tween =
        IsLocal
            ? engine::tween::rotateLocal(t, FinalLocalRotation, Duration, engine::RotateMode::LocalAxisAdd)
            : engine::tween::rotate(t, FinalLocalRotation, Duration, engine::RotateMode::LocalAxisAdd);
    m_Tween.setEase(Ease).setLoops(LoopCount < 0 ? -1 : LoopCount + 1, LoopType).setTarget(gameObject());
}

void Rotator::StopAnimation() {
    m_IsPlaying = false;
    if (m_Tween.isActive()) m_Tween.kill(true);
}

} // namespace glidepath
