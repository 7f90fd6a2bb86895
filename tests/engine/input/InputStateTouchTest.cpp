/*
 * Tests how InputState turns finger events into touches with a phase, a delta, a time and a tap
 * count. The first half is a table of scenarios: each frame sends events through a SimulatedInput,
 * calls beginFrame and compares the full touch list as text. The main rule they pin down is that a
 * finger shows one phase per frame, so a lift or a new press that comes too early waits for a
 * later frame. The fixture tests after it cover timing, tap counting, capacity and lookups, and
 * the last group checks the SimulatedInput itself.
 */
#include "engine/input/InputState.h"
#include "engine/input/SimulatedInput.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::input::InputState;
using engine::input::SimulatedInput;
using engine::input::Touch;
using engine::input::TouchPhase;
using engine::math::Vector2;

constexpr float kFrame = 1.0f / 60.0f;

// The switch has no default so that a compiler can warn when a phase is added but not named here.
const char* phaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began:
        return "Began";
    case TouchPhase::Moved:
        return "Moved";
    case TouchPhase::Stationary:
        return "Stationary";
    case TouchPhase::Ended:
        return "Ended";
    case TouchPhase::Cancelled:
        return "Cancelled";
    }
    // Reached only by a value outside the listed enumerators.
    return "?";
}

struct Expect {
    int finger;
    TouchPhase phase;
    Vector2 position;
    // Defaults to no movement, so table rows spell out a delta only where the finger moved.
    Vector2 delta{};
};

// Both overloads below build their lines here, so expected and actual touches compare equal
// exactly when finger, phase, position and delta print the same.
std::string describe(int finger, TouchPhase phase, Vector2 position, Vector2 delta) {
    std::ostringstream out;
    out << "finger " << finger << ' ' << phaseName(phase) << " at (" << position.x << ", "
        << position.y << ") delta (" << delta.x << ", " << delta.y << ")";
    return out.str();
}

std::vector<std::string> describe(const std::vector<Expect>& touches) {
    std::vector<std::string> lines;
    for (const Expect& t : touches) {
        lines.push_back(describe(t.finger, t.phase, t.position, t.delta));
    }
    return lines;
}

// Turns real touches into the same lines as the expected ones; vectors of strings then show the
// differing touch in readable form. Time and tap count are left out and have their own tests.
std::vector<std::string> describe(std::span<const Touch> touches) {
    std::vector<std::string> lines;
    for (const Touch& t : touches) {
        lines.push_back(describe(t.fingerId, t.phase, t.position, t.deltaPosition));
    }
    return lines;
}

struct Frame {
    // Runs before beginFrame, so its events belong to the frame being checked.
    std::function<void(SimulatedInput&)> act;
    std::vector<Expect> touches; // after beginFrame, in list order
};

struct Scenario {
    const char* name;
    std::vector<Frame> frames;
};

// A frame without events, used to let waiting events come out or a finished touch disappear.
void idle(SimulatedInput&) {}

// Shared positions. They must stay above kScenarios, which copies them and computes deltas such as
// c - b while it is initialised; a to b is a move of (10, -10).
const Vector2 a{100.0f, 200.0f};
const Vector2 b{110.0f, 190.0f};
const Vector2 c{300.0f, 50.0f};

