#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/WaitRequest.h"

#include <concepts>
#include <type_traits>
#include <utility>

namespace engine::routine {

// What a routine can wait for: `co_await Wait::seconds(0.5);`. No wait ever resumes in the tick
// in which it began, so a zero-length wait (seconds(0), nextFrame(), until() of a condition that
// is already true) resumes in the next tick at the earliest.
class Wait {
public:
    // Awaiter for every wait that needs no storage besides the request itself.
    class Awaiter {
    public:
        static constexpr bool kIsRoutineWait = true;

        explicit Awaiter(WaitKind kind, double seconds = 0.0, RoutineHandle target = {}) noexcept {
            request_.kind = kind;
            request_.seconds = seconds;
            request_.target = target;
        }
        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle self) const noexcept {
            self.promise().suspendOn(request_, self);
        }
        void await_resume() const noexcept {}

    private:
        WaitRequest request_;
    };

    // Keeps the predicate by value inside the awaiting coroutine's frame; the scheduler calls it
    // through a function pointer, so waiting allocates nothing. Resumes once the predicate
    // returns `kResumeWhen`.
    template <class F, bool kResumeWhen>
    class ConditionAwaiter {
        static_assert(std::predicate<F&>, "a wait condition is a callable returning bool");

    public:
        static constexpr bool kIsRoutineWait = true;

        explicit ConditionAwaiter(F predicate) : predicate_(std::move(predicate)) {}
        // The scheduler keeps the awaiter's address while the routine waits.
        ConditionAwaiter(const ConditionAwaiter&) = delete;
        ConditionAwaiter& operator=(const ConditionAwaiter&) = delete;

        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle self) noexcept {
            WaitRequest request;
            request.kind = WaitKind::Condition;
            request.condition = &ConditionAwaiter::isSatisfied;
            request.context = this;
            self.promise().suspendOn(request, self);
        }
        void await_resume() const noexcept {}

    private:
        static bool isSatisfied(void* context) {
            auto* self = static_cast<ConditionAwaiter*>(context);
            return static_cast<bool>(self->predicate_()) == kResumeWhen;
        }

        F predicate_;
    };

    Wait() = delete;

    // Resumes in the next tick.
    static Awaiter nextFrame() noexcept { return Awaiter(WaitKind::NextFrame); }
    // Resumes at the first tick whose game (scaled) time has advanced by `seconds` since the wait
    // began. Never resumes while the game clock stands still.
    static Awaiter seconds(double seconds) noexcept {
        return Awaiter(WaitKind::GameSeconds, seconds);
    }
    // Same on the real (unscaled) clock, so it runs on through pause and slow motion.
    static Awaiter realSeconds(double seconds) noexcept {
        return Awaiter(WaitKind::RealSeconds, seconds);
    }
    // Resumes in the end-of-frame pass of the current frame; from inside that pass, of the next.
    static Awaiter endOfFrame() noexcept { return Awaiter(WaitKind::EndOfFrame); }
    // Resumes at the first tick at which `routine` no longer runs (ended or stopped).
    static Awaiter forRoutine(RoutineHandle routine) noexcept {
        return Awaiter(WaitKind::RoutineEnd, 0.0, routine);
    }

    // Checks `predicate` at each tick after the one in which the wait began; resumes once true.
    template <class F>
    static ConditionAwaiter<std::decay_t<F>, true> until(F&& predicate) {
        return ConditionAwaiter<std::decay_t<F>, true>(std::forward<F>(predicate));
    }
    // Resumes once `predicate` is false, checked like until().
    template <class F>
    static ConditionAwaiter<std::decay_t<F>, false> whileTrue(F&& predicate) {
        return ConditionAwaiter<std::decay_t<F>, false>(std::forward<F>(predicate));
    }
};

} // namespace engine::routine
