#include "engine/core/BlockPool.h"

#include <array>
#include <mutex>
#include <new>

namespace engine {
namespace {

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 64;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// Free lists are linked through the blocks themselves.
struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    std::array<FreeBlock*, kClasses> free{};
};

// Never destroyed: blocks held by other statics may be freed at exit after it would have been.
Pool& pool() {
    static Pool* p = new Pool;
    return *p;
}

std::size_t classOf(std::size_t bytes) {
    return bytes == 0 ? 0 : (bytes - 1) / kClassBytes;
}

} // namespace

void* BlockPool::allocate(std::size_t bytes) {
    const std::size_t c = classOf(bytes);
    if (!kPooled || c >= kClasses) return ::operator new(bytes);
    Pool& p = pool();
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        if (FreeBlock* block = p.free[c]) {
            p.free[c] = block->next;
            return block;
        }
    }
    return ::operator new((c + 1) * kClassBytes);
}

void BlockPool::deallocate(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t c = classOf(bytes);
    if (!kPooled || c >= kClasses) {
        ::operator delete(block);
        return;
    }
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    p.free[c] = ::new (block) FreeBlock{p.free[c]};
}

} // namespace engine
