/*
 * Drives coroutines through a scheduler tick by tick and checks on which tick a wait lets them go
 * on. A parameterised test turns each table row into a single wait and compares the tick stored
 * after it with the expected one. The later tests cover what one wait can't show: when counting
 * begins, how the end-of-frame pass differs from a tick, and in what order several routines
 * resume. Routines report through references into the test, so those variables must live as long
 * as the routine may resume.
 */
#include "engine/routine/Wait.h"

#include "RoutineFixture.h"

#include <gtest/gtest.h>
#include <ostream>

namespace engine::routine::testing {
namespace {

enum class WaitOn { NextFrame, Seconds, RealSeconds, Until, WhileTrue };

struct WaitCase {
    const char* name;
    WaitOn kind;
    double value; // seconds, or the tick at which the condition flips (0: already flipped)
    double dt;
    double timeScale;
    int resumeTick; // -1: never within the ticks run
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

// Bounds the loop for a wait that doesn't end; it must stay above the latest expected tick in the
// table, which is 5.
constexpr int kTicksRun = 20;

// Game time per tick is dt * timeScale: 0.35 s at 0.1 * 2 is passed on tick 2 (0.4), while the
// same real-time wait needs tick 4. The exact case uses 0.25 and 0.5 because binary floating point
// holds both without rounding.
const WaitCase kWaitCases[] = {
    {"NextFrame", WaitOn::NextFrame, 0.0, 0.1, 1.0, 1},
    {"ZeroSeconds", WaitOn::Seconds, 0.0, 0.1, 1.0, 1},
    {"NegativeSeconds", WaitOn::Seconds, -1.0, 0.1, 1.0, 1},
    {"SecondsBetweenTicks", WaitOn::Seconds, 0.25, 0.1, 1.0, 3},
    {"SecondsExactlyOnTick", WaitOn::Seconds, 0.5, 0.25, 1.0, 2},
    {"SecondsShorterThanOneTick", WaitOn::Seconds, 0.05, 0.1, 1.0, 1},
    {"SecondsOnFastGameClock", WaitOn::Seconds, 0.35, 0.1, 2.0, 2},
    {"SecondsOnSlowGameClock", WaitOn::Seconds, 0.25, 0.1, 0.5, 5},
    {"SecondsWhilePaused", WaitOn::Seconds, 0.25, 0.1, 0.0, -1},
    {"RealSecondsWhilePaused", WaitOn::RealSeconds, 0.25, 0.1, 0.0, 3},
    {"RealSecondsOnFastGameClock", WaitOn::RealSeconds, 0.35, 0.1, 2.0, 4},
    {"UntilAlreadyTrue", WaitOn::Until, 0.0, 0.1, 1.0, 1},
    {"UntilTrueLater", WaitOn::Until, 4.0, 0.1, 1.0, 4},
    {"WhileTrueAlreadyFalse", WaitOn::WhileTrue, 0.0, 0.1, 1.0, 1},
    {"WhileTrueUntilLater", WaitOn::WhileTrue, 3.0, 0.1, 1.0, 3},
};

// The coroutine frame keeps these parameters as references across the suspension, so the caller's
// row, counter and result must still exist when it resumes.
Routine waitOnce(const WaitCase& c, const int& tick, int& resumedAt) {
    const auto flipped = [&c, &tick] {
        return tick >= c.value;
    };
    switch (c.kind) {
    case WaitOn::NextFrame:
        co_await Wait::nextFrame();
        break;
    case WaitOn::Seconds:
        co_await Wait::seconds(c.value);
        break;
    case WaitOn::RealSeconds:
        co_await Wait::realSeconds(c.value);
        break;
    case WaitOn::Until:
        co_await Wait::until(flipped);
        break;
    case WaitOn::WhileTrue:
        // Capturing flipped by reference works because it is a local of the coroutine and so stays
        // in its frame while suspended.
        co_await Wait::whileTrue([&flipped] { return !flipped(); });
        break;
    }
    // Reached only after the wait, so the result keeps its initial -1 while the routine is
    // suspended.
    resumedAt = tick;
}

class WaitResumeTick : public RoutineFixture, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitResumeTick, ResumesAtExpectedTick) {
    const WaitCase& c = GetParam();
    // The same -1 marks "never" in the table, which lets one comparison serve the paused row too.
    int resumedAt = -1;
    const RoutineHandle handle = scheduler.start(waitOnce(c, tickNumber, resumedAt));
    // Holds even for zero seconds or a condition already met: such waits still last until tick 1.
    ASSERT_TRUE(scheduler.isRunning(handle));
    while (tickNumber < kTicksRun && resumedAt < 0) {
        tick(c.dt, c.timeScale);
    }
    EXPECT_EQ(resumedAt, c.resumeTick);
    // The wait is the routine's last suspension, so it has ended if it resumed and is still
    // running if it did not.
    EXPECT_EQ(scheduler.isRunning(handle), c.resumeTick < 0);
}

INSTANTIATE_TEST_SUITE_P(Wait, WaitResumeTick, ::testing::ValuesIn(kWaitCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

using WaitTiming = RoutineFixture;

// A wait counts from when it begins, not from when the routine started.
TEST_F(WaitTiming, SecondsCountFromTheTickTheWaitBegan) {
    int resumedAt = -1;
    // The lambda takes parameters instead of captures: the closure is a temporary that dies after
    // this statement, while parameters live on in the coroutine frame.
    scheduler.start([](const int& tick, int& out) -> Routine {
        co_await Wait::nextFrame();   // resumes at tick 1, game time 0.1
        co_await Wait::seconds(0.25); // due at 0.35
        out = tick;
    }(tickNumber, resumedAt));
    for (int i = 0; i < 6; ++i) {
        tick();
    }
    // Tick 4 (0.4) is the first at or past 0.35; counting from the routine's start would give tick
    // 3.
    EXPECT_EQ(resumedAt, 4);
}

// With beginFrame, a wait begun in a frame's step counts from that frame, so nextFrame skips
// the frame's own tick.
TEST_F(WaitTiming, BeginFrameMakesWaitsBegunBeforeTheTickSkipIt) {
    int resumedAt = -1;
    scheduler.beginFrame({0.1, 0.1, 1});
    scheduler.start([](const int& tick, int& out) -> Routine {
        co_await Wait::nextFrame();
        out = tick;
    }(tickNumber, resumedAt));
    tick();
    EXPECT_EQ(resumedAt, -1);
    tick();
    EXPECT_EQ(resumedAt, 2);
}

Routine logEndOfFrames(std::vector<std::string>& log) {
    log.push_back("start");
    co_await Wait::endOfFrame();
    log.push_back("end-of-frame 1");
    co_await Wait::endOfFrame();
    log.push_back("end-of-frame 2");
    co_await Wait::nextFrame();
    log.push_back("tick");
    co_await Wait::endOfFrame();
    log.push_back("end-of-frame 3");
}

TEST_F(WaitTiming, EndOfFrameResumesInTheEndOfFramePassOnly) {
    scheduler.start(logEndOfFrames(log));
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));

    scheduler.endOfFrame();
    // Waiting for end-of-frame again from inside the pass means the next frame's pass.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end-of-frame 1"}));

    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end-of-frame 1", "end-of-frame 2"}));

    // One frame() call yields both entries, so its tick comes before its end-of-frame pass.
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end-of-frame 1", "end-of-frame 2", "tick",
                                             "end-of-frame 3"}));
    EXPECT_EQ(scheduler.runningCount(), 0u);
}

// The name is taken by value so the frame owns it after the argument is gone. The loop has no
// exit, so the routine runs until it is stopped from outside.
Routine logEachFrame(std::vector<std::string>& log, std::string name) {
    for (;;) {
        co_await Wait::nextFrame();
        log.push_back(name);
    }
}

TEST_F(WaitTiming, ReadyRoutinesResumeInStartOrder) {
    scheduler.start(logEachFrame(log, "a"));
    const RoutineHandle b = scheduler.start(logEachFrame(log, "b"));
    scheduler.start(logEachFrame(log, "c"));
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));

    // A routine started later runs after the others, even in a reused slot.
    log.clear();
    scheduler.stop(b);
    scheduler.start(logEachFrame(log, "d"));
    tick();
    // Resuming by slot position could put d where b was, between a and c.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "d"}));
}

} // namespace
} // namespace engine::routine::testing
