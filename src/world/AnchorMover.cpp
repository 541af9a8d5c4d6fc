/*
 * Treats the anchored x and y and the transform's local z as one vector, which a tween reads and
 * writes through two lambdas. The start is recorded once, and each run returns to it before a new
 * tween is made.
 */
#include "world/AnchorMover.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace glidepath {

void AnchorMover::init() {
    // Without this guard a later reset would record an already moved position as the start.
    if (m_WasInit) return;
    m_WasInit = true;
    m_RectTransform = gameObject().getComponent<engine::RectTransform>();
    m_InitialPosition = anchoredPosition3D();
}

engine::Vec3 AnchorMover::anchoredPosition3D() const {
    if (!m_RectTransform) return engine::Vec3(0.0f);
    engine::Vec2 p = m_RectTransform->anchoredPosition();
    return {p.x, p.y, m_RectTransform->gameObject().transform().localPosition().z};
}

void AnchorMover::setAnchoredPosition3D(const engine::Vec3& i_Position) {
    engine::RectTransform* rect = m_RectTransform.get();
    if (!rect) return;
    rect->setAnchoredPosition({i_Position.x, i_Position.y});
    engine::Transform& t = rect->gameObject().transform();
    // Read after the anchored position is set, so the x and y written back below are the current
    // ones.
    engine::Vec3 local = t.localPosition();
    if (local.z != i_Position.z) t.setLocalPosition({local.x, local.y, i_Position.z});
}

void AnchorMover::ResetValues() {
    // The base completes the tween as it kills it, which leaves the element at its end; the start
    // must therefore be written afterwards.
    AnimatorBase::ResetValues();
    init();
    setAnchoredPosition3D(m_InitialPosition);
}

void AnchorMover::StartAnimation() {
    AnimatorBase::StartAnimation();
    ResetValues();
    // Set again because ResetValues goes through StopAnimation, which clears it.
    m_IsPlaying = true;
    if (!m_RectTransform) return;
    keepTween(engine::tween::to([this] { return anchoredPosition3D(); },
                                [this](const engine::Vec3& p) { setAnchoredPosition3D(p); }, FinalPosition,
                                Duration),
              true, false);
}

} // namespace glidepath
