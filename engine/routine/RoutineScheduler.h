#pragma once

#include "engine/routine/FrameTimes.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/WaitRequest.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace engine::routine {

// Runs timed routines. The frame loop calls tick() in its routine pass and endOfFrame() in its
// end-of-frame pass; game code starts and stops routines at any time, including from inside a
// routine, a wait condition or a destructor run by stopping.
//
// Rules it keeps:
// - start() runs the routine's first part synchronously, up to its first wait or its end.
// - A wait never resumes in the tick in which it began; a routine started during a tick is not
//   resumed by that tick.
// - Each pass resumes ready routines in start order.
// - Stopping destroys the routine's frame (and any nested routine it awaits), running its locals'
//   destructors. A routine stopped while it is executing finishes its current step up to its next
//   wait, which then suspends for good, and is destroyed there.
// - An exception escaping a routine (or its wait condition) ends that routine and is reported
//   through the error handler; everything else keeps running.
// - After warm-up, starting, waiting, resuming and ending allocate nothing.
class RoutineScheduler {
public:
    using ErrorHandler = std::function<void(std::string_view message)>;

    struct Stats {
        std::size_t slotCapacity = 0;
        std::size_t orderCapacity = 0;
    };

    static constexpr std::size_t kDefaultCapacity = 128;

    explicit RoutineScheduler(std::size_t expectedRoutines = kDefaultCapacity);
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    // Stops every routine still running.
    ~RoutineScheduler();

    // Takes over `routine` and runs its first part now. The returned handle reads as not running
    // if the routine already ended (or was empty).
    RoutineHandle start(Routine routine, OwnerKey owner = kNoOwner);

    // Optional, at the top of a frame: waits begun from here until this frame's tick count from
    // this frame, so a nextFrame() begun in the frame's step resumes in the next frame's tick.
    // Without it they count from the previous tick and resume in this frame's tick.
    void beginFrame(const FrameTimes& times);
    // The routine pass.
    void tick(const FrameTimes& times);
    // The end-of-frame pass: resumes routines that began waiting for it before this call.
    void endOfFrame();

    // Returns whether the routine was running.
    bool stop(RoutineHandle routine);
    // Owner kNoOwner stops nothing: unowned routines belong to no one.
    void stopAllOwnedBy(OwnerKey owner);
    void stopAll();

    bool isRunning(RoutineHandle routine) const;
    std::size_t runningCount() const { return running_; }
    // Times of the latest tick (or beginFrame).
    const FrameTimes& now() const { return now_; }

    // An empty handler restores the default, which prints to stderr.
    void setErrorHandler(ErrorHandler handler);

    // The scheduler of the running frame loop, which installs it; components start their
    // routines on it. install() returns the scheduler it replaces; current() throws
    // std::logic_error while none is installed.
    static RoutineScheduler* install(RoutineScheduler* scheduler);
    static RoutineScheduler& current();
    static RoutineScheduler* currentOrNull() { return current_; }

    Stats stats() const { return {slots_.capacity(), order_.capacity()}; }

private:
    static inline RoutineScheduler* current_ = nullptr;

    friend class Routine::promise_type;

    enum class SlotState : std::uint8_t { Free, Active, Stopping };

    struct Slot {
        Routine::Handle root{};
        std::coroutine_handle<> leaf{}; // innermost suspended coroutine of the chain
        OwnerKey owner = kNoOwner;
        std::uint32_t generation = 1;
        std::uint32_t nextFree = 0;
        SlotState state = SlotState::Free;
        bool executing = false;
        WaitKind wait = WaitKind::None;
        std::uint64_t stamp = 0; // frame stamp, or end-of-frame pass, at which the wait began
        double deadline = 0.0;
        bool (*condition)(void*) = nullptr;
        void* context = nullptr;
        RoutineHandle target{};
    };

    // Start order. Entries of ended routines stay until the next compaction; the generation tells
    // them apart from a later routine in the same slot.
    struct OrderEntry {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;
    };

    // Counts nested walks over order_, which must not be compacted under them.
    class WalkGuard;

    void beginWait(std::uint32_t slot, const WaitRequest& request,
                   std::coroutine_handle<> waiter) noexcept;
    bool isStopRequested(std::uint32_t slot) const noexcept;

    std::uint32_t acquireSlot();
    bool isLive(const OrderEntry& entry) const;
    std::uint64_t frameStamp() const { return frameKnown_ ? now_.frame + 1 : 0; }
    bool isDue(std::uint32_t slot);
    bool testCondition(std::uint32_t slot);
    void resume(std::uint32_t slot);
    void retire(std::uint32_t slot);
    void finish(std::uint32_t slot);
    void release(std::uint32_t slot);
    void stopEntry(const OrderEntry& entry);
    void compactOrder();
    bool enterPass(std::string_view pass);
    void report(std::string_view message) const;
    void reportException(const std::exception_ptr& error) const;

    std::vector<Slot> slots_;
    std::vector<OrderEntry> order_;
    std::uint32_t freeHead_;
    std::size_t running_ = 0;
    std::size_t walkDepth_ = 0;
    bool inPass_ = false;
    bool frameKnown_ = false;
    FrameTimes now_{};
    std::uint64_t endOfFramePass_ = 0;
    ErrorHandler errorHandler_;
};

} // namespace engine::routine
