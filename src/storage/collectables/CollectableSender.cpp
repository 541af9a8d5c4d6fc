/*
 * Splits an amount over pooled icons, launches them in turn towards a counter and finishes when
 * the landed values add up to the amount. Set stores the amount and has to come before Send, which
 * picks the target and settings and starts the sendSequence coroutine; IconLanded leads a landing
 * back to OnMoveComplete. The sent total drives the label's countdown and the received total
 * decides completion. A game reset stops the launching.
 */
#include "storage/collectables/CollectableSender.h"

#include <utility>

#include "core/GameManagerBase.h"
#include "core/utils/PoolManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "storage/collectables/CollectableContainer.h"
#include "storage/collectables/CollectableManager.h"
#include "storage/collectables/CollectableSettings.h"
#include "storage/collectables/CollectableSplit.h"
#include "storage/collectables/CollectableUI.h"
#include "storage/collectables/CollectableUpdater.h"

namespace QuarrixSDKSlim {

namespace {

constexpr const char* k_HapticsCooldownCall = "HapticsCooldown";

engine::GameObject* childOr(engine::GameObject& i_Root, const char* i_Name, const char* i_Fallback) {
    engine::GameObject* found = i_Root.findDeep(i_Name);
    return found ? found : i_Root.findDeep(i_Fallback);
}

} // namespace

engine::RectTransform& CollectableSender::RectTransform() const {
    return engine::RectTransform::of(gameObject());
}

const SendAnimData& CollectableSender::m_AnimData() const {
    return CollectableAnimationData().GetSendAnim(m_AnimType);
}

void CollectableSender::SetRefs() {
    if (engine::GameObject* text = childOr(gameObject(), k_TextChild, k_TextFallbackChild))
        m_CollectableText = text->getComponent<engine::Text>();
    if (engine::GameObject* icon = childOr(gameObject(), k_IconChild, k_IconFallbackChild))
        m_CollectableIcon = icon->getComponent<engine::UiImage>();
}

void CollectableSender::showAmount(int i_Amount) {
    if (!m_CollectableText) return;
    if (!m_IsUseTextFormat) {
        m_CollectableText->setText(std::to_string(i_Amount));
        return;
    }
    if (m_TextFormat.empty()) m_TextFormat = m_CollectableText->text();
    const std::string value =
        m_IsHideBigNumbers ? CollectableContainer::hideBigNumber(i_Amount) : std::to_string(i_Amount);
    m_CollectableText->setText(CollectableContainer::fillFormat(m_TextFormat, value));
}

void CollectableSender::Set(int i_CollectableAmount) {
    m_CollectableAmount = i_CollectableAmount;
    showAmount(i_CollectableAmount);
}

void CollectableSender::Send(std::function<void()> i_CompleteCallback) {
    engine::RectTransform& spawn =
        m_CollectableIcon ? m_CollectableIcon->rectTransform() : engine::RectTransform::of(gameObject());
    Send(spawn, std::move(i_CompleteCallback));
}

void CollectableSender::sendTest() {
    if (isActiveAndEnabled()) Send(nullptr);
}

void CollectableSender::Send(engine::RectTransform& i_SpawnRect, std::function<void()> i_CompleteCallback) {
    engine::Ref<CollectableUpdater> target = m_OverrideTarget;
    // The override needs both its flag and a set target; otherwise the manager's default counter
    // for the type is used, if there is a manager.
    if (!m_IsOverrideTarget || !target) {
        CollectableUpdater* fallback =
            CollectableManager::IsInstanceNull()
                ? nullptr
                : CollectableManager::Instance().DefaultCollectableTarget(CollectableType());
        target = fallback ? engine::Ref<CollectableUpdater>(*fallback) : engine::Ref<CollectableUpdater>();
    }
    // Returning here starts nothing and drops the new callback uncalled; an earlier send keeps its
    // own.
    if (!target || !target->MoveTarget() || !isActiveAndEnabled()) return;
    m_SendCompleteCallback = std::move(i_CompleteCallback);
    SendAnimData settings = m_IsOverrideAnimData ? m_OverrideAnimData : m_AnimData();
    // An earlier send still launching goes on: its icons credit their own values, and the totals
    // now belong to this send.
    startCoroutine(sendSequence(engine::Ref<engine::RectTransform>(i_SpawnRect),
                                engine::Ref<engine::RectTransform>(*target->MoveTarget()),
                                std::move(settings)));
}

// The parameters are taken by value because the coroutine outlives the call to Send; base below
// refers into i_Settings, which lives in the coroutine's frame.
engine::Coroutine CollectableSender::sendSequence(engine::Ref<engine::RectTransform> i_Spawn,
                                                  engine::Ref<engine::RectTransform> i_Target,
                                                  SendAnimData i_Settings) {
    const SendAnimData::BaseAnimData& base =
        i_Settings.isBurstAnimMode()
            ? static_cast<const SendAnimData::BaseAnimData&>(i_Settings.BurstAnimMode)
            : static_cast<const SendAnimData::BaseAnimData&>(i_Settings.LinearAnimMode);
    const int amount = m_CollectableAmount;
    const CollectableSendSplit values = PlanCollectableSend(amount, base);
    m_ReceivedCollectableAmount = 0;
    m_SentCollectableAmount = 0;
    m_IsSendComplete = false;
    const float count = float(values.Count);
    for (int i = 0; i < values.Count; ++i) {
        // Tested again for every icon, since the spawn point, the target or the pool may go away
        // during a wait.
        if (!i_Spawn || !i_Target || glidepath::PoolManager::IsInstanceNull()) break;
        engine::Ref<engine::GameObject> object =
            glidepath::PoolManager::Instance().Dequeue(ePoolType::CollectableUI);
        CollectableUI* icon = object ? object->getComponent<CollectableUI>() : nullptr;
        if (icon) {
            icon->transform().setParent(&i_Target->transform(), false);
            // Value and m_Sender have to be set before the icon's Send, as the landing callback
            // reads both.
            icon->Value = values.ValueOf(i);
            icon->Initialize(*i_Spawn, CollectableType());
            icon->m_Sender = engine::Ref<engine::Behaviour>(*this);
            icon->Send(*i_Target, i_Settings.AnimMode, i_Settings, &CollectableSender::IconLanded);
        }
        m_SentCollectableAmount += values.ValueOf(i);
        // With an amount of 100 and icons of 25 the label counts 75, 50, 25, 0.
        if (m_IsDecreaseSendAmount) showAmount(amount - m_SentCollectableAmount);
        // The curve is read at i / count, so 4 icons use 0, 0.25, 0.5 and 0.75 and do not reach 1.
        // With a DelayBetween of 0.2 and a curve value of 0.5 the wait is 0.1 seconds.
        const float wait = base.DelayBetween * base.DelayCurve.Evaluate(float(i) / count);
        // With a wait of 0 the loop goes straight on without suspending, so such icons launch
        // together.
        if (wait != 0.0f) co_await engine::waitSeconds(wait);
    }
}

void CollectableSender::IconLanded(CollectableUI& i_Icon) {
    // The icon comes from a pool and must not keep its sender, so the reference is cleared before
    // OnMoveComplete runs. If the sender is gone, the cast gives null and the landing is not
    // counted.
    engine::Ref<engine::Behaviour> sender = std::move(i_Icon.m_Sender);
    i_Icon.m_Sender = nullptr;
    if (auto* self = dynamic_cast<CollectableSender*>(sender.get())) self->OnMoveComplete(i_Icon);
}

void CollectableSender::OnMoveComplete(CollectableUI& i_Icon) {
    // Added before the comparison, so the landing that brings the total to the amount completes
    // the send: with icons of 40, 40 and 20 for 100, the third.
    m_ReceivedCollectableAmount += i_Icon.Value;
    PlayCollectableLandSound();
    // Once per send: with icons of 0 the totals match at every landing.
    const bool completed = FinishSendOnce(m_ReceivedCollectableAmount == m_CollectableAmount,
                                          m_IsSendComplete, m_SendCompleteCallback);
    const HapticsData& haptics = CollectableAnimationData().Haptics;
    // Comes after the completion step, so the callback does not depend on the haptics setting or
    // the cooldown. A landing during the cooldown plays no haptic.
    if (!haptics.IsPlayHapticsOnReceive || m_IsHapticsCooldown) return;
    PlayCollectableHaptic(completed ? haptics.CompleteHaptics : haptics.ReceivedHaptics);
    m_IsHapticsCooldown = true;
    // The scene runs an invoke only while its owner lives, so `this` is safe here and fits
    // std::function in place.
    invoke(k_HapticsCooldownCall, haptics.HapticsCooldown, [this] { m_IsHapticsCooldown = false; });
}

void CollectableSender::onEnable() {
    GameManagerBase::OnGameReset.subscribe(this, &CollectableSender::OnGameReset);
}

void CollectableSender::onDisable() {
    GameManagerBase::OnGameReset.unsubscribe(this, &CollectableSender::OnGameReset);
}

void CollectableSender::OnGameReset() {
    // Ends the launching of further icons; those already in flight are not touched here.
    stopAllCoroutines();
}

} // namespace QuarrixSDKSlim
