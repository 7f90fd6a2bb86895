/*
 * These tests pin down how coroutine frames are recycled, by comparing counter snapshots taken
 * before and after some work. The first group calls the pool directly to check reuse within a size
 * class, oversize requests, emptying the cache and a frame that outlives its thread's pool. The
 * second group runs waves of routines through a scheduler and expects the fresh allocation count
 * and the container capacities to stand still once warm. The counters carry over from test to
 * test, so the checks compare against a snapshot instead of fixed totals.
 */
#include "engine/routine/RoutineFramePool.h"

#include "RoutineFixture.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"

#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace engine::routine::testing {
namespace {

TEST(RoutineFramePool, FreedBlockServesTheNextRequestOfItsClass) {
    const RoutineFramePool::Stats before = RoutineFramePool::stats();
    void* block = RoutineFramePool::allocate(100);
    RoutineFramePool::deallocate(block, 100);

    // Sizes 65 to 128 share a class, so 100 and 120 match, while 200 falls in the class from 193
    // to 256 and must get another block.
    EXPECT_EQ(RoutineFramePool::allocate(120), block); // same 64-byte class
    void* larger = RoutineFramePool::allocate(200);
    EXPECT_NE(larger, block);
    RoutineFramePool::deallocate(larger, 200);
    RoutineFramePool::deallocate(block, 120);

    const RoutineFramePool::Stats after = RoutineFramePool::stats();
    EXPECT_EQ(after.liveBlocks, before.liveBlocks);
    // This is a lower bound because the first request may itself be served from a block that an
    // earlier test left cached.
    EXPECT_GE(after.recycledAllocations, before.recycledAllocations + 1);
}

TEST(RoutineFramePool, OversizeFramesGoToTheHeapEveryTime) {
    const RoutineFramePool::Stats before = RoutineFramePool::stats();
    constexpr std::size_t kSize = RoutineFramePool::kLargestPooledSize + 1;
    for (int i = 0; i < 3; ++i) {
        RoutineFramePool::deallocate(RoutineFramePool::allocate(kSize), kSize);
    }
    const RoutineFramePool::Stats after = RoutineFramePool::stats();
    EXPECT_EQ(after.oversizeAllocations, before.oversizeAllocations + 3);
    // An oversize request counts as fresh as well as oversize, and its freed block is not cached,
    // so three rounds cost three heap allocations.
    EXPECT_EQ(after.freshAllocations, before.freshAllocations + 3);
    EXPECT_EQ(after.cachedBlocks, before.cachedBlocks);
}

TEST(RoutineFramePool, ReleaseCachedEmptiesTheFreeLists) {
    // Freeing one block guarantees a cached one, whichever tests ran before.
    RoutineFramePool::deallocate(RoutineFramePool::allocate(64), 64);
    ASSERT_GT(RoutineFramePool::stats().cachedBlocks, 0u);
    RoutineFramePool::releaseCached();
    EXPECT_EQ(RoutineFramePool::stats().cachedBlocks, 0u);

    const std::uint64_t fresh = RoutineFramePool::stats().freshAllocations;
    RoutineFramePool::deallocate(RoutineFramePool::allocate(64), 64);
    EXPECT_EQ(RoutineFramePool::stats().freshAllocations, fresh + 1);
}

// A frame destroyed after its thread's pool is gone (a thread_local that outlives the pool) goes
// straight back to the heap; under the sanitizer build a mistake here shows as a leak or a
// use-after-free.
TEST(RoutineFramePool, FrameOutlivingItsThreadsPoolIsFreed) {
    int ran = 0;
    std::thread([&ran] {
        static thread_local std::optional<Routine> outlivesPool;
        // Thread locals are destroyed in reverse order of construction. Touching the holder before
        // the first frame is allocated makes it outlast the pool.
        std::optional<Routine>& holder = outlivesPool; // constructed before the pool
        holder.emplace([](int& r) -> Routine {
            ++r;
            co_return;
        }(ran));
    }).join();
    // The routine was never started, so its body did not run although its frame was created and
    // destroyed.
    EXPECT_EQ(ran, 0);
}

// --- steady state -------------------------------------------------------------------------------

Routine nestedWaits(const int& tick) {
    // Started at tick 0, the condition first holds at tick 2 and the routine ends at tick 3.
    const int until = tick + 2;
    co_await Wait::until([&tick, until] { return tick >= until; });
    co_await Wait::nextFrame();
}

// One routine of a wave; the id picks which waits it uses.
Routine worker(int id, RoutineHandle previous, const int& tick) {
    switch (id % 6) {
    case 0:
        for (int i = 0; i < 3; ++i) {
            co_await Wait::nextFrame();
        }
        break;
    case 1:
        co_await Wait::seconds(0.25);
        break;
    case 2:
        // Waits for the tick with the same remainder as the id, at most four ticks away. Id 2 goes
        // on at tick 2, 6 or 10.
        co_await Wait::whileTrue([&tick, id] { return tick % 4 != id % 4; });
        break;
    case 3:
        co_await nestedWaits(tick);
        break;
    case 4:
        co_await Wait::realSeconds(0.1);
        co_await Wait::endOfFrame();
        break;
    case 5:
        // The previous id always has remainder 4 here, so the target is a routine of the kind
        // above.
        co_await Wait::forRoutine(previous);
        break;
    }
}

class RoutineSteadyState : public RoutineFixture {
protected:
    static constexpr int kWaveSize = 100;
    static constexpr OwnerKey kStoppedOwner = 3;

