#include "engine/core/Coroutine.h"

#include <array>
#include <mutex>
#include <new>

namespace engine {
namespace {

// Freed frames by size class (64-byte steps up to 4 KiB), each list linked through the blocks
// themselves. Larger frames go straight to the heap. The pool is never torn down, so a frame
// freed while the program exits still finds it.
constexpr std::size_t k_ClassBytes = 64;
constexpr std::size_t k_Classes = 64;

struct FreeBlock {
    FreeBlock* next;
};

struct FramePool {
    std::mutex lock;
    std::array<FreeBlock*, k_Classes> free{};
};

FramePool& framePool() {
    static FramePool* pool = new FramePool;
    return *pool;
}

std::size_t sizeClass(std::size_t size) {
    return (size + k_ClassBytes - 1) / k_ClassBytes;
}

} // namespace

void* Coroutine::promise_type::operator new(std::size_t size) {
    const std::size_t c = sizeClass(size);
    if (c == 0 || c > k_Classes) return ::operator new(size);
    FramePool& pool = framePool();
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        if (FreeBlock* block = pool.free[c - 1]) {
            pool.free[c - 1] = block->next;
            return block;
        }
    }
    const std::size_t bytes = c * k_ClassBytes;
    return ::operator new(bytes);
}

void Coroutine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = sizeClass(size);
    if (c == 0 || c > k_Classes) {
        ::operator delete(frame);
        return;
    }
    FramePool& pool = framePool();
    std::lock_guard<std::mutex> guard(pool.lock);
    auto* block = ::new (frame) FreeBlock{pool.free[c - 1]};
    pool.free[c - 1] = block;
}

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
