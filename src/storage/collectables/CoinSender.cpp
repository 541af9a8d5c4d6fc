/*
 * Sends a coin value to a counter as a stream of pooled flying coins. SendCoins picks the
 * animation settings and the target, then starts sendSequence, which splits the value into shares
 * and launches one coin per share with a delay between them. Each landing comes back through
 * OnMoveComplete, which adds up the shares and finishes the send when they reach m_CoinsValue. The
 * received total and the completion flag are members reset at the start of a sequence, so they
 * describe the latest send.
 */
#include "storage/collectables/CoinSender.h"

#include <utility>

#include "core/GameManagerBase.h"
#include "core/config/HUDVariablesEditor.h"
#include "core/utils/PoolManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "storage/collectables/CoinContainer.h"
#include "storage/collectables/CollectableContainer.h"
#include "storage/collectables/CollectableSettings.h"
#include "storage/collectables/CollectableSplit.h"
#include "storage/collectables/EarnObjectUI.h"
#include "ui/hud/HUDManager.h"

namespace QuarrixSDKSlim {

namespace {
constexpr const char* k_HapticsCooldownCall = "HapticsCooldown";
}

const EarnObjectData& CoinSender::m_EarnParameters() {
    return CollectableHUDVars().EarnObject;
}

void CoinSender::SetRefs() {
    if (engine::GameObject* text = gameObject().findDeep(k_CoinTextChild))
        m_CoinText = text->getComponent<engine::Text>();
    if (engine::GameObject* icon = gameObject().findDeep(k_CoinIconChild))
        m_CoinIcon = icon->getComponent<engine::UiImage>();
}

void CoinSender::showCoins(int i_Value) {
    if (!m_CoinText) return;
    if (!m_IsUseTextFormat) {
        m_CoinText->setText(std::to_string(i_Value));
        return;
    }
    // The authored text serves as the format and is captured once, before the first write
    // overwrites it.
    if (m_TextFormat.empty()) m_TextFormat = m_CoinText->text();
    m_CoinText->setText(CollectableContainer::fillFormat(m_TextFormat, std::to_string(i_Value)));
}

void CoinSender::SetCoins(int i_CoinsAmount) {
    m_CoinsValue = i_CoinsAmount;
    showCoins(i_CoinsAmount);
}

void CoinSender::SendCoinsTest() {
    SendCoins(nullptr);
}

// Settings come from this object when its type is Override, else from the entry for its type, else
// from the shared default. An override target counts only if one is assigned; otherwise the HUD's
// default target is used.
void CoinSender::SendCoins(std::function<void()> i_CompleteCallback) {
    const EarnObjectUIAnimData* settings = nullptr;
    if (m_IsOverrideAnimData()) {
        settings = &m_EarnObjectUIAnimData;
    } else {
        const auto& map = m_EarnParameters().EarnObjectUIAnimData;
        auto it = map.find(m_CoinSenderType);
        settings = it != map.end() ? &it->second : m_EarnParameters().DefaultEarnObjectUIAnimData();
    }
    engine::RectTransform* target = nullptr;
    if (m_IsOverrideTarget && m_CoinsTarget)
        target = m_CoinsTarget->CoinMoveTarget();
    else if (!glidepath::HUDManager::IsInstanceNull())
        target = glidepath::HUDManager::Instance().DefaultCoinsTarget();
    // When anything needed is absent, or the object is inactive, no send starts and the new
    // callback is neither kept nor run.
    if (!settings || !target || !m_CoinIcon || !isActiveAndEnabled()) return;
    // The callback is in place before the sequence starts, so a landing finds it.
    m_SendCompleteCallback = std::move(i_CompleteCallback);
    startCoroutine(sendSequence(*settings, engine::Ref<engine::RectTransform>(*target)));
}

// The settings are taken by value because the coroutine outlives the call that started it; `base`
// then refers to the coroutine's own copy across the waits.
engine::Coroutine CoinSender::sendSequence(EarnObjectUIAnimData i_Settings,
                                           engine::Ref<engine::RectTransform> i_Target) {
    const EarnObjectUIAnimData::AnimData& base =
        i_Settings.isBurstCircularMode()
            ? static_cast<const EarnObjectUIAnimData::AnimData&>(i_Settings.BurstMode)
            : static_cast<const EarnObjectUIAnimData::AnimData&>(i_Settings.LinearMode);
    // The value is fixed for the launches here, so the split and the countdown agree even if
    // SetCoins is called between coins.
    const int value = m_CoinsValue;
    const std::vector<int> costs = SplitCoinSend(value, base.CoinsNumber);
    m_ReceivedCoinsValue = 0;
    m_SentCoinsValue = 0;
    m_IsSendComplete = false;
    // A coin may land after its sender is gone, so the landing handler holds a Ref and tests it
    // instead of capturing `this`.
    engine::Ref<CoinSender> self(*this);
    for (std::size_t i = 0; i < costs.size(); ++i) {
        // The target, icon and pool are tested again for each coin, as they may vanish during a
        // wait.
        if (!i_Target || !m_CoinIcon || glidepath::PoolManager::IsInstanceNull()) break;
        engine::Ref<engine::GameObject> object =
            glidepath::PoolManager::Instance().Dequeue(ePoolType::CoinUI);
        EarnCoinUI* coin = object ? object->getComponent<EarnCoinUI>() : nullptr;
        if (coin) {
            coin->transform().setParent(&i_Target->transform(), false);
            // The share is set before Animate, since the landing handler reads it from the coin.
            coin->CoinCost = costs[i];
            m_EarnCoinUIDummy = engine::Ref<EarnCoinUI>(*coin);
            coin->Animate(m_CoinIcon->rectTransform(), *i_Target, i_Settings.SpawnMode, i_Settings,
                          [self](EarnObjectUI& i_Coin) {
                              if (self) self->OnMoveComplete(static_cast<EarnCoinUI&>(i_Coin));
                          });
        }
        m_SentCoinsValue += costs[i];
        // With a value of 10 and shares of 4, 3 and 3, the label would show 6, 3 and 0.
        if (m_IsDecreaseSendAmount) showCoins(value - m_SentCoinsValue);
        // At least a frame between launches, even without a delay.
        co_await engine::waitSeconds(base.DelayBetweenCoins *
                                     base.DelayBetweenCoinsCurve.Evaluate(float(i) / float(costs.size())));
    }
}

// The completion is settled before the haptics checks, so their early return cannot hold it back.
// The landing that completes the send selects a different haptic, but it too is skipped during the
// cooldown.
void CoinSender::OnMoveComplete(EarnCoinUI& i_Coin) {
    m_ReceivedCoinsValue += i_Coin.CoinCost;
    PlayCollectableLandSound();
    // Once per send, as the collectable senders.
    const bool completed =
        FinishSendOnce(m_ReceivedCoinsValue == m_CoinsValue, m_IsSendComplete, m_SendCompleteCallback);
    const EarnObjectData& earn = m_EarnParameters();
    if (!earn.IsPlayHapticsOnReceive || m_IsHapticsCooldown) return;
    PlayCollectableHaptic(completed ? earn.EarningCompleteHaptics : earn.ReceivedHaptics);
    m_IsHapticsCooldown = true;
    // The scene runs an invoke only while its owner lives, so `this` is safe here and fits
    // std::function in place.
    invoke(k_HapticsCooldownCall, earn.HapticsCooldown, [this] { m_IsHapticsCooldown = false; });
}

void CoinSender::onEnable() {
    // The subscription lasts only while the component is enabled, paired with the removal in
    // onDisable.
    GameManagerBase::OnGameReset.subscribe(this, &CoinSender::OnGameReset);
}

void CoinSender::onDisable() {
    GameManagerBase::OnGameReset.unsubscribe(this, &CoinSender::OnGameReset);
}

void CoinSender::OnGameReset() {
    stopAllCoroutines();
}

} // namespace QuarrixSDKSlim