// Each row pairs the events of a frame with the whole expected list, so an empty list states that
// no touch may remain. An Ended or Cancelled touch is listed for one frame and gone in the next.
const std::vector<Scenario> kScenarios = {
    {"PressHoldMoveRelease",
     {
         {[](SimulatedInput& in) { in.press(0, a); }, {{0, TouchPhase::Began, a}}},
         {idle, {{0, TouchPhase::Stationary, a}}},
         {[](SimulatedInput& in) { in.move(0, b); }, {{0, TouchPhase::Moved, b, {10.0f, -10.0f}}}},
         {idle, {{0, TouchPhase::Stationary, b}}},
         {[](SimulatedInput& in) { in.release(0); }, {{0, TouchPhase::Ended, b}}},
         {idle, {}},
     }},
    {"PressAndReleaseInOneFrame",
     {
         {[](SimulatedInput& in) { in.tap(0, a); }, {{0, TouchPhase::Began, a}}},
         {idle, {{0, TouchPhase::Ended, a}}},
         {idle, {}},
     }},
    {"CancelInTheFrameOfThePress",
     {
         {[](SimulatedInput& in) {
              // The press must be seen as Began first, so the cancel is held over and reported in
              // the following frame.
              in.press(0, a);
              in.cancel(0);
          },
          {{0, TouchPhase::Began, a}}},
         {idle, {{0, TouchPhase::Cancelled, a}}},
         {idle, {}},
     }},
    {"TwoTapsInOneFrameShowOneAfterTheOther",
     {
         {[](SimulatedInput& in) {
              // Four events for one finger spread over four frames: Began and Ended at a, then
              // Began and Ended at c. None of them is merged or dropped.
              in.tap(0, a);
              in.tap(0, c);
          },
          {{0, TouchPhase::Began, a}}},
         {idle, {{0, TouchPhase::Ended, a}}},
         {idle, {{0, TouchPhase::Began, c}}},
         {idle, {{0, TouchPhase::Ended, c}}},
         {idle, {}},
     }},
    {"LiftAndPressAgainInOneFrame",
     {
         {[](SimulatedInput& in) { in.press(0, a); }, {{0, TouchPhase::Began, a}}},
         {[](SimulatedInput& in) {
              // The finger is already known, so the lift shows at once and it is the new press
              // that waits a frame.
              in.release(0);
              in.press(0, c);
          },
          {{0, TouchPhase::Ended, a}}},
         {idle, {{0, TouchPhase::Began, c}}},
     }},
    {"MovesWithinOneFrameAddUp",
     {
         {[](SimulatedInput& in) { in.press(0, a); }, {{0, TouchPhase::Began, a}}},
         {[](SimulatedInput& in) {
              // The delta spans the whole frame, from a at (100, 200) to (130, 210), which is (30,
              // 10); the stop at b leaves no trace.
              in.move(0, b);
              in.move(0, {130.0f, 210.0f});
          },
          {{0, TouchPhase::Moved, {130.0f, 210.0f}, {30.0f, 10.0f}}}},
     }},
    {"MoveInTheFrameOfThePressStaysBegan",
     {
         {[](SimulatedInput& in) {
              // The touch begins directly at b with no delta, and the move is used up: the next
              // frame is Stationary.
              in.press(0, a);
              in.move(0, b);
          },
          {{0, TouchPhase::Began, b}}},
         {idle, {{0, TouchPhase::Stationary, b}}},
     }},
    {"MoveToTheSameSpotIsStationary",
     {
         {[](SimulatedInput& in) { in.press(0, a); }, {{0, TouchPhase::Began, a}}},
         {[](SimulatedInput& in) { in.move(0, a); }, {{0, TouchPhase::Stationary, a}}},
     }},
    {"ReleaseElsewhereReportsTheLastMovement",
     {
         {[](SimulatedInput& in) { in.press(0, a); }, {{0, TouchPhase::Began, a}}},
         {[](SimulatedInput& in) { in.release(0, c); },
          {{0, TouchPhase::Ended, c, {200.0f, -150.0f}}}},
     }},
    {"CancelReportedOnceThenGone",
     {
         {[](SimulatedInput& in) { in.press(0, a); }, {{0, TouchPhase::Began, a}}},
         {[](SimulatedInput& in) { in.cancel(0); }, {{0, TouchPhase::Cancelled, a}}},
         {idle, {}},
     }},
    {"TouchesKeepTheOrderOfGoingDown",
     {
         {[](SimulatedInput& in) { in.press(3, a); }, {{3, TouchPhase::Began, a}}},
         {[](SimulatedInput& in) { in.press(1, b); },
          {{3, TouchPhase::Stationary, a}, {1, TouchPhase::Began, b}}},
         {[](SimulatedInput& in) {
              // Finger 3 keeps its first place while it is Ended. When it presses again in the
              // next frame it counts as a new touch and goes behind finger 1.
              in.release(3);
              in.move(1, c);
          },
          {{3, TouchPhase::Ended, a}, {1, TouchPhase::Moved, c, c - b}}},
         {[](SimulatedInput& in) { in.press(3, a); },
          {{1, TouchPhase::Stationary, c}, {3, TouchPhase::Began, a}}},
     }},
    {"AWaitingLiftDoesNotHoldBackOtherFingers",
     {
         {[](SimulatedInput& in) {
              // The lifts of fingers 0 and 1 both wait for the second frame, yet finger 2, queued
              // behind them, still begins in the first. Waiting is per finger, not for the queue
              // as a whole.
              in.tap(0, a);
              in.press(1, c);
              in.release(1);
              in.press(2, b);
          },
          {{0, TouchPhase::Began, a}, {1, TouchPhase::Began, c}, {2, TouchPhase::Began, b}}},
         {[](SimulatedInput& in) { in.move(2, a); },
          {{0, TouchPhase::Ended, a}, {1, TouchPhase::Ended, c}, {2, TouchPhase::Moved, a, a - b}}},
         {idle, {{2, TouchPhase::Stationary, a}}},
     }},
};

