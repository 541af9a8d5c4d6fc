/*
 * Runs the reward screen from its opening to the game's reset. onEnable arms two ways out with the
 * same base amount, the plain button and the video claim; both report to onClaimFinished, which
 * schedules Close, and OnScreenCloseEnd then resets the game. m_PathStarted keeps the plain button
 * from paying once a way out has begun, and m_Finishing allows one scheduled close per opening.
 * SetRefs has to run before onEnable for the buttons to be wired, because empty references are
 * skipped.
 */
#include "ui/screens/Screen_LevelCompleted.h"

#include "core/GameManager.h"
#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "storage/StorageManager.h"
#include "storage/collectables/CoinSender.h"
#include "storage/collectables/CollectableSender.h"
#include "ui/buttons/ExtendedButton_FadeAnim.h"
#include "ui/screens/Button_ClaimMoney_RV_1.h"
#include "ui/screens/ConfettiBurst.h"
#include "ui/screens/LevelLabel.h"

namespace glidepath {

QuarrixSDKSlim::TweenData Screen_LevelCompleted::m_NoThanksTween() const {
    QuarrixSDKSlim::TweenData data;
    data.Delay = m_MenuVars().TimeToShowNoThanks;
    data.Duration = m_MenuVars().ShowNoThanksDuration;
    data.Ease = m_MenuVars().ShowNoThanksEase;
    data.LoopCount = 0;
    return data;
}

void Screen_LevelCompleted::SetRefs() {
    MenuScreenBase::SetRefs();
    engine::GameObject* label = gameObject().findDeep("Level ID");
    m_LevelNumber = label ? label->getComponent<engine::Text>() : nullptr;
    // Emptied first so that a repeated call does not list the same burst twice.
    m_Confetti.clear();
    for (ConfettiBurst* confetti : gameObject().getComponentsInChildren<ConfettiBurst>(true))
        m_Confetti.emplace_back(confetti);
    engine::GameObject* claim = gameObject().findDeep("Claim RV Button");
    m_ClaimRV = claim ? claim->getComponent<Button_ClaimMoney_RV_1>() : nullptr;
    engine::GameObject* noThanks = gameObject().findDeep("No Thanks Button");
    m_NoThanks = noThanks ? noThanks->getComponent<QuarrixSDKSlim::ExtendedButton_FadeAnim>() : nullptr;
    m_CoinSender = noThanks ? noThanks->getComponent<QuarrixSDKSlim::CollectableSender>() : nullptr;
    m_CoinSenderLegacy = noThanks ? noThanks->getComponent<QuarrixSDKSlim::CoinSender>() : nullptr;
}

void Screen_LevelCompleted::onEnable() {
    MenuScreenBase::onEnable();
    // The same screen object can be opened again, so both guards start afresh with each opening.
    m_PathStarted = false;
    m_Finishing = false;
    if (m_NoThanks) m_NoThanks->Setup(m_NoThanksTween(), [this] { OnNoThanksButtonClick(); });
    m_MoneyToReceive = k_MoneyToReceive;
    // Both senders get the amount, because the choice between them is made only at the click.
    if (m_CoinSender) m_CoinSender->Set(m_MoneyToReceive);
    if (m_CoinSenderLegacy) m_CoinSenderLegacy->SetCoins(m_MoneyToReceive);
    if (m_ClaimRV)
        m_ClaimRV->Set(
            m_MoneyToReceive, [this](QuarrixSDKSlim::eRewardVideoCallResult r) { onRVButtonCallback(r); },
            [this] { onRVClaimSuccess(); }, [this] { onRVClaimFailed(); }, [this] { onClaimFinished(); });
    if (m_LevelNumber && !StorageManager::IsInstanceNull())
        m_LevelNumber->setText(LevelLabel(StorageManager::Instance().CurrentLevel()));
    playConfetti();
}

void Screen_LevelCompleted::onDisable() {
    MenuScreenBase::onDisable();
    // A close still pending could otherwise fire after the screen was hidden and shut a later
    // opening.
    m_CloseCall.kill();
}

void Screen_LevelCompleted::playConfetti() {
    for (const engine::Ref<ConfettiBurst>& confetti : m_Confetti)
        if (confetti) confetti->Play();
}

void Screen_LevelCompleted::OnNoThanksButtonClick() {
    // A second click, or one after a paid claim, ends here, so the plain reward is sent once at
    // most.
    if (m_PathStarted) return;
    m_PathStarted = true;
    // A video still on screen pays nothing once the player took the plain reward.
    if (m_ClaimRV) m_ClaimRV->CloseClaim();
    ResetButtonsState();
    engine::Ref<Screen_LevelCompleted> self(this);
    auto finished = [self] {
        if (self) self->onClaimFinished();
    };
    const GameConfig* config = GameConfig::Instance();
    // The collectable sender is used when the configuration asks for it or no legacy sender
    // exists; without a configuration the legacy one is preferred.
    if ((config && config->HUD.IsUseCollectables) || !m_CoinSenderLegacy) {
        if (m_CoinSender) m_CoinSender->Send(finished);
    } else {
        m_CoinSenderLegacy->SendCoins(finished);
    }
}

void Screen_LevelCompleted::onRVButtonCallback(QuarrixSDKSlim::eRewardVideoCallResult i_Result) {
    // Success locks the buttons until onRVClaimFailed unlocks them or onRVClaimSuccess takes over;
    // other results change nothing.
    if (i_Result == QuarrixSDKSlim::eRewardVideoCallResult::Success) SetButtonsInteractivityOff(true);
}

void Screen_LevelCompleted::onRVClaimSuccess() {
    // From here on OnNoThanksButtonClick returns at once, so the plain amount is not paid on top
    // of the multiplied one.
    m_PathStarted = true;
    ResetButtonsState();
    playConfetti();
}

void Screen_LevelCompleted::onRVClaimFailed() {
    SetButtonsInteractivityOn();
}

void Screen_LevelCompleted::onClaimFinished() {
    // A second report would overwrite m_CloseCall, and onDisable could then kill only the later
    // call.
    if (m_Finishing) return;
    m_Finishing = true;
    engine::Ref<Screen_LevelCompleted> self(this);
    m_CloseCall = engine::tween::delayedCall(
        *this, k_CloseDelay,
        [self] {
            if (self) self->Close();
        },
        true);
}

void Screen_LevelCompleted::OnScreenCloseEnd() {
    MenuScreenBase::OnScreenCloseEnd();
    if (!GameManager::IsInstanceNull()) GameManager::Instance().ResetGame();
}

} // namespace glidepath
