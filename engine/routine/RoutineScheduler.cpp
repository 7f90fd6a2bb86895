/*
 * Drives coroutines from two passes, tick() and endOfFrame(), which walk the start-order list and
 * resume what is due. A running routine occupies a slot in slots_; order_ names it by index and
 * generation, so entries of ended routines are skipped until compaction. resume() runs a routine
 * to its next wait, which beginWait() records and isDue() tests on later ticks. Ending splits into
 * retire(), which makes handles stale, and release(), which destroys the frame. Routine code,
 * predicates and destructors can re-enter the scheduler and grow slots_, so slot references are
 * not reused after running them.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine::routine {

namespace {

constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();

// The length is passed explicitly because a string_view need not end in a null character.
void printToStderr(std::string_view message) {
    std::fprintf(stderr, "[routine] %.*s\n", static_cast<int>(message.size()), message.data());
}

// Clears the in-pass flag however the pass is left.
class PassGuard {
public:
    explicit PassGuard(bool& inPass) : inPass_(inPass) {}
    PassGuard(const PassGuard&) = delete;
    PassGuard& operator=(const PassGuard&) = delete;
    ~PassGuard() { inPass_ = false; }

private:
    bool& inPass_;
};

} // namespace

// Only the outermost walk compacts. If a routine resumed by tick() calls stopAll(), the depth goes
// 1, 2, 1 and order_ keeps its entries in place, so the tick's loop index still points where it
// did.
class RoutineScheduler::WalkGuard {
public:
    explicit WalkGuard(RoutineScheduler& scheduler) : scheduler_(scheduler) {
        ++scheduler_.walkDepth_;
    }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;
    ~WalkGuard() {
        if (--scheduler_.walkDepth_ == 0) {
            scheduler_.compactOrder();
        }
    }

private:
    RoutineScheduler& scheduler_;
};

RoutineScheduler::RoutineScheduler(std::size_t expectedRoutines) : freeHead_(kNoSlot) {
    slots_.reserve(expectedRoutines);
    // Routines started and ended within one pass leave entries until the pass ends.
    order_.reserve(expectedRoutines * 2);
}

RoutineScheduler::~RoutineScheduler() {
    stopAll();
}

RoutineHandle RoutineScheduler::start(Routine routine, OwnerKey owner) {
    const Routine::Handle root = routine.release();
    if (!root) {
        return {};
    }
    const std::uint32_t index = acquireSlot();
    Slot& slot = slots_[index];
    slot.root = root;
    slot.leaf = root;
    slot.owner = owner;
    slot.state = SlotState::Active;
    slot.wait = WaitKind::None;
    root.promise().bind(this, index);
    // Built before resume(), since the first part may end the routine, bump the slot's generation
    // and even let another routine reuse the slot.
    const RoutineHandle handle{index, slot.generation};

    // Dropping dead entries first can spare a reallocation. During a walk the list must grow
    // instead, because compacting would shift entries under the loop.
    if (order_.size() == order_.capacity() && walkDepth_ == 0) {
        compactOrder();
    }
    // Listed and counted before the first part runs: routines started inside it then come later in
    // start order, and a stop from inside finds the entry and lowers a count that already includes
    // it.
    order_.push_back({index, handle.generation});
    ++running_;
    resume(index);
    return handle;
}

// Moves the stamp that new waits receive. After beginFrame() with frame 7 a wait is stamped 8, and
// tick() for frame 7 also computes 8, so it is not due until frame 8 gives 9. Without this call
// the wait would carry 7 from frame 6 and be due in tick 7.
void RoutineScheduler::beginFrame(const FrameTimes& times) {
    now_ = times;
    frameKnown_ = true;
}

void RoutineScheduler::tick(const FrameTimes& times) {
    if (!enterPass("tick")) {
        return;
    }
    // Created only after enterPass() succeeded, so a rejected nested call leaves the outer pass's
    // flag set.
    PassGuard pass(inPass_);
    now_ = times;
    frameKnown_ = true;
    WalkGuard walk(*this);
    // Routines started during the pass are appended behind `count` and wait for the next tick.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, because resuming may start routines and reallocate order_.
        const OrderEntry entry = order_[i];
        if (isLive(entry) && isDue(entry.index)) {
            resume(entry.index);
        }
    }
}

void RoutineScheduler::endOfFrame() {
    if (!enterPass("endOfFrame")) {
        return;
    }
    PassGuard pass(inPass_);
    // Waits begun during this pass carry the new number and so wait for the next pass.
    ++endOfFramePass_;
    WalkGuard walk(*this);
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const OrderEntry entry = order_[i];
        if (!isLive(entry)) {
            continue;
        }
        const Slot& slot = slots_[entry.index];
        // A wait begun before pass 5 has stamp 4 and resumes in it; one begun during pass 5 has
        // stamp 5 and is left for pass 6.
        if (!slot.executing && slot.wait == WaitKind::EndOfFrame && slot.stamp < endOfFramePass_) {
            resume(entry.index);
        }
    }
}

bool RoutineScheduler::stop(RoutineHandle routine) {
    if (!isRunning(routine)) {
        return false;
    }
    retire(routine.index);
    return true;
}

void RoutineScheduler::stopAllOwnedBy(OwnerKey owner) {
    if (owner == kNoOwner) {
        return;
    }
    WalkGuard walk(*this);
    // The size is read each round: destructors run by stopping may start routines of this owner.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const OrderEntry entry = order_[i];
        if (isLive(entry) && slots_[entry.index].owner == owner) {
            retire(entry.index);
        }
    }
}

// Also reaches routines that destructors start meanwhile, as the size is read each round. A
// routine that is executing is only marked here and destroyed once control returns from it.
void RoutineScheduler::stopAll() {
    WalkGuard walk(*this);
    for (std::size_t i = 0; i < order_.size(); ++i) {
        stopEntry(order_[i]);
    }
}

bool RoutineScheduler::isRunning(RoutineHandle routine) const {
    return !routine.isNone() && routine.index < slots_.size() &&
           slots_[routine.index].generation == routine.generation &&
           slots_[routine.index].state == SlotState::Active;
}

void RoutineScheduler::setErrorHandler(ErrorHandler handler) {
    errorHandler_ = std::move(handler);
}

void RoutineScheduler::beginWait(std::uint32_t index, const WaitRequest& request,
                                 std::coroutine_handle<> waiter) noexcept {
    Slot& slot = slots_[index];
    if (slot.state != SlotState::Active) {
        // Stopped while executing: it stays suspended here until the scheduler destroys it.
        return;
    }
    // With nested routines this is the innermost child, so resume() continues there and not at the
    // root.
    slot.leaf = waiter;
    slot.wait = request.kind;
    slot.stamp = frameStamp();
    switch (request.kind) {
    case WaitKind::GameSeconds:
        // Negative durations count as zero: at game time 10.0, both 0 and -1 give deadline 10.0,
        // and the stamp still holds the wait back until a later tick.
        slot.deadline = now_.gameTime + std::max(request.seconds, 0.0);
        break;
    case WaitKind::RealSeconds:
        slot.deadline = now_.realTime + std::max(request.seconds, 0.0);
        break;
    case WaitKind::Condition:
        // Both pointers refer to the awaiter in the suspended frame, so they are valid only until
        // that frame resumes or is destroyed.
        slot.condition = request.condition;
        slot.context = request.context;
        break;
    case WaitKind::RoutineEnd:
        slot.target = request.target;
        break;
    case WaitKind::EndOfFrame:
        slot.stamp = endOfFramePass_;
        break;
    case WaitKind::None:
    case WaitKind::NextFrame:
        break;
    }
}

bool RoutineScheduler::isStopRequested(std::uint32_t index) const noexcept {
    return slots_[index].state == SlotState::Stopping;
}

std::uint32_t RoutineScheduler::acquireSlot() {
    if (freeHead_ != kNoSlot) {
        const std::uint32_t index = freeHead_;
        freeHead_ = slots_[index].nextFree;
        return index;
    }
    slots_.emplace_back();
    return static_cast<std::uint32_t>(slots_.size() - 1);
}

bool RoutineScheduler::isLive(const OrderEntry& entry) const {
    const Slot& slot = slots_[entry.index];
    return slot.generation == entry.generation && slot.state == SlotState::Active;
}

// May run a predicate that ends the routine; testCondition() then returns false, so the caller
// never resumes a released slot.
bool RoutineScheduler::isDue(std::uint32_t index) {
    const Slot& slot = slots_[index];
    if (slot.executing || frameStamp() <= slot.stamp) {
        return false;
    }
    switch (slot.wait) {
    case WaitKind::NextFrame:
        return true;
    case WaitKind::GameSeconds:
        return now_.gameTime >= slot.deadline;
    case WaitKind::RealSeconds:
        return now_.realTime >= slot.deadline;
    case WaitKind::Condition:
        return testCondition(index);
    case WaitKind::RoutineEnd:
        return !isRunning(slot.target);
    case WaitKind::EndOfFrame:
    case WaitKind::None:
        return false;
    }
    return false;
}

bool RoutineScheduler::testCondition(std::uint32_t index) {
    // The predicate lives in the routine's frame and may stop that very routine, so it runs as
    // part of the routine: a stop from inside is deferred until it returns.
    Slot& slot = slots_[index];
    slot.executing = true;
    bool satisfied = false;
    std::exception_ptr error;
    try {
        satisfied = slot.condition(slot.context);
    } catch (...) {
        error = std::current_exception();
    }
    Slot& after = slots_[index]; // the predicate may have started routines and grown slots_
    after.executing = false;
    if (error) {
        // If the predicate stopped its routine before throwing, retire() has already run, and a
        // second call would lower running_ twice.
        if (after.state == SlotState::Active) {
            retire(index);
        } else {
            release(index);
        }
        reportException(error);
        return false;
    }
    if (after.state == SlotState::Stopping) {
        release(index);
        return false;
    }
    return satisfied;
}

void RoutineScheduler::resume(std::uint32_t index) {
    Slot& slot = slots_[index];
    slot.wait = WaitKind::None;
    slot.executing = true;
    const std::coroutine_handle<> leaf = slot.leaf;
    leaf.resume();
    Slot& after = slots_[index]; // the routine may have started routines and grown slots_
    after.executing = false;
    // Checked before Stopping, because a routine stopped during its last step may still reach its
    // end, and finish() then collects its exception too.
    if (after.root.done()) {
        finish(index);
    } else if (after.state == SlotState::Stopping) {
        release(index);
    }
}

// Requires an Active slot. The new generation turns handles and order entries stale at once, even
// if the frame must outlive the current step.
void RoutineScheduler::retire(std::uint32_t index) {
    Slot& slot = slots_[index];
    --running_;
    // Generation 0 means "no routine", so the counter wraps from 4294967295 to 1.
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    if (slot.executing) {
        slot.state = SlotState::Stopping;
    } else {
        release(index);
    }
}

void RoutineScheduler::finish(std::uint32_t index) {
    // The exception is stored in the promise, which is part of the frame, so it is taken out
    // before the frame is destroyed.
    std::exception_ptr error = slots_[index].root.promise().takeError();
    if (slots_[index].state == SlotState::Active) {
        // retire() releases at once: the routine is no longer executing.
        retire(index);
    } else {
        release(index);
    }
    if (error) {
        reportException(error);
    }
}

void RoutineScheduler::release(std::uint32_t index) {
    // Detach before destroying: destructors of the routine's locals may start and stop routines,
    // which can reuse this slot or grow slots_.
    Slot& slot = slots_[index];
    const Routine::Handle root = slot.root;
    const std::uint32_t generation = slot.generation;
    slot = Slot{};
    // Keeping the generation across the reset is what stops old handles from matching the slot's
    // next routine.
    slot.generation = generation;
    slot.nextFree = freeHead_;
    freeHead_ = index;
    root.destroy();
}

void RoutineScheduler::stopEntry(const OrderEntry& entry) {
    if (isLive(entry)) {
        retire(entry.index);
    }
}

// erase_if keeps the remaining entries in their relative order, which preserves start order.
void RoutineScheduler::compactOrder() {
    std::erase_if(order_, [this](const OrderEntry& entry) { return !isLive(entry); });
}

bool RoutineScheduler::enterPass(std::string_view pass) {
    if (inPass_) {
        report(std::string(pass) + " called from inside a routine pass; ignored");
        return false;
    }
    inPass_ = true;
    return true;
}

void RoutineScheduler::report(std::string_view message) const {
    if (errorHandler_) {
        errorHandler_(message);
    } else {
        printToStderr(message);
    }
}

void RoutineScheduler::reportException(const std::exception_ptr& error) const {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        report(std::string("routine ended by exception: ") + exception.what());
    } catch (...) {
        report("routine ended by an unknown exception");
    }
}

// Stores the pointer without taking ownership; the returned one lets the caller put the previous
// scheduler back, and installing null makes current() throw.
RoutineScheduler* RoutineScheduler::install(RoutineScheduler* scheduler) {
    RoutineScheduler* previous = current_;
    current_ = scheduler;
    return previous;
}

RoutineScheduler& RoutineScheduler::current() {
    if (current_ == nullptr) {
        throw std::logic_error("no routine scheduler is running");
    }
    return *current_;
}

} // namespace engine::routine
