#include "engine/core/Coroutine.h"

namespace engine {

CoroutineAwaiter nextFrame() { return {CoroutineWait{CoroutineWait::Kind::NextFrame, 0, {}}}; }
CoroutineAwaiter waitSeconds(double s) { return {CoroutineWait{CoroutineWait::Kind::Seconds, s, {}}}; }
CoroutineAwaiter waitSecondsRealtime(double s) {
    return {CoroutineWait{CoroutineWait::Kind::SecondsRealtime, s, {}}};
}
CoroutineAwaiter waitForFixedUpdate() { return {CoroutineWait{CoroutineWait::Kind::FixedUpdate, 0, {}}}; }
CoroutineAwaiter waitUntil(std::function<bool()> p) {
    return {CoroutineWait{CoroutineWait::Kind::Until, 0, std::move(p)}};
}

} // namespace engine
