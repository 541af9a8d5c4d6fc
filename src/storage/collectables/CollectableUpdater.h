#pragma once

#include "core/config/AnimationData.h"
#include "core/config/CollectableType.h"
#include "storage/collectables/CollectableContainer.h"

namespace QuarrixSDKSlim {

// The counter of one collectable type: shows the stored balance and, on every change, sets the
// new number at once and plays a burst of icons around its move target.
class CollectableUpdater : public CollectableContainer {
  public:
    eCollectableType m_CollectableType = eCollectableType::Coin;
    eCollectableReceiveAnimType m_ReceiverType = eCollectableReceiveAnimType::Default;
    bool m_IsOverrideAnimData = false;
    ReceiveAnimData m_OverrideAnimData;

    eCollectableType CollectableType() const { return m_CollectableType; }
    // The shared receive settings of m_ReceiverType (Default when it has none).
    const ReceiveAnimData& m_AnimData() const;

    // Icons the running burst has spawned so far; false when none is running.
    bool IsReceiving() const { return m_IsReceiveRunning; }
    int ReceiveSpawned() const { return m_ReceiveSpawned; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void OnGameReset();
    void OnCollectableAmountChanged(eCollectableType i_CollectableType, int i_EarnAmount, int i_ResultAmount);
    engine::Coroutine receiveSequence(engine::Ref<engine::RectTransform> i_SpawnRect,
                                      ReceiveAnimData i_Settings, int i_Amount, bool i_IsIncrease);

    // The receive sequence now running.
    engine::CoroutineId m_ReceiveSequence{};
    bool m_IsReceiveRunning = false;
    int m_ReceiveSpawned = 0;
};

} // namespace QuarrixSDKSlim
