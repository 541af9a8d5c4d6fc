#pragma once

#include "storage/StorageManagerBase.h"

namespace glidepath {

// The game's storage: adds the coin event that the coin counter listens to.
class StorageManager : public QuarrixSDKSlim::StorageManagerBase {
  public:
    using CollectableAmountChangedEvent = engine::Event<int>;

    // Hides the base's event: raised after every Coin collectable write, with the new balance.
    inline static CollectableAmountChangedEvent OnCoinsAmountChanged;

    void SetCollectable(QuarrixSDKSlim::eCollectableType i_CollectableType, int i_Amount) override;
};

} // namespace glidepath
