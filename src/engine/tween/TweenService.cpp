/*
 * Forwards a scene's three frame hooks to the shared tween list; this service holds no tween state
 * itself.
 */
#include "engine/tween/TweenService.h"

#include "engine/tween/TweenManager.h"

namespace engine {

void TweenService::fixedUpdate() {
    TweenManager::tickFromClock(UpdateType::Fixed);
}
void TweenService::update() {
    TweenManager::tickFromClock(UpdateType::Normal);
}
void TweenService::lateUpdate() {
    TweenManager::tickFromClock(UpdateType::Late);
}

} // namespace engine
