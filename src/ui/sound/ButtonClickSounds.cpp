/*
 * Subscribes a click sound to the scene's buttons, searching at start and again at each level
 * load. The set of anchors keeps a button found by several searches from being subscribed twice
 * and so sounding twice per tap.
 */
#include "ui/sound/ButtonClickSounds.h"

#include "core/GameManagerBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "ui/buttons/ExtendedButton.h"
#include "ui/sound/SoundManager.h"

namespace glidepath {

bool ButtonClickSounds::Clicks(const engine::Button& i_Button) {
    if (auto* extended = dynamic_cast<const QuarrixSDKSlim::ExtendedButton*>(&i_Button))
        return extended->CanDoScaleAnim || extended->CanDoHaptics;
    return true;
}

void ButtonClickSounds::FindButtons() {
    for (engine::Button* button : gameObject().scene().findObjectsOfType<engine::Button>(true)) {
        // The anchor is recorded before Clicks is asked, so a silent button is judged once too;
        // changing its feedback flags afterwards does not give it a sound.
        if (!m_Heard.insert(button->anchor()).second || !Clicks(*button)) continue;
        engine::Ref<engine::Button> ref(button);
        // The raw click comes before the button's own handlers, which may close its screen.
        button->clickEvent.subscribe(*this, [ref](const engine::PointerEventData&) {
            // Checked at the tap, not at subscription, since a button may be disabled or the sound
            // manager gone by then.
            if (!ref || !ref->isInteractable() || SoundManager::IsInstanceNull()) return;
            SoundManager::Instance().PlayUIClickSound();
        });
    }
}

void ButtonClickSounds::start() {
    FindButtons();
}

void ButtonClickSounds::onEnable() {
    QuarrixSDKSlim::GameManagerBase::OnLevelLoaded.subscribe(this, &ButtonClickSounds::OnLevelLoaded);
}

void ButtonClickSounds::onDisable() {
    QuarrixSDKSlim::GameManagerBase::OnLevelLoaded.unsubscribe(this, &ButtonClickSounds::OnLevelLoaded);
}

void ButtonClickSounds::OnLevelLoaded() {
    FindButtons();
}

} // namespace glidepath
