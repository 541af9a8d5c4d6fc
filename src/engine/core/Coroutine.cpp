/*
 * Takes coroutine frames from the block pool and builds the awaiters a coroutine body passes to
 * co_await. Each awaiter carries a CoroutineWait, which await_suspend moves into the promise
 * before control returns to the resumer.
 */
#include "engine/core/Coroutine.h"

#include "engine/core/BlockPool.h"

namespace engine {

// Coroutine frames come from the block pool: a game starts the same few coroutines often.
void* Coroutine::promise_type::operator new(std::size_t size) { return BlockPool::allocate(size); }

void Coroutine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    BlockPool::deallocate(frame, size);
}

CoroutineAwaiter nextFrame() { return {CoroutineWait{CoroutineWait::Kind::NextFrame, 0, {}}}; }
CoroutineAwaiter waitSeconds(double s) { return {CoroutineWait{CoroutineWait::Kind::Seconds, s, {}}}; }
CoroutineAwaiter waitSecondsRealtime(double s) {
    return {CoroutineWait{CoroutineWait::Kind::SecondsRealtime, s, {}}};
}
CoroutineAwaiter waitForFixedUpdate() { return {CoroutineWait{CoroutineWait::Kind::FixedUpdate, 0, {}}}; }
// The predicate is moved along, so it must own or outlive whatever it reads while the coroutine is
// suspended.
CoroutineAwaiter waitUntil(std::function<bool()> p) {
    return {CoroutineWait{CoroutineWait::Kind::Until, 0, std::move(p)}};
}

} // namespace engine
