#pragma once

#include <cstddef>

namespace engine {

// Memory for small objects a game makes and drops again and again (tween states, coroutine
// frames), kept for reuse: a freed block goes to the next request of its size class instead of
// back to the heap. Classes step by 64 bytes up to 4 KiB; bigger requests go to the heap as usual.
// Under AddressSanitizer every block goes back to the heap, so a use after free is still caught.
class BlockPool {
  public:
    static void* allocate(std::size_t bytes);
    static void deallocate(void* block, std::size_t bytes) noexcept;
};

} // namespace engine