// GoogleTest finds this overload by argument type and prints the scenario's name instead of the
// raw bytes of the struct.
void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

class TouchPhases : public ::testing::TestWithParam<Scenario> {};

TEST_P(TouchPhases, FollowTheFingers) {
    // A fresh state for each scenario, so no finger or waiting event can carry over.
    InputState state;
    SimulatedInput input(state);
    const auto& frames = GetParam().frames;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        frames[i].act(input);
        state.beginFrame(kFrame);
        EXPECT_EQ(describe(state.touches()), describe(frames[i].touches));
        // touchCount is checked against the table as well, so it cannot drift from the length of
        // touches().
        EXPECT_EQ(state.touchCount(), static_cast<int>(frames[i].touches.size()));
    }
}

// The scenario name becomes part of the test name, so it must be unique and hold only letters,
// digits and, at most, underscores.
INSTANTIATE_TEST_SUITE_P(Scenarios, TouchPhases, ::testing::ValuesIn(kScenarios),
                         [](const auto& param) { return std::string(param.param.name); });

class InputStateTouch : public ::testing::Test {
protected:
    // Takes the frame time as an argument because touch times and tap pauses are measured by what
    // beginFrame is given, not by a real clock.
    void frame(float deltaTime = kFrame) { state.beginFrame(deltaTime); }

    InputState state;
    SimulatedInput input{state};
};

TEST_F(InputStateTouch, DeltaTimeIsTimeSinceThePreviousChange) {
    input.press(0, a);
    // The 0.1 s frame in which the touch begins does not count towards its time.
    frame(0.1f);
    EXPECT_FLOAT_EQ(state.touch(0).deltaTime, 0.0f);
    frame(0.2f);
    EXPECT_FLOAT_EQ(state.touch(0).deltaTime, 0.2f); // Stationary: still counting
    input.move(0, b);
    frame(0.25f);
    // 0.2 + 0.25 = 0.45, because the Stationary frame did not restart the count. The Moved one
    // does, so the next move reports just its own 0.5.
    EXPECT_FLOAT_EQ(state.touch(0).deltaTime, 0.45f); // Moved: whole time since it began
    input.move(0, a);
    frame(0.5f);
    EXPECT_FLOAT_EQ(state.touch(0).deltaTime, 0.5f);
}

// A tap raises the count when it follows the last one soon enough and lands near it; failing
// either test starts again at 1. The offset of (5, 5) still counts as near, 100 units to the side
// does not.
TEST_F(InputStateTouch, QuickTapsAtOneSpotCountUp) {
    struct Case {
        const char* name;
        float pause;    // seconds between the taps
        Vector2 second; // where the second tap lands
        int expected;   // tap count of the second tap
    };
    const Case cases[] = {
        {"quick and close", 0.1f, a + Vector2{5.0f, 5.0f}, 2},
        {"too slow", 0.5f, a, 1},
        {"too far", 0.1f, a + Vector2{100.0f, 0.0f}, 1},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        state.reset();
        frame(10.0f); // well past any earlier tap
        input.tap(0, a);
        frame();
        EXPECT_EQ(state.touch(0).tapCount, 1);
        frame(); // Ended
        input.tap(0, tc.second);
        // The pause is passed as the length of the frame in which the second tap begins.
        frame(tc.pause);
        EXPECT_EQ(state.touch(0).tapCount, tc.expected);
        // Lets the held-over lift come out before the next case resets the state.
        frame();
    }
}

TEST_F(InputStateTouch, ThirdQuickTapCountsThree) {
    for (int expected = 1; expected <= 3; ++expected) {
        input.tap(0, a);
        frame();
        EXPECT_EQ(state.touch(0).tapCount, expected);
        // Shows the lift of this tap, so that the next press begins in its own frame.
        frame();
    }
}

TEST_F(InputStateTouch, DragIsNotATap) {
    input.press(0, a);
    frame();
    // The finger lifts 200 units from where it went down. The next tap lands exactly at that lift
    // point, so distance between the two cannot explain the count of 1: the drag itself was not
    // counted.
    input.release(0, a + Vector2{200.0f, 0.0f});
    frame();
    input.tap(0, a + Vector2{200.0f, 0.0f});
    frame();
    EXPECT_EQ(state.touch(0).tapCount, 1);
}

