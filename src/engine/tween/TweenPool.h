#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace engine {

// Memory for tween states, kept for reuse. A game starts the same few kinds of tween again and
// again (a panel's slide at every physics step while the plane rolls on the runway, a pop at every
// coin), so the blocks of finished tweens are handed to the next ones instead of going back to
// the heap. Blocks come in size classes; bigger requests go to the heap as usual.
class TweenPool {
  public:
    static void* allocate(std::size_t bytes);
    static void deallocate(void* block, std::size_t bytes) noexcept;
};

// A standard allocator over TweenPool, for std::allocate_shared.
template <class T> struct TweenAllocator {
    using value_type = T;
    TweenAllocator() = default;
    template <class U> TweenAllocator(const TweenAllocator<U>&) {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        return static_cast<T*>(TweenPool::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { TweenPool::deallocate(p, n * sizeof(T)); }
    template <class U> bool operator==(const TweenAllocator<U>&) const { return true; }
};

// std::make_shared for tween states, from the pool.
template <class T, class... Args> std::shared_ptr<T> makeTweenState(Args&&... args) {
    return std::allocate_shared<T>(TweenAllocator<T>{}, std::forward<Args>(args)...);
}

} // namespace engine
