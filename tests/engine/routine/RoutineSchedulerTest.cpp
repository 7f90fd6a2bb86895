/*
 * These tests fix the contract of the routine scheduler: when a routine runs, when its frame is
 * destroyed and what its handle reports. Small coroutines write to a log or count destructions
 * through a tracker local, and the fixture's clock advances them tick by tick. A routine runs
 * inside start up to its first wait, later parts run in tick or endOfFrame, and stopping an
 * executing routine takes effect at its next suspension. The groups go from starting and nesting
 * to waiting on others, stopping, re-entrant calls and errors, so exact log order and tick numbers
 * matter throughout.
 */
#include "engine/routine/RoutineScheduler.h"

#include "RoutineFixture.h"
#include "engine/routine/Wait.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <utility>

namespace engine::routine::testing {
namespace {

using Log = std::vector<std::string>;

// Runs `onDestroy` when the routine's frame is destroyed.
class OnDestroy {
public:
    explicit OnDestroy(std::function<void()> action) : action_(std::move(action)) {}
    // Copying is deleted so that the action runs once per routine and not once per copy.
    OnDestroy(const OnDestroy&) = delete;
    OnDestroy& operator=(const OnDestroy&) = delete;
    ~OnDestroy() { action_(); }

private:
    std::function<void()> action_;
};

// The loop has no exit, so the count can only rise when the frame is destroyed from outside.
Routine waitForever(int& destroyed) {
    Tracker local(destroyed);
    for (;;) {
        co_await Wait::nextFrame();
    }
}

// The name is taken by value so that it lives in the frame across waits, while the log is a
// reference and must outlive the routine. A count of 0 logs only the beginning and ends without
// waiting.
Routine steps(Log& log, std::string name, int count) {
    log.push_back(name + " begins");
    for (int i = 1; i <= count; ++i) {
        co_await Wait::nextFrame();
        log.push_back(name + " step " + std::to_string(i));
    }
}

// --- start --------------------------------------------------------------------------------------

using RoutineStart = RoutineFixture;

TEST_F(RoutineStart, FirstPartRunsInsideStartUpToTheFirstWait) {
    const RoutineHandle handle = scheduler.start(steps(log, "r", 2));
    EXPECT_EQ(log, (Log{"r begins"}));
    EXPECT_TRUE(scheduler.isRunning(handle));
    EXPECT_EQ(scheduler.runningCount(), 1u);

    tick();
    tick();
    // The second step is the last, and the routine ends in that same tick instead of needing a
    // third one to notice.
    EXPECT_EQ(log, (Log{"r begins", "r step 1", "r step 2"}));
    EXPECT_FALSE(scheduler.isRunning(handle));
    EXPECT_EQ(scheduler.runningCount(), 0u);
}

TEST_F(RoutineStart, RoutineThatEndsInsideStartReadsNotRunning) {
    int destroyed = 0;
    const RoutineHandle handle = scheduler.start([](int& d) -> Routine {
        Tracker local(d);
        co_return;
    }(destroyed));
    EXPECT_FALSE(scheduler.isRunning(handle));
    EXPECT_EQ(scheduler.runningCount(), 0u);
    EXPECT_EQ(destroyed, 1);
    // Starting an empty routine is allowed and gives a handle that reads as not running.
    EXPECT_FALSE(scheduler.isRunning(scheduler.start(Routine{})));
}

TEST_F(RoutineStart, UnstartedRoutineIsDestroyedWithoutRunning) {
    int destroyed = 0;
    bool ran = false;
    {
        Routine unstarted = [](int& d, bool& r) -> Routine {
            r = true;
            Tracker local(d);
            co_return;
        }(destroyed, ran);
    }
    // The body had not begun, so the tracker was never constructed. That is why the count stays at
    // 0 although the frame is gone.
    EXPECT_FALSE(ran);
    EXPECT_EQ(destroyed, 0);
}

// A stale handle must not see the routine that reuses its slot.
TEST_F(RoutineStart, StaleHandleDoesNotMatchTheSlotsNextRoutine) {
    int destroyed = 0;
    const RoutineHandle first = scheduler.start(waitForever(destroyed));
    ASSERT_TRUE(scheduler.stop(first));
    const RoutineHandle second = scheduler.start(waitForever(destroyed));
    // Without slot reuse the checks below would prove nothing. Both handles carry the same index,
    // so something besides the index has to tell them apart.
    ASSERT_EQ(second.index, first.index);

    EXPECT_FALSE(scheduler.isRunning(first));
    EXPECT_FALSE(scheduler.stop(first));
    EXPECT_TRUE(scheduler.isRunning(second));
    EXPECT_FALSE(scheduler.isRunning(RoutineHandle{}));
}

// --- nesting ------------------------------------------------------------------------------------

Routine parentOf(Log& log, int childSteps) {
    log.push_back("parent begins");
    co_await steps(log, "child", childSteps);
    log.push_back("parent resumes");
    co_await Wait::nextFrame();
    log.push_back("parent ends");
}

using NestedRoutine = RoutineFixture;

TEST_F(NestedRoutine, RunsToCompletionBeforeTheParentContinues) {
    scheduler.start(parentOf(log, 2));
    EXPECT_EQ(log, (Log{"parent begins", "child begins"}));
    // The child's second step ends it in tick 2 and the parent resumes within that tick. The
    // parent's own wait then puts its end in tick 3.
    tick();
    tick();
    EXPECT_EQ(log, (Log{"parent begins", "child begins", "child step 1", "child step 2",
                        "parent resumes"}));
    tick();
    EXPECT_EQ(log.back(), "parent ends");
    EXPECT_EQ(scheduler.runningCount(), 0u);
}

TEST_F(NestedRoutine, ChildWithoutWaitsCompletesWithinTheSameStep) {
    scheduler.start(parentOf(log, 0));
    // With no waits in the child, the parent already gets past it inside start, with no tick at
    // all.
    EXPECT_EQ(log, (Log{"parent begins", "child begins", "parent resumes"}));
}

// Symmetric transfer: a long run of children that end at once must not deepen the stack.
TEST_F(NestedRoutine, ManyImmediateChildrenDoNotGrowTheStack) {
    int count = 0;
    scheduler.start([](int& n) -> Routine {
        // If each finished child resumed its parent through an ordinary nested call, a million
        // rounds would pile up stack frames until the stack overflowed.
        for (int i = 0; i < 1'000'000; ++i) {
            co_await [](int& m) -> Routine {
                ++m;
                co_return;
            }(n);
        }
    }(count));
    EXPECT_EQ(count, 1'000'000);
}

TEST_F(NestedRoutine, ExceptionFromChildReachesTheParent) {
    scheduler.start([](Log& l) -> Routine {
        try {
            // The child throws after a wait, so the exception has to reach the parent from a
            // resume in tick 1 and not from the original call.
            co_await [](Log& inner) -> Routine {
                co_await Wait::nextFrame();
                inner.push_back("child throws");
                throw std::runtime_error("broken step");
            }(l);
        } catch (const std::runtime_error& error) {
            l.push_back(std::string("parent caught ") + error.what());
        }
        co_await Wait::nextFrame();
        l.push_back("parent ends");
    }(log));
    tick();
    tick();
    EXPECT_EQ(log, (Log{"child throws", "parent caught broken step", "parent ends"}));
    // The parent caught the exception, so the scheduler has nothing to report.
    EXPECT_TRUE(errors.empty());
}

TEST_F(NestedRoutine, StoppingTheParentDestroysTheAwaitedChild) {
    int parentDestroyed = 0;
    int childDestroyed = 0;
    const RoutineHandle parent = scheduler.start([](int& p, int& c) -> Routine {
        Tracker local(p);
        // The awaited child is a temporary held in the parent's frame, so destroying the parent
        // takes the child with it.
        co_await waitForever(c);
    }(parentDestroyed, childDestroyed));
    tick();
    ASSERT_TRUE(scheduler.stop(parent));
    EXPECT_EQ(parentDestroyed, 1);
    EXPECT_EQ(childDestroyed, 1);
}

// --- forRoutine ---------------------------------------------------------------------------------

Routine waitFor(const RoutineScheduler& s, RoutineHandle target, const int& tick, int& out) {
    (void)s;
    co_await Wait::forRoutine(target);
    // Records the tick of the resume. Callers preset the value to -1, which therefore means not
    // resumed yet.
    out = tick;
}

using WaitForRoutine = RoutineFixture;

TEST_F(WaitForRoutine, ResumesOnceTheTargetEnds) {
    const RoutineHandle target = scheduler.start(steps(log, "target", 3));
    int resumedAt = -1;
    scheduler.start(waitFor(scheduler, target, tickNumber, resumedAt));
    for (int i = 0; i < 5; ++i) {
        tick();
    }
    // The target ends in tick 3, before the waiter's turn in the same tick.
    EXPECT_EQ(resumedAt, 3);
}

TEST_F(WaitForRoutine, ResumesInTheTickAfterTheTargetIsStopped) {
    int destroyed = 0;
    const RoutineHandle target = scheduler.start(waitForever(destroyed));
    int resumedAt = -1;
    scheduler.start(waitFor(scheduler, target, tickNumber, resumedAt));
    tick();
    // The stop falls between ticks 1 and 2, so the waiter first sees the ended target in tick 2.
    scheduler.stop(target);
    tick();
    EXPECT_EQ(resumedAt, 2);
}

TEST_F(WaitForRoutine, TargetAlreadyEndedStillWaitsForTheNextTick) {
    int resumedAt = -1;
    // An empty handle stands for a target that has already ended. The wait still suspends, which
    // is why the value remains -1 until tick 1.
    scheduler.start(waitFor(scheduler, RoutineHandle{}, tickNumber, resumedAt));
    EXPECT_EQ(resumedAt, -1);
    tick();
    EXPECT_EQ(resumedAt, 1);
}

// --- stopping -----------------------------------------------------------------------------------

constexpr OwnerKey kOwner = 7;

class RoutineStop : public RoutineFixture {
protected:
    // Stops itself (through `stopNow`) at its first resume, then runs on to its next wait.
    static Routine stopsItself(std::function<void()> stopNow, int& destroyed, Log& log) {
        Tracker local(destroyed);
        co_await Wait::nextFrame();
        // The frame is executing here, so the stop may only mark it. Destroying it at once would
        // pull the locals from under the running code.
        stopNow();
        log.push_back("runs on to the next wait");
        co_await Wait::nextFrame();
        log.push_back("resumed after stop");
    }

