#include "scene/RegisterExecutionOrder.h"

#include "ads/AdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "core/GameManager.h"
#include "core/LevelController.h"
#include "core/eExecutionOrder.h"
#include "core/utils/PoolManager.h"
#include "engine/core/ExecutionOrder.h"
#include "storage/StorageManager.h"
#include "ui/prefabs/MenuPrefabs.h"
#include "ui/sound/SoundManager.h"

namespace glidepath {

void RegisterExecutionOrder() {
    using Order = QuarrixSDKSlim::eExecutionOrder;
    engine::ExecutionOrder::set<StorageManager>(Order::StorageManager);
    engine::ExecutionOrder::set<AnalyticsManager>(Order::AnalyticsManager);
    engine::ExecutionOrder::set<AdsManager>(Order::AdsManager);
    engine::ExecutionOrder::set<PoolManager>(Order::PoolManager);
    engine::ExecutionOrder::set<GameManager>(Order::GameManager);
    engine::ExecutionOrder::set<LevelController>(Order::LevelManager);
    engine::ExecutionOrder::set<SoundManager>(Order::SoundManager);
    RegisterMenuExecutionOrder();
}

} // namespace glidepath
