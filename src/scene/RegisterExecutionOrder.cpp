#include "scene/RegisterExecutionOrder.h"

#include "core/GameManager.h"
#include "core/LevelController.h"
#include "core/eExecutionOrder.h"
#include "core/utils/PoolManager.h"
#include "engine/core/ExecutionOrder.h"
#include "storage/StorageManager.h"

namespace glidepath {

void RegisterExecutionOrder() {
    using Order = QuarrixSDKSlim::eExecutionOrder;
    engine::ExecutionOrder::set<StorageManager>(Order::StorageManager);
    engine::ExecutionOrder::set<PoolManager>(Order::PoolManager);
    engine::ExecutionOrder::set<GameManager>(Order::GameManager);
    engine::ExecutionOrder::set<LevelController>(Order::LevelManager);
}

} // namespace glidepath