    int destroyed = 0;
};

TEST_F(RoutineStop, FromOutsideDestroysTheFrameOnce) {
    const RoutineHandle handle = scheduler.start(steps(log, "r", 5));
    const RoutineHandle other = scheduler.start(waitForever(destroyed));
    tick();
    EXPECT_TRUE(scheduler.stop(other));
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(scheduler.isRunning(other));
    EXPECT_FALSE(scheduler.stop(other));
    // Only the stopped routine leaves the count. The other one has five steps and is still running
    // after two ticks.
    EXPECT_EQ(scheduler.runningCount(), 1u);

    tick();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(scheduler.isRunning(handle));
}

// Each way a routine can end up stopping itself while it executes.
struct SelfStopCase {
    const char* name;
    std::function<void(RoutineScheduler&, RoutineHandle)> stopNow;
};

// Googletest finds this overload by argument-dependent lookup and prints the case name in place of
// raw bytes.
void PrintTo(const SelfStopCase& c, std::ostream* os) {
    *os << c.name;
}

class RoutineSelfStop : public RoutineStop, public ::testing::WithParamInterface<SelfStopCase> {};

TEST_P(RoutineSelfStop, IsDestroyedAtItsNextWaitAndNeverResumed) {
    RoutineHandle self;
    // The handle is captured by reference because start has not returned it yet when the routine
    // is created. By the first tick, when the lambda is called, it has been assigned.
    const auto stop = [this, &self] {
        GetParam().stopNow(scheduler, self);
    };
    self = scheduler.start(stopsItself(stop, destroyed, log), kOwner);
    tick();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(scheduler.isRunning(self));
    EXPECT_EQ(scheduler.runningCount(), 0u);
    // A further tick gives a wrongly kept routine the chance to log its second line.
    tick();
    EXPECT_EQ(log, (Log{"runs on to the next wait"}));
}

const SelfStopCase kSelfStopCases[] = {
    {"ByHandle",
     [](RoutineScheduler& s, RoutineHandle h) {
         s.stop(h);
     }},
    {"ByOwner",
     [](RoutineScheduler& s, RoutineHandle) {
         s.stopAllOwnedBy(kOwner);
     }},
    {"StopAll",
     [](RoutineScheduler& s, RoutineHandle) {
         s.stopAll();
     }},
    {"TwiceByHandle",
     [](RoutineScheduler& s, RoutineHandle h) {
         // The first stop succeeds even though the frame is still alive. The second finds the
         // routine already stopped and returns false.
         EXPECT_TRUE(s.stop(h));
         EXPECT_FALSE(s.stop(h));
     }},
};

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(RoutineStop, RoutineSelfStop, ::testing::ValuesIn(kSelfStopCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(RoutineStop, SelfStopInsideStartEndsAtTheFirstWait) {
    const RoutineHandle handle = scheduler.start(
        [](RoutineScheduler& s, int& d, Log& l) -> Routine {
            Tracker local(d);
            // The handle does not exist yet at this point, so the routine stops itself by owner.
            // This works only if start records the owner before running the first part.
            s.stopAllOwnedBy(kOwner);
            l.push_back("first part");
            co_await Wait::nextFrame();
            l.push_back("resumed after stop");
        }(scheduler, destroyed, log),
        kOwner);
    EXPECT_FALSE(scheduler.isRunning(handle));
    EXPECT_EQ(destroyed, 1);
    tick();
    EXPECT_EQ(log, (Log{"first part"}));
}

// A nested routine stopping its own owner stops the whole chain; the parent's next step, even a
// further nested routine, never runs.
TEST_F(RoutineStop, NestedChildStoppingItsOwnerEndsTheWholeChain) {
    int childDestroyed = 0;
    const RoutineHandle handle = scheduler.start(
        [](RoutineScheduler& s, int& d, int& cd, Log& l) -> Routine {
            Tracker local(d);
            co_await [](RoutineScheduler& inner, int& innerDestroyed) -> Routine {
                Tracker childLocal(innerDestroyed);
                co_await Wait::nextFrame();
                inner.stopAllOwnedBy(kOwner);
            }(s, cd);
            l.push_back("parent continues");
            // The finished child hands control back to the parent, which runs on until this await.
            // The stop takes hold here, so the log never shows the grandchild beginning.
            co_await steps(l, "grandchild", 1);
            l.push_back("resumed after stop");
        }(scheduler, destroyed, childDestroyed, log),
        kOwner);
    tick();
    EXPECT_FALSE(scheduler.isRunning(handle));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(childDestroyed, 1);
    tick();
    EXPECT_EQ(log, (Log{"parent continues"}));
}

TEST_F(RoutineStop, StopAllOwnedByLeavesOtherOwnersRunning) {
    int ownedDestroyed = 0;
    const RoutineHandle a = scheduler.start(waitForever(ownedDestroyed), 1);
    const RoutineHandle b = scheduler.start(waitForever(ownedDestroyed), 1);
    const RoutineHandle other = scheduler.start(waitForever(destroyed), 2);
    const RoutineHandle unowned = scheduler.start(waitForever(destroyed));

    // Stopping by the no-owner key stops nothing, not even the routine that was started without an
    // owner. All four remain.
    scheduler.stopAllOwnedBy(kNoOwner);
    EXPECT_EQ(scheduler.runningCount(), 4u);

    scheduler.stopAllOwnedBy(1);
    EXPECT_EQ(ownedDestroyed, 2);
    EXPECT_EQ(destroyed, 0);
    EXPECT_FALSE(scheduler.isRunning(a));
    EXPECT_FALSE(scheduler.isRunning(b));
    EXPECT_TRUE(scheduler.isRunning(other));
    EXPECT_TRUE(scheduler.isRunning(unowned));
    EXPECT_EQ(scheduler.runningCount(), 2u);
}

// Destructors of a stopped routine's locals may stop and start routines themselves.
TEST_F(RoutineStop, DestructorsMayStopAndStartRoutines) {
    int victimDestroyed = 0;
    RoutineHandle victim = scheduler.start(waitForever(victimDestroyed));
    RoutineHandle replacement;
    // The callback goes in as a parameter and is moved into a local of the frame. Since start runs
    // up to the first wait, that local exists before the stop below.
    const RoutineHandle handle = scheduler.start([](std::function<void()> onDestroy) -> Routine {
        OnDestroy local(std::move(onDestroy));
        co_await Wait::nextFrame();
    }([&] {
                                                     scheduler.stop(victim);
                                                     replacement =
                                                         scheduler.start(waitForever(destroyed));
                                                 }));
    // Destroying this frame runs the callback, which calls stop and start on the scheduler while
    // this stop is still in progress. Afterwards only the replacement is left.
    scheduler.stop(handle);
    EXPECT_EQ(victimDestroyed, 1);
    EXPECT_TRUE(scheduler.isRunning(replacement));
    EXPECT_EQ(scheduler.runningCount(), 1u);

    scheduler.stopAll();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(scheduler.runningCount(), 0u);
}

TEST(RoutineSchedulerLifetime, DestructionDestroysEveryRoutineOnce) {
    int destroyed = 0;
    {
        RoutineScheduler scheduler;
        for (int i = 0; i < 10; ++i) {
            scheduler.start(waitForever(destroyed), static_cast<OwnerKey>(i % 3));
        }
        // This routine holds two trackers, its own and that of the nested child. With the ten
        // single routines above, that makes the 12 expected at the end.
        scheduler.start([](int& d) -> Routine {
            Tracker local(d);
            co_await waitForever(d);
        }(destroyed));
        scheduler.tick({0.1, 0.1, 1});
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 12);
}

// --- re-entrancy during a tick -------------------------------------------------------------------

using RoutineReentrancy = RoutineFixture;

// Whatever its first wait, a routine started during a tick waits for the next one.
TEST_F(RoutineReentrancy, RoutineStartedDuringTickWaitsForTheNextTick) {
    scheduler.start([](RoutineScheduler& s, Log& l) -> Routine {
        co_await Wait::nextFrame();
        // The first part still runs inside start, so its beginning is logged in tick 1. Its step
        // has to wait for tick 2.
        s.start(steps(l, "late", 1));
        s.start([](Log& inner) -> Routine {
            // The condition is true from the outset, yet it does not let the routine go on in the
            // tick that started it.
            co_await Wait::until([] { return true; });
            inner.push_back("late until");
        }(l));
    }(scheduler, log));
    tick();
    EXPECT_EQ(log, (Log{"late begins"}));
    tick();
    EXPECT_EQ(log, (Log{"late begins", "late step 1", "late until"}));
}

// The first routine stops the second and starts a third in the freed slot: neither the stopped
// nor the new routine may run in this tick.
TEST_F(RoutineReentrancy, StoppingALaterRoutineAndReusingItsSlotDuringTick) {
    // Both handles are passed by reference because the victim is started only after the routine
    // that stops it. Starting it second also puts its turn later in the tick.
    RoutineHandle later;
    RoutineHandle replacement;
    scheduler.start(
        [](RoutineScheduler& s, Log& l, RoutineHandle& victim, RoutineHandle& started) -> Routine {
            co_await Wait::nextFrame();
            s.stop(victim);
            started = s.start(steps(l, "replacement", 1));
        }(scheduler, log, later, replacement));
    later = scheduler.start(steps(log, "victim", 3));
    // Drops the victim's opening line, so the log holds only what happens during the ticks.
    log.clear();

    tick();
    // Equal indexes confirm that the slot was reused. A pass that went by slot alone would step
    // the replacement in this tick.
    EXPECT_EQ(replacement.index, later.index);
    EXPECT_EQ(log, (Log{"replacement begins"}));
    tick();
    EXPECT_EQ(log, (Log{"replacement begins", "replacement step 1"}));
}

TEST_F(RoutineReentrancy, PassesCalledFromInsideAPassAreIgnoredAndReported) {
    scheduler.start([](RoutineScheduler& s, Log& l) -> Routine {
        co_await Wait::nextFrame();
        s.tick({9.0, 9.0, 99});
        // Moves the routine into the end-of-frame pass, so the next call tests re-entry there as
        // the earlier one did for tick.
        co_await Wait::endOfFrame();
        s.endOfFrame();
        l.push_back("done");
    }(scheduler, log));
    frame();
    EXPECT_EQ(log, (Log{"done"}));
    EXPECT_EQ(errors.size(), 2u);
    // The clock still shows frame 1, so the nested tick's frame 99 was not taken over.
    EXPECT_EQ(scheduler.now().frame, 1u);
}

// --- errors -------------------------------------------------------------------------------------

using RoutineErrors = RoutineFixture;

TEST_F(RoutineErrors, ExceptionEndsOnlyThatRoutineAndIsReported) {
    int destroyed = 0;
    const RoutineHandle inStart = scheduler.start([](int& d) -> Routine {
        Tracker local(d);
        throw std::runtime_error("fails at once");
        // Never reached, but the keyword is what makes this lambda a coroutine. Without it the
        // throw would happen in the plain call, before start is entered.
        co_return;
    }(destroyed));
    EXPECT_FALSE(scheduler.isRunning(inStart));

    const RoutineHandle later = scheduler.start([](int& d) -> Routine {
        Tracker local(d);
        co_await Wait::nextFrame();
        // An int carries no message, so the report for it has to say that the error is unknown.
        throw 42;
    }(destroyed));
    const RoutineHandle condition = scheduler.start([](int& d) -> Routine {
        Tracker local(d);
        // The condition throws when the scheduler tests it and not in the body, yet it ends the
        // routine in the same way.
        co_await Wait::until([]() -> bool { throw std::logic_error("bad condition"); });
    }(destroyed));
    const RoutineHandle healthy = scheduler.start(steps(log, "healthy", 3));

    for (int i = 0; i < 3; ++i) {
        tick();
    }
    EXPECT_EQ(destroyed, 3);
    EXPECT_FALSE(scheduler.isRunning(later));
    EXPECT_FALSE(scheduler.isRunning(condition));
    EXPECT_EQ(log.back(), "healthy step 3");
    EXPECT_FALSE(scheduler.isRunning(healthy));
    // One error came from start and two from tick 1, in the order the routines were started.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("fails at once"), std::string::npos);
    EXPECT_NE(errors[1].find("unknown"), std::string::npos);
    EXPECT_NE(errors[2].find("bad condition"), std::string::npos);
}

// A condition that stops its own routine must not destroy the frame it is running in.
TEST_F(RoutineErrors, ConditionStoppingItsOwnRoutine) {
    int destroyed = 0;
    scheduler.start(
        [](RoutineScheduler& s, int& d) -> Routine {
            Tracker local(d);
            co_await Wait::until([&s] {
                s.stopAllOwnedBy(kOwner);
                // Returning true would normally let the routine continue, but the stop made just
                // before wins and the frame is destroyed once within this tick.
                return true;
            });
        }(scheduler, destroyed),
        kOwner);
    tick();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(scheduler.runningCount(), 0u);
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace engine::routine::testing
