/*
 * Keeps one counter in step with the stored balance of its type. While enabled it listens for
 * balance changes and the game reset; a change updates the number first, then starts a coroutine
 * that takes icons from the pool one by one and bursts them around the move target. One such
 * sequence runs at a time: m_IsReceiveRunning tells whether m_ReceiveSequence is live, so it must
 * be cleared wherever the coroutine ends or is stopped.
 */
#include "storage/collectables/CollectableUpdater.h"

#include <cstdlib>

#include "core/GameManagerBase.h"
#include "core/utils/PoolManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "storage/StorageManager.h"
#include "storage/collectables/CollectableSettings.h"
#include "storage/collectables/CollectableSplit.h"
#include "storage/collectables/CollectableUI.h"

namespace QuarrixSDKSlim {

namespace {

// Keeps the sign of what it lets through, because the caller picks the increase or decrease burst
// by it: -5 stays -5 under Both and becomes 0 under OnIncreaseAmount.
int filterByShowMode(int i_Earn, ReceiveAnimData::eShowMode i_Mode) {
    switch (i_Mode) {
    case ReceiveAnimData::eShowMode::OnIncreaseAmount:
        return i_Earn > 0 ? i_Earn : 0;
    case ReceiveAnimData::eShowMode::OnDecreaseAmount:
        return i_Earn < 0 ? i_Earn : 0;
    case ReceiveAnimData::eShowMode::Both:
        return i_Earn;
    case ReceiveAnimData::eShowMode::None:
        break;
    }
    return 0;
}

} // namespace

const ReceiveAnimData& CollectableUpdater::m_AnimData() const {
    return CollectableAnimationData().GetReceiveAnim(m_ReceiverType);
}

void CollectableUpdater::onEnable() {
    StorageManagerBase::OnCollectableAmountChanged.subscribe(this,
                                                             &CollectableUpdater::OnCollectableAmountChanged);
    GameManagerBase::OnGameReset.subscribe(this, &CollectableUpdater::OnGameReset);
    // Catches up with changes made while the counter was disabled and not subscribed, without the
    // icon punch.
    if (!glidepath::StorageManager::IsInstanceNull() && HasCollectableBalance(m_CollectableType))
        SetCollectableValue(glidepath::StorageManager::Instance().GetCollectable(m_CollectableType), false);
}

void CollectableUpdater::onDisable() {
    StorageManagerBase::OnCollectableAmountChanged.unsubscribe(
        this, &CollectableUpdater::OnCollectableAmountChanged);
    GameManagerBase::OnGameReset.unsubscribe(this, &CollectableUpdater::OnGameReset);
    // Coroutines stop with the object.
    m_IsReceiveRunning = false;
}

void CollectableUpdater::OnGameReset() {
    // The burst's remaining spawns go with the reset, like its icons.
    stopAllCoroutines();
    // A stopped coroutine never reaches its own last line, so the flag is cleared here.
    m_IsReceiveRunning = false;
}

void CollectableUpdater::OnCollectableAmountChanged(eCollectableType i_CollectableType, int i_EarnAmount,
                                                    int i_ResultAmount) {
    if (i_CollectableType != m_CollectableType) return;
    // The punch and the show mode come from the shared settings even with an override, which
    // replaces only the settings handed to the burst.
    const ReceiveAnimData& shared = m_AnimData();
    SetCollectableValue(i_ResultAmount, shared.IsPunchIconScale);
    const int earn = filterByShowMode(i_EarnAmount, shared.ShowMode);
    // The earlier burst's icons already out keep flying; its remaining spawns are dropped.
    if (m_IsReceiveRunning) stopCoroutine(m_ReceiveSequence);
    m_IsReceiveRunning = false;
    if (!m_MoveTarget) return;
    const ReceiveAnimData settings = m_IsOverrideAnimData ? m_OverrideAnimData : shared;
    // Set before the start: a sequence without waits could otherwise finish first and have its
    // cleared flag set again.
    m_IsReceiveRunning = true;
    m_ReceiveSpawned = 0;
    m_ReceiveSequence = startCoroutine(receiveSequence(m_MoveTarget, settings, std::abs(earn), earn > 0));
}

// The parameters are taken by value because the coroutine outlives the call that starts it; the
// burst reference below points into its own copy of the settings.
engine::Coroutine CollectableUpdater::receiveSequence(engine::Ref<engine::RectTransform> i_SpawnRect,
                                                      ReceiveAnimData i_Settings, int i_Amount,
                                                      bool i_IsIncrease) {
    const ReceiveAnimData::BurstAnimData& burst =
        i_IsIncrease ? i_Settings.IncreaseAnimMode : i_Settings.DecreaseAnimMode;
    const int count = ReceiveBurstCount(i_Amount, burst);
    for (int i = 0; i < count; ++i) {
        // Checked again each round, since the target or the pool can go away during a wait.
        if (!i_SpawnRect || glidepath::PoolManager::IsInstanceNull()) break;
        engine::Ref<engine::GameObject> object =
            glidepath::PoolManager::Instance().Dequeue(ePoolType::CollectableUI);
        if (CollectableUI* icon = object ? object->getComponent<CollectableUI>() : nullptr) {
            // Parented before Initialize, which sets local rotation and scale, and those count
            // from the parent. Receive comes last, so the burst starts from that pose.
            icon->transform().setParent(&i_SpawnRect->transform(), false);
            icon->Initialize(*i_SpawnRect, m_CollectableType);
            icon->Receive(i_Settings.AnimMode, burst);
        }
        // Counts rounds, including one in which the pool gave no usable icon.
        ++m_ReceiveSpawned;
        // The curve is sampled from 0 up to but not including 1: four icons read it at 0, 0.25,
        // 0.5 and 0.75. A wait of zero skips the suspension, so the next icon appears at once.
        const float wait = burst.DelayBetween * burst.DelayCurve.Evaluate(float(i) / float(count));
        if (wait != 0.0f) co_await engine::waitSeconds(wait);
    }
    m_IsReceiveRunning = false;
}

} // namespace QuarrixSDKSlim
