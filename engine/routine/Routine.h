#pragma once

#include "engine/routine/WaitRequest.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine::routine {

class RoutineScheduler;

// Awaiters from Wait mark themselves with `static constexpr bool kIsRoutineWait = true`. Only
// those and nested Routines may be awaited inside a Routine: anything else would suspend without
// telling the scheduler when to resume.
template <class A>
concept RoutineWaitAwaiter = std::remove_cvref_t<A>::kIsRoutineWait;

// Return type of a timed routine, a coroutine driven by a RoutineScheduler:
//
//     Routine Ladder::buildLadder() {
//         while (placeSteps_) {
//             co_await Wait::seconds(interval_);
//             co_await placeStep(); // nested Routine, runs to completion first
//         }
//     }
//
// Calling the function only creates the routine; nothing runs until it is handed to
// RoutineScheduler::start or awaited by a running routine. A Routine that is dropped unstarted
// destroys its frame without running any of it.
class [[nodiscard]] Routine {
public:
    class promise_type;
    using Handle = std::coroutine_handle<promise_type>;
    class NestedAwaiter;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool isEmpty() const { return !handle_; }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle release() noexcept { return std::exchange(handle_, {}); }

    Handle handle_{};
};

class Routine::promise_type {
public:
    // Frames come from the recycling pool, see RoutineFramePool.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept { return FinalAwaiter{}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error_ = std::current_exception(); }

    template <RoutineWaitAwaiter A>
    auto await_transform(A&& awaiter) noexcept {
        return WaitRef<std::remove_reference_t<A>>{std::addressof(awaiter)};
    }
    NestedAwaiter await_transform(Routine&& child) noexcept;

    // Called by awaiters: record the wait with the scheduler. `waiter` is the innermost suspended
    // coroutine, the one the scheduler resumes.
    void suspendOn(const WaitRequest& request, std::coroutine_handle<> waiter) noexcept;
    // True once the routine was stopped while it was executing; it must only suspend from here.
    bool stopRequested() const noexcept;

    void bind(RoutineScheduler* scheduler, std::uint32_t slot) noexcept {
        scheduler_ = scheduler;
        slot_ = slot;
    }
    std::exception_ptr takeError() noexcept { return std::exchange(error_, {}); }

private:
    friend class NestedAwaiter;

    // A nested routine that ends after its parent suspended hands control straight back to the
    // parent. One that ends inside its first part, and a top-level routine, return to whoever
    // resumed them (the parent's await_suspend, or the scheduler).
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) const noexcept {
            const promise_type& promise = self.promise();
            return promise.parentSuspended_ ? promise.continuation_ : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    // Forwards to a Wait awaiter that stays where it is, in the coroutine frame, as the
    // temporary of the co_await expression. GCC copies whatever await_transform returns; copying
    // this pointer instead of the awaiter keeps a condition's predicate in place, and avoids wide
    // copies of just-written fields that stall store forwarding.
    template <class A>
    struct WaitRef {
        A* awaiter;
        bool await_ready() const noexcept { return awaiter->await_ready(); }
        void await_suspend(Handle self) const noexcept { awaiter->await_suspend(self); }
        void await_resume() const noexcept { awaiter->await_resume(); }
    };

    RoutineScheduler* scheduler_ = nullptr;
    std::uint32_t slot_ = 0;
    std::coroutine_handle<> continuation_{};
    bool parentSuspended_ = false;
    std::exception_ptr error_{};
};

// `co_await child()` inside a routine: owns the child frame while it runs (so stopping the parent
// destroys the child too) and rethrows what escaped it. The child's first part runs inside
// await_suspend; the parent only suspends if the child is left waiting. So a loop over children
// that end at once runs flat, without relying on the compiler turning resumption into tail calls.
class Routine::NestedAwaiter {
public:
    explicit NestedAwaiter(Handle child) noexcept : child_(child) {}
    NestedAwaiter(const NestedAwaiter&) = delete;
    NestedAwaiter& operator=(const NestedAwaiter&) = delete;
    ~NestedAwaiter() {
        if (child_) {
            child_.destroy();
        }
    }

    bool await_ready() const noexcept { return !child_; }
    bool await_suspend(Handle parent) noexcept;
    void await_resume() const;

private:
    Handle child_;
};

inline Routine::NestedAwaiter Routine::promise_type::await_transform(Routine&& child) noexcept {
    return NestedAwaiter(child.release());
}

} // namespace engine::routine
