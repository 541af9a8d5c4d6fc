#pragma once

#include "engine/core/BlockPool.h"

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace engine {

// Tween states come from the block pool: a game starts the same few kinds of tween again and
// again (a panel's slide, a pop at every coin), so the blocks of finished tweens serve the next.
// A standard allocator over the block pool, for std::allocate_shared.
template <class T> struct TweenAllocator {
    using value_type = T;
    TweenAllocator() = default;
    template <class U> TweenAllocator(const TweenAllocator<U>&) {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        return static_cast<T*>(BlockPool::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::deallocate(p, n * sizeof(T)); }
    template <class U> bool operator==(const TweenAllocator<U>&) const { return true; }
};

// std::make_shared for tween states, from the pool.
template <class T, class... Args> std::shared_ptr<T> makeTweenState(Args&&... args) {
    return std::allocate_shared<T>(TweenAllocator<T>{}, std::forward<Args>(args)...);
}

} // namespace engine
