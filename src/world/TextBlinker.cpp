/*
 * Tweens a label's colour to Final, and puts Initial back on reset.
 */
#include "world/TextBlinker.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace glidepath {

engine::Text* TextBlinker::label() const {
    // m_Text takes precedence; m_RichText is used only when it is empty.
    if (engine::Text* text = m_Text.get()) return text;
    return m_RichText.get();
}

void TextBlinker::ResetValues() {
    AnimatorBase::ResetValues();
    if (engine::Text* text = label()) text->setColor(Initial);
}

void TextBlinker::StartAnimation() {
    AnimatorBase::StartAnimation();
    engine::Text* text = label();
    if (!text) return;
    // The label is chosen once per start, and both callbacks test the Ref on each call, so one
    // that becomes null mid-tween is skipped rather than dereferenced.
    engine::Ref<engine::Text> target(text);
    keepTween(engine::tween::to([target] { return target ? target->color() : engine::Vec4(0.0f); },
                                [target](const engine::Vec4& c) {
                                    if (target) target->setColor(c);
                                },
                                Final, Duration),
              false, false);
}

} // namespace glidepath
