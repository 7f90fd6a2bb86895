/*
 * Moves and destroys coroutine frames and links nested routines to their parent. A child is bound
 * to its parent's scheduler and slot, so a wait anywhere in the chain is recorded under the one
 * slot, with the innermost coroutine as the one to resume.
 */
#include "engine/routine/Routine.h"

#include "engine/routine/RoutineFramePool.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine::routine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

void* Routine::promise_type::operator new(std::size_t size) {
    return RoutineFramePool::allocate(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    RoutineFramePool::deallocate(frame, size);
}

void Routine::promise_type::suspendOn(const WaitRequest& request,
                                      std::coroutine_handle<> waiter) noexcept {
    scheduler_->beginWait(slot_, request, waiter);
}

bool Routine::promise_type::stopRequested() const noexcept {
    return scheduler_->isStopRequested(slot_);
}

bool Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& parentPromise = parent.promise();
    if (parentPromise.stopRequested()) {
        // Stopped while running: suspend here and let the scheduler destroy the whole chain.
        return true;
    }
    promise_type& childPromise = child_.promise();
    // Binding must precede resume, because the child's first wait already uses the scheduler
    // pointer.
    childPromise.bind(parentPromise.scheduler_, parentPromise.slot_);
    childPromise.continuation_ = parent;
    // While this is false, a child that finishes returns here instead of resuming the parent,
    // which has not really suspended yet. It turns true only once the child is left waiting.
    childPromise.parentSuspended_ = false;
    child_.resume();
    if (child_.done()) {
        return false;
    }
    childPromise.parentSuspended_ = true;
    return true;
}

void Routine::NestedAwaiter::await_resume() const {
    if (!child_) {
        return;
    }
    // Rethrows inside the parent, which can catch it like an ordinary call's exception.
    if (std::exception_ptr error = child_.promise().takeError()) {
        std::rethrow_exception(error);
    }
}

} // namespace engine::routine
