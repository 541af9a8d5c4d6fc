#include "scene/RegisterExecutionOrder.h"

#include "ads/AdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "core/GameManager.h"
#include "core/LevelController.h"
#include "core/eExecutionOrder.h"
#include "core/utils/PoolManager.h"
#include "engine/core/ExecutionOrder.h"
#include "plane/AutoCam.h"
#include "plane/CameraManager.h"
#include "plane/ChasisCamera.h"
#include "plane/FOVController.h"
#include "plane/InputManager.h"
#include "storage/StorageManager.h"
#include "ui/prefabs/MenuPrefabs.h"
#include "ui/sound/SoundManager.h"
#include "world/AnimatorBase.h"

namespace glidepath {

void RegisterExecutionOrder() {
    using Order = QuarrixSDKSlim::eExecutionOrder;
    engine::ExecutionOrder::set<StorageManager>(Order::StorageManager);
    engine::ExecutionOrder::set<AnalyticsManager>(Order::AnalyticsManager);
    engine::ExecutionOrder::set<AdsManager>(Order::AdsManager);
    engine::ExecutionOrder::set<PoolManager>(Order::PoolManager);
    // Before the plane and the lever (0), so both read this step's finger movement.
    engine::ExecutionOrder::set<QuarrixSDKSlim::InputManager>(
        QuarrixSDKSlim::InputManager::k_ExecutionOrder.ExecutionOrder);
    engine::ExecutionOrder::set<GameManager>(Order::GameManager);
    engine::ExecutionOrder::set<LevelController>(Order::LevelManager);
    engine::ExecutionOrder::set<SoundManager>(Order::SoundManager);
    // Every animator wakes before the level objects that start it.
    engine::ExecutionOrder::setFamily<AnimatorBase>(Order::Animator);
    // After everything that moves the plane, so the cameras follow the pose of this step; the
    // manager last, as it tunes the follow rig.
    engine::ExecutionOrder::setFamily<AutoCam>(Order::CameraBehaviour);
    engine::ExecutionOrder::setFamily<FOVController>(Order::CameraBehaviour);
    engine::ExecutionOrder::setFamily<ChasisCamera>(Order::CameraBehaviour);
    engine::ExecutionOrder::setFamily<CameraManager>(CameraManager::k_ExecutionOrder.ExecutionOrder);
    RegisterMenuExecutionOrder();
}

} // namespace glidepath
