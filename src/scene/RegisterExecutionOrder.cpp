#include "scene/RegisterExecutionOrder.h"

#include "core/GameManager.h"
#include "core/LevelController.h"
#include "core/eExecutionOrder.h"
#include "core/utils/PoolManager.h"
#include "engine/core/ExecutionOrder.h"
#include "plane/CameraManager.h"
#include "plane/InputManager.h"
#include "storage/StorageManager.h"
#include "ui/prefabs/MenuPrefabs.h"
#include "ui/sound/SoundManager.h"
#include "world/AnimatorBase.h"

namespace glidepath {

void RegisterExecutionOrder() {
    using Order = QuarrixSDKSlim::eExecutionOrder;
    engine::ExecutionOrder::set<StorageManager>(Order::StorageManager);
    engine::ExecutionOrder::set<PoolManager>(Order::PoolManager);
    // Before the plane and the lever (0), so both read this step's finger movement.
    engine::ExecutionOrder::set<QuarrixSDKSlim::InputManager>(
        QuarrixSDKSlim::InputManager::k_ExecutionOrder.ExecutionOrder);
    engine::ExecutionOrder::set<GameManager>(Order::GameManager);
    engine::ExecutionOrder::set<LevelController>(Order::LevelManager);
    engine::ExecutionOrder::set<SoundManager>(Order::SoundManager);
    // Every animator wakes before the level objects that start it.
    engine::ExecutionOrder::setFamily<AnimatorBase>(Order::Animator);
    // After the plane, so the rig follows the pose of this step.
    engine::ExecutionOrder::set<CameraManager>(CameraManager::k_ExecutionOrder.ExecutionOrder);
    RegisterMenuExecutionOrder();
}

} // namespace glidepath
