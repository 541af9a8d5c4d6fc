/*
 * Stores a collectable through the base first, then announces Coin writes, so listeners reading
 * the balance find the new one.
 */
#include "storage/StorageManager.h"

namespace glidepath {

void StorageManager::SetCollectable(QuarrixSDKSlim::eCollectableType i_CollectableType, int i_Amount) {
    StorageManagerBase::SetCollectable(i_CollectableType, i_Amount);
    if (i_CollectableType == QuarrixSDKSlim::eCollectableType::Coin) OnCoinsAmountChanged.raise(i_Amount);
}

} // namespace glidepath
