/*
 * Recycles coroutine frames through per-thread free lists, one for each size class, so repeated
 * routine starts can avoid the heap. A request is rounded up to its class and served from that
 * list or, if it is empty, from the heap; freeing pushes the block back. Larger requests bypass
 * the lists. Each thread uses its own pool, so no locking is needed, and a block joins the list of
 * the thread that frees it.
 */
#include "engine/routine/RoutineFramePool.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define CLIMB_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define CLIMB_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define CLIMB_POISON(address, size) ((void)(address), (void)(size))
#define CLIMB_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace engine::routine {

namespace {

// Classes every 64 bytes up to 1 KiB (where most routine frames fall), then doubling.
constexpr std::size_t kStep = 64;
constexpr std::size_t kFineLimit = 1024;
constexpr std::size_t kFineClasses = kFineLimit / kStep;
constexpr std::array<std::size_t, 3> kCoarseSizes = {2048, 4096, 8192};
constexpr std::size_t kClassCount = kFineClasses + kCoarseSizes.size();
constexpr std::size_t kOversize = kClassCount;
static_assert(kCoarseSizes.back() == RoutineFramePool::kLargestPooledSize);

// Sizes 1 to 64 map to class 0, 65 to class 1 and 1024 to class 15; 1025 starts the coarse classes
// at 16, and anything above 8192 gives kOversize.
constexpr std::size_t classOf(std::size_t size) {
    if (size <= kFineLimit) {
        return size == 0 ? 0 : (size - 1) / kStep;
    }
    for (std::size_t i = 0; i < kCoarseSizes.size(); ++i) {
        if (size <= kCoarseSizes[i]) {
            return kFineClasses + i;
        }
    }
    return kOversize;
}

// Inverse of classOf, giving the full block size: class 1 is 128 bytes, class 17 is 4096. Must not
// be called with kOversize, which has no entry in the table.
constexpr std::size_t classSize(std::size_t sizeClass) {
    return sizeClass < kFineClasses ? (sizeClass + 1) * kStep
                                    : kCoarseSizes[sizeClass - kFineClasses];
}

// Written into the first bytes of a freed block, so the lists need no memory of their own.
struct FreeBlock {
    FreeBlock* next;
};

struct ThreadPool {
    std::array<FreeBlock*, kClassCount> heads{};
    RoutineFramePool::Stats stats{};

    void releaseCached() noexcept {
        for (FreeBlock*& head : heads) {
            while (head != nullptr) {
                FreeBlock* block = head;
                CLIMB_UNPOISON(block, sizeof(FreeBlock));
                head = block->next;
                ::operator delete(block);
            }
        }
        stats.cachedBlocks = 0;
    }

    ~ThreadPool();
};

thread_local ThreadPool tPool;
// Trivially destructible, so it can still be read after tPool is gone: frames owned by objects
// that outlive the thread's pool (statics destroyed later) then go straight to the heap.
thread_local bool tPoolGone = false;

ThreadPool::~ThreadPool() {
    releaseCached();
    tPoolGone = true;
}

} // namespace

void* RoutineFramePool::allocate(std::size_t size) {
    const std::size_t sizeClass = classOf(size);
    // Still rounded up to the class size, because a thread whose pool is alive may free this block
    // and cache it as a full one.
    if (tPoolGone) {
        return ::operator new(sizeClass == kOversize ? size : classSize(sizeClass));
    }
    ThreadPool& pool = tPool;
    ++pool.stats.liveBlocks;
    if (sizeClass == kOversize) {
        ++pool.stats.freshAllocations;
        ++pool.stats.oversizeAllocations;
        return ::operator new(size);
    }
    if (FreeBlock* block = pool.heads[sizeClass]) {
        // The whole block is unpoisoned, as the new frame may use all of it.
        CLIMB_UNPOISON(block, classSize(sizeClass));
        pool.heads[sizeClass] = block->next;
        --pool.stats.cachedBlocks;
        ++pool.stats.recycledAllocations;
        return block;
    }
    ++pool.stats.freshAllocations;
    return ::operator new(classSize(sizeClass));
}

// The size must be the one passed to allocate, since the class is worked out again from it and
// nothing is stored in the block.
void RoutineFramePool::deallocate(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    const std::size_t sizeClass = classOf(size);
    if (tPoolGone) {
        ::operator delete(block);
        return;
    }
    ThreadPool& pool = tPool;
    --pool.stats.liveBlocks;
    if (sizeClass == kOversize) {
        ::operator delete(block);
        return;
    }
    auto* freeBlock = ::new (block) FreeBlock{pool.heads[sizeClass]};
    pool.heads[sizeClass] = freeBlock;
    ++pool.stats.cachedBlocks;
    // Anything still touching the frame after this is a use-after-free; let ASan say so.
    CLIMB_POISON(static_cast<char*>(block) + sizeof(FreeBlock),
                 classSize(sizeClass) - sizeof(FreeBlock));
}

// Covers the calling thread only, and reads as a default Stats once its pool is gone.
RoutineFramePool::Stats RoutineFramePool::stats() {
    return tPoolGone ? Stats{} : tPool.stats;
}

void RoutineFramePool::releaseCached() noexcept {
    if (!tPoolGone) {
        tPool.releaseCached();
    }
}

} // namespace engine::routine
