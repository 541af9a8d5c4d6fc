/*
 * Runs an endless up-and-down tween on the object's anchored position while it is enabled. Each
 * start goes through stopBob first, so one tween at most is held and the hand sets off from its
 * resting place.
 */
#include "ui/screens/TapHintAnimation.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace glidepath {

void TapHintAnimation::onEnable() {
    GameManager::OnGameReset.subscribe(this, &TapHintAnimation::startBob);
    startBob();
}

void TapHintAnimation::onDisable() {
    GameManager::OnGameReset.unsubscribe(this, &TapHintAnimation::startBob);
    stopBob();
}

void TapHintAnimation::startBob() {
    stopBob();
    // The authored place is the anchored position; the layout owns the transform.
    engine::RectTransform& rect = engine::RectTransform::of(gameObject());
    // Taken once, before the first bob has moved the hand. Later starts and stops return to this
    // same place, so a bob cut off halfway cannot shift it.
    if (!m_HasRest) {
        m_Rest = rect.anchoredPosition();
        m_HasRest = true;
    }
    rect.setAnchoredPosition(m_Rest);
    engine::Ref<engine::RectTransform> target(rect);
    // Only y is tweened and x stays at the resting value. With a rest y of 100 and the default
    // height of 36, y runs to 136 in 0.45 seconds and back in another 0.45.
    m_Bob = engine::tween::to([target] { return target ? target->anchoredPosition().y : 0.0f; },
                              [target, x = m_Rest.x](const float& y) {
                                  if (target) target->setAnchoredPosition(engine::Vec2(x, y));
                              },
                              m_Rest.y + m_Height, m_Duration)
                .setTarget(*this)
                .setEase(engine::Ease::InOutSine)
                .setLoops(-1, engine::LoopType::Yoyo);
}

void TapHintAnimation::stopBob() {
    m_Bob.kill();
    if (m_HasRest) engine::RectTransform::of(gameObject()).setAnchoredPosition(m_Rest);
}

} // namespace glidepath