TEST_F(InputStateTouch, FingersBeyondCapacityAreIgnoredForTheirWholeContact) {
    // The loop includes kMaxTouches, so one finger more than the capacity goes down, and that last
    // id is the one ignored.
    for (int id = 0; id <= InputState::kMaxTouches; ++id) {
        input.press(id, {static_cast<float>(id), 0.0f});
    }
    frame();
    ASSERT_EQ(state.touchCount(), InputState::kMaxTouches);
    EXPECT_EQ(state.findTouch(InputState::kMaxTouches), nullptr);

    // Freeing a slot does not adopt the finger that was already down.
    input.release(0);
    input.move(InputState::kMaxTouches, c);
    // The first frame still lists finger 0 as Ended; after the second it is gone and the count has
    // really dropped.
    frame();
    frame();
    EXPECT_EQ(state.touchCount(), InputState::kMaxTouches - 1);
    EXPECT_EQ(state.findTouch(InputState::kMaxTouches), nullptr);
}

TEST_F(InputStateTouch, SingleTouchModeTracksOnlyTheFirstFinger) {
    state.setMultiTouchEnabled(false);
    input.press(0, a);
    input.press(1, b);
    frame();
    ASSERT_EQ(state.touchCount(), 1);
    EXPECT_EQ(state.touch(0).fingerId, 0);

    input.release(0);
    // The move proves that later events of an ignored finger do not start a touch halfway through
    // its contact.
    input.move(1, c);
    frame();
    frame();
    EXPECT_EQ(state.touchCount(), 0) << "finger 1 went down while finger 0 was tracked";

    input.release(1);
    // Finger 2 is accepted because it goes down when no finger is tracked, unlike finger 1 before
    // it.
    input.press(2, c);
    frame();
    ASSERT_EQ(state.touchCount(), 1);
    EXPECT_EQ(state.touch(0).fingerId, 2);
}

TEST_F(InputStateTouch, LookupsByIndexAndFinger) {
    input.press(7, a);
    input.press(2, b);
    frame();
    ASSERT_NE(state.findTouch(2), nullptr);
    EXPECT_EQ(state.findTouch(2)->position, b);
    EXPECT_EQ(state.findTouch(5), nullptr);
    // Indexes follow the order of going down, not the finger ids, so finger 7 comes before finger
    // 2.
    EXPECT_EQ(state.touch(0).fingerId, 7);
    // A bad index throws, while an unknown finger id just yields null: a finger may lift at any
    // time.
    EXPECT_THROW(state.touch(2), std::out_of_range);
    EXPECT_THROW(state.touch(-1), std::out_of_range);
}

TEST_F(InputStateTouch, ResetForgetsFingersAndQueuedEvents) {
    input.press(0, a);
    frame();
    // Left in the queue on purpose, so that reset has both a live touch and a waiting event to
    // drop.
    input.move(0, b);
    state.reset();
    frame();
    EXPECT_EQ(state.touchCount(), 0);
    EXPECT_EQ(state.queuedEventCount(), 0u);
}

// The SimulatedInput tracks which fingers are down and throws on a call that contradicts this, so
// a mistake in a test surfaces at the call that made it.
TEST(SimulatedInput, RefusesFingerCallsNoScreenCouldProduce) {
    struct Case {
        const char* name;
        std::function<void(SimulatedInput&)> call;
    };
    const Case cases[] = {
        {"press twice",
         [](SimulatedInput& in) {
             // Finger 0 is already down from the setup in the loop below, which makes this the
             // second press.
             in.press(0, a);
         }},
        {"move another finger",
         [](SimulatedInput& in) {
             in.move(1, a);
         }},
        {"release another finger",
         [](SimulatedInput& in) {
             in.release(1);
         }},
        {"cancel another finger",
         [](SimulatedInput& in) {
             in.cancel(1);
         }},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        InputState state;
        SimulatedInput input(state);
        input.press(0, a);
        EXPECT_THROW(tc.call(input), std::logic_error);
        // The one queued event is the valid press above.
        EXPECT_EQ(state.queuedEventCount(), 1u) << "a refused call must not emit";
    }
}

TEST(SimulatedInput, ReleaseAllLiftsEveryFinger) {
    InputState state;
    SimulatedInput input(state);
    input.press(0, a);
    input.press(1, b);
    state.beginFrame(kFrame);
    input.releaseAll();
    // The fingers count as lifted at once, before the state has sampled the release.
    EXPECT_FALSE(input.isPressed(0));
    EXPECT_FALSE(input.isPressed(1));
    state.beginFrame(kFrame);
    EXPECT_EQ(describe(state.touches()),
              describe({{0, TouchPhase::Ended, a}, {1, TouchPhase::Ended, b}}));
}

TEST(SimulatedInput, UnconnectedDropsEvents) {
    SimulatedInput input;
    input.press(0, a);
    input.keyDown(engine::input::Key::A);
    // Finger tracking works without a connected state; only the events have nowhere to go.
    EXPECT_TRUE(input.isPressed(0));
    EXPECT_EQ(input.connectedState(), nullptr);
}

} // namespace