    // Starts a wave, stops one owner's share half way, and runs until all have ended.
    void runWave() {
        RoutineHandle previous;
        for (int id = 0; id < kWaveSize; ++id) {
            // Owners run from 1 to 4, so the stopped owner 3 holds the 25 ids with remainder 2.
            previous = scheduler.start(worker(id, previous, tickNumber),
                                       static_cast<OwnerKey>(id % 4 + 1));
        }
        frame();
        scheduler.stopAllOwnedBy(kStoppedOwner);
        for (int i = 0; i < 8; ++i) {
            frame();
        }
        ASSERT_EQ(scheduler.runningCount(), 0u);
    }
};

TEST_F(RoutineSteadyState, StartingRunningAndEndingRoutinesAllocatesNothingAfterWarmUp) {
    runWave();
    runWave();
    const RoutineFramePool::Stats pool = RoutineFramePool::stats();
    const RoutineScheduler::Stats containers = scheduler.stats();

    for (int wave = 0; wave < 20; ++wave) {
        runWave();
    }

    const RoutineFramePool::Stats poolAfter = RoutineFramePool::stats();
    EXPECT_EQ(poolAfter.freshAllocations, pool.freshAllocations);
    // Twenty waves of 100 need at least 2000 frames, and the nested routines add more.
    EXPECT_GE(poolAfter.recycledAllocations, pool.recycledAllocations + 20 * kWaveSize);
    EXPECT_EQ(poolAfter.liveBlocks, pool.liveBlocks);
    EXPECT_EQ(scheduler.stats().slotCapacity, containers.slotCapacity);
    EXPECT_EQ(scheduler.stats().orderCapacity, containers.orderCapacity);
    EXPECT_TRUE(errors.empty());
}

// Waiting and resuming, with no routine starting or ending, does not touch the pool at all.
TEST_F(RoutineSteadyState, TicksOfWaitingRoutinesDoNotTouchThePool) {
    for (int id = 0; id < kWaveSize; ++id) {
        // The lambda takes parameters instead of captures because the frame keeps its parameters,
        // while captures would die with the temporary lambda.
        scheduler.start([](const int& tick, int n) -> Routine {
            for (;;) {
                co_await Wait::nextFrame();
                co_await Wait::until([&tick, n] { return tick % 2 == n % 2; });
                co_await Wait::endOfFrame();
            }
        }(tickNumber, id));
    }
    frame();
    const RoutineFramePool::Stats before = RoutineFramePool::stats();
    const RoutineScheduler::Stats containers = scheduler.stats();
    for (int i = 0; i < 50; ++i) {
        frame();
    }
    const RoutineFramePool::Stats after = RoutineFramePool::stats();
    EXPECT_EQ(after.freshAllocations, before.freshAllocations);
    EXPECT_EQ(after.recycledAllocations, before.recycledAllocations);
    EXPECT_EQ(scheduler.stats().slotCapacity, containers.slotCapacity);
    EXPECT_EQ(scheduler.stats().orderCapacity, containers.orderCapacity);
    // Shows that the flat counters come from routines that are still alive, not from an idle
    // scheduler.
    EXPECT_EQ(scheduler.runningCount(), static_cast<std::size_t>(kWaveSize));
}

} // namespace
} // namespace engine::routine::testing
