#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::routine {

// Recycles coroutine frames through per-size-class free lists, one set per thread, so that once a
// game has warmed up, starting and ending routines no longer reaches the heap. Frames larger than
// the biggest class go straight to the heap each time.
class RoutineFramePool {
public:
    struct Stats {
        std::uint64_t freshAllocations = 0;    // blocks taken from the heap (oversize included)
        std::uint64_t recycledAllocations = 0; // blocks served from a free list
        std::uint64_t oversizeAllocations = 0; // frames too big for any class
        std::size_t liveBlocks = 0;            // frames currently allocated
        std::size_t cachedBlocks = 0;          // blocks waiting in the free lists
    };

    static constexpr std::size_t kLargestPooledSize = 8192;

    static void* allocate(std::size_t size);
    static void deallocate(void* block, std::size_t size) noexcept;

    // Counters for the calling thread.
    static Stats stats();
    // Returns the calling thread's cached blocks to the heap.
    static void releaseCached() noexcept;
};

} // namespace engine::routine
