#include "storage/collectables/UniversalCollectableSender.h"

#include <utility>

#include "core/GameManagerBase.h"
#include "core/utils/PoolManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "storage/collectables/CollectableManager.h"
#include "storage/collectables/CollectableSettings.h"
#include "storage/collectables/CollectableSplit.h"
#include "storage/collectables/CollectableUI.h"
#include "storage/collectables/CollectableUpdater.h"

namespace QuarrixSDKSlim {

namespace {
constexpr const char* k_HapticsCooldownCall = "HapticsCooldown";
}

engine::RectTransform& UniversalCollectableSender::RectTransform() const {
    return engine::RectTransform::of(gameObject());
}

void UniversalCollectableSender::Send(eCollectableType i_CollectableType, int i_CollectableAmount,
                                      eCollectableSendAnimType i_AnimType, engine::Vec2 i_ScreenPosition,
                                      std::function<void()> i_CompleteCallback) {
    if (CollectableManager::IsInstanceNull() || !isActiveAndEnabled()) return;
    CollectableManager& manager = CollectableManager::Instance();
    CollectableUpdater* counter = manager.DefaultCollectableTarget(i_CollectableType);
    if (!counter || !counter->MoveTarget()) return;
    m_SendCompleteCallback = std::move(i_CompleteCallback);
    m_CollectableAmount = i_CollectableAmount;
    SendAnimData settings = CollectableAnimationData().GetSendAnim(i_AnimType);
    // The point is in pixels; the rectangle sits in canvas units from the canvas's bottom left.
    const float scale = manager.HUDCanvas() ? manager.HUDCanvas()->scaleFactor() : 1.0f;
    RectTransform().setAnchoredPosition(i_ScreenPosition / (scale > 0.0f ? scale : 1.0f));
    // An earlier send still launching goes on: its icons credit their own values, and the totals
    // now belong to this send.
    startCoroutine(sendSequence(i_CollectableType, engine::Ref<engine::RectTransform>(*counter->MoveTarget()),
                                std::move(settings)));
}

engine::Coroutine UniversalCollectableSender::sendSequence(eCollectableType i_Type,
                                                           engine::Ref<engine::RectTransform> i_Target,
                                                           SendAnimData i_Settings) {
    const SendAnimData::BaseAnimData& base =
        i_Settings.isBurstAnimMode()
            ? static_cast<const SendAnimData::BaseAnimData&>(i_Settings.BurstAnimMode)
            : static_cast<const SendAnimData::BaseAnimData&>(i_Settings.LinearAnimMode);
    const CollectableSendSplit values = PlanCollectableSend(m_CollectableAmount, base);
    m_ReceivedCollectableAmount = 0;
    m_SentCollectableAmount = 0;
    m_IsSendComplete = false;
    const float count = float(values.Count);
    for (int i = 0; i < values.Count; ++i) {
        if (!i_Target || glidepath::PoolManager::IsInstanceNull()) break;
        engine::Ref<engine::GameObject> object =
            glidepath::PoolManager::Instance().Dequeue(ePoolType::CollectableUI);
        CollectableUI* icon = object ? object->getComponent<CollectableUI>() : nullptr;
        if (icon) {
            icon->transform().setParent(&i_Target->transform(), false);
            icon->Value = values.ValueOf(i);
            icon->Initialize(RectTransform(), i_Type);
            icon->m_Sender = engine::Ref<engine::Behaviour>(*this);
            icon->Send(*i_Target, i_Settings.AnimMode, i_Settings, &UniversalCollectableSender::IconLanded);
        }
        m_SentCollectableAmount += values.ValueOf(i);
        const float wait = base.DelayBetween * base.DelayCurve.Evaluate(float(i) / count);
        if (wait != 0.0f) co_await engine::waitSeconds(wait);
    }
}

void UniversalCollectableSender::IconLanded(CollectableUI& i_Icon) {
    engine::Ref<engine::Behaviour> sender = std::move(i_Icon.m_Sender);
    i_Icon.m_Sender = nullptr;
    if (auto* self = dynamic_cast<UniversalCollectableSender*>(sender.get())) self->OnMoveComplete(i_Icon);
}

void UniversalCollectableSender::OnMoveComplete(CollectableUI& i_Icon) {
    m_ReceivedCollectableAmount += i_Icon.Value;
    PlayCollectableLandSound();
    // Once per send: with icons of 0 the totals match at every landing.
    const bool completed = FinishSendOnce(m_ReceivedCollectableAmount == m_CollectableAmount,
                                          m_IsSendComplete, m_SendCompleteCallback);
    const HapticsData& haptics = CollectableAnimationData().Haptics;
    if (!haptics.IsPlayHapticsOnReceive || m_IsHapticsCooldown) return;
    PlayCollectableHaptic(completed ? haptics.CompleteHaptics : haptics.ReceivedHaptics);
    m_IsHapticsCooldown = true;
    // The scene runs an invoke only while its owner lives, so `this` is safe here and fits
    // std::function in place.
    invoke(k_HapticsCooldownCall, haptics.HapticsCooldown, [this] { m_IsHapticsCooldown = false; });
}

void UniversalCollectableSender::onEnable() {
    GameManagerBase::OnGameReset.subscribe(this, &UniversalCollectableSender::OnGameReset);
}

void UniversalCollectableSender::onDisable() {
    GameManagerBase::OnGameReset.unsubscribe(this, &UniversalCollectableSender::OnGameReset);
}

void UniversalCollectableSender::OnGameReset() {
    stopAllCoroutines();
}

} // namespace QuarrixSDKSlim
