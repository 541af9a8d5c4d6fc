/*
 * Offers a revive against a countdown. One tween drives the circle and the digits; its end and the
 * no-thanks button lead to GameOver, while a successful video leads to ReviveSuccess. A video that
 * starts pauses the tween, and one that fails resumes it. Each way out sets m_Decided, as does
 * disabling the screen, so GameOver does its work at most once per opening. The video callbacks
 * also carry the number of the opening that set them up.
 */
#include "ui/screens/Screen_LevelFailedwithRevive.h"

#include <cmath>
#include <sstream>

#include "ads/AdsManagerBase.h"
#include "core/GameManager.h"
#include "core/config/MenuVariablesEditor.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "storage/StorageManager.h"
#include "ui/buttons/ExtendedButton_FadeAnim.h"
#include "ui/buttons/ExtendedButton_RV.h"
#include "ui/screens/LevelLabel.h"
#include "world/Scaler.h"

namespace glidepath {

namespace {

using QuarrixSDKSlim::eRewardVideoCallResult;

template <class T> engine::Ref<T> childComponent(engine::GameObject& i_Root, const char* i_Name) {
    engine::GameObject* child = i_Root.findDeep(i_Name);
    return child ? engine::Ref<T>(child->getComponent<T>()) : engine::Ref<T>();
}

} // namespace

// Stream output drops trailing zeros: 5.0 gives "5" and 2.5 gives "2.5", where std::to_string
// would give "5.000000".
std::string Screen_LevelFailedwithRevive::FormatSeconds(float i_Seconds) {
    std::ostringstream text;
    text << i_Seconds;
    return text.str();
}

QuarrixSDKSlim::TweenData Screen_LevelFailedwithRevive::m_NoThanksTween() const {
    QuarrixSDKSlim::TweenData data;
    data.Delay = m_MenuVars().TimeToShowNoThanks;
    data.Duration = m_MenuVars().ShowNoThanksDuration;
    data.Ease = m_MenuVars().ShowNoThanksEase;
    data.LoopCount = 0;
    return data;
}

void Screen_LevelFailedwithRevive::SetRefs() {
    MenuScreenBase::SetRefs();
    m_LevelNumber = childComponent<engine::Text>(gameObject(), "Level ID");
    m_RVCircle = childComponent<engine::UiImage>(gameObject(), "RV Circle");
    m_ReviveTime = childComponent<engine::Text>(gameObject(), "Revive Time");
    m_ReviveTimeScaler = childComponent<Scaler>(gameObject(), "Revive Time");
    m_ReviveButton = childComponent<QuarrixSDKSlim::ExtendedButton_RV>(gameObject(), "Revive Button");
    m_NoThanks = childComponent<QuarrixSDKSlim::ExtendedButton_FadeAnim>(gameObject(), "No Thanks Button");
}

void Screen_LevelFailedwithRevive::onEnable() {
    MenuScreenBase::onEnable();
    // A callback set up in opening 3 keeps the number 3, so a late report can be told apart from
    // one that belongs to opening 4.
    ++m_Opening;
    m_Decided = false;
    const int opening = m_Opening;
    engine::Ref<Screen_LevelFailedwithRevive> self(this);
    if (m_ReviveButton)
        m_ReviveButton->Setup(
            [self, opening](eRewardVideoCallResult i_Result) {
                if (self && self->isCurrent(opening)) self->RewardVideoButtonCallback(i_Result);
            },
            [self, opening] {
                if (self && self->isCurrent(opening)) self->ReviveSuccess();
            },
            [self, opening] {
                if (self && self->isCurrent(opening)) self->ReviveFailed();
            },
            QuarrixSDKSlim::RewardVideoPlacementIDs::LevelFailedRevive_ReviveRV);
    if (m_NoThanks) m_NoThanks->Setup(m_NoThanksTween(), [this] { OnNoThanksButtonClick(); });
    // Has to be set before startCountdown, which takes it as both the start value and the length
    // of the tween.
    m_CurrReviveDuration = m_MenuVars().TimeToAllowRevive;
    if (m_RVCircle) m_RVCircle->setFillAmount(1.0f);
    if (m_ReviveTime) m_ReviveTime->setText(FormatSeconds(m_CurrReviveDuration));
    startCountdown();
    if (m_LevelNumber && !StorageManager::IsInstanceNull())
        m_LevelNumber->setText(LevelLabel(StorageManager::Instance().CurrentLevel()));
}

void Screen_LevelFailedwithRevive::onDisable() {
    MenuScreenBase::onDisable();
    // Closed: whatever a video reports later belongs to no offer.
    m_Decided = true;
    m_CircleTween.kill();
}

// The value runs linearly to 0 over as many seconds as it starts with, so it equals the seconds
// left: from 5 it reads 3 after two seconds. Killing the old tween first keeps two countdowns from
// writing the same field.
void Screen_LevelFailedwithRevive::startCountdown() {
    m_CircleTween.kill();
    m_CircleTween =
        engine::tween::to([this] { return m_CurrReviveDuration; },
                          [this](const float& v) { m_CurrReviveDuration = v; }, 0.0f, m_CurrReviveDuration)
            .setEase(engine::Ease::Linear)
            .setTarget(*this)
            .onUpdate([this] { onCountdownStep(); })
            .onComplete([this] { GameOver(); });
}

void Screen_LevelFailedwithRevive::onCountdownStep() {
    const float total = m_MenuVars().TimeToAllowRevive;
    // A configured time of zero shows an empty circle and avoids the division.
    if (m_RVCircle) m_RVCircle->setFillAmount(total > 0.0f ? m_CurrReviveDuration / total : 0.0f);
    // Rounded up, so 2.3 seconds left shows as 3 and 0 appears only when the time has run out.
    const std::string seconds = FormatSeconds(std::ceil(m_CurrReviveDuration));
    if (!m_ReviveTime) return;
    // The comparison has to come before setText: it starts the animation when the shown number
    // changes and not on every step.
    if (seconds != m_ReviveTime->text() && m_ReviveTimeScaler) m_ReviveTimeScaler->StartAnimation();
    m_ReviveTime->setText(seconds);
}

void Screen_LevelFailedwithRevive::RewardVideoButtonCallback(eRewardVideoCallResult i_Result) {
    if (i_Result != eRewardVideoCallResult::Success) return;
    SetButtonsInteractivityOff(true);
    // Paused and not killed, so that ReviveFailed can go on with the time that was left.
    m_CircleTween.pause();
}

void Screen_LevelFailedwithRevive::ReviveSuccess() {
    // Set before the calls below, so a GameOver that arrives during them or afterwards returns at
    // once.
    m_Decided = true;
    m_CircleTween.kill();
    if (!GameManager::IsInstanceNull()) GameManager::Instance().LevelContinue();
    Close();
}

void Screen_LevelFailedwithRevive::ReviveFailed() {
    m_CircleTween.play();
    SetButtonsInteractivityOn();
}

void Screen_LevelFailedwithRevive::OnNoThanksButtonClick() {
    GameOver();
}

// Reached from the end of the countdown and from the no-thanks button; the first call wins. The
// flag goes up before the game manager is told, so a nested call does nothing.
void Screen_LevelFailedwithRevive::GameOver() {
    if (m_Decided) return;
    m_Decided = true;
    ResetButtonsState();
    if (!GameManager::IsInstanceNull()) GameManager::Instance().GameOver(true);
    m_CircleTween.kill();
    Close();
}

} // namespace glidepath
