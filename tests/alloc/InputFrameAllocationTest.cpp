#include "CountingAllocator.h"
#include "engine/input/InputState.h"
#include "engine/input/Key.h"
#include "engine/input/SimulatedInput.h"

#include <gtest/gtest.h>

namespace {

using engine::input::InputState;
using engine::input::Key;
using engine::input::SimulatedInput;

// Taps, a press that moves and lifts, the mouse and a key, then two quiet frames.
void busyFrames(InputState& state, SimulatedInput& input, float step) {
    constexpr float kFrame = 1.0f / 60.0f;
    input.tap(0, {1.0f, 1.0f});
    input.press(1, {2.0f, 2.0f});
    input.move(1, {3.0f + step, 3.0f});
    input.release(1);
    input.mouseMove({4.0f, step});
    input.keyDown(Key::Space);
    input.keyUp(Key::Space);
    state.beginFrame(kFrame);
    state.beginFrame(kFrame);
    state.beginFrame(kFrame);
}

TEST(InputFrameAllocation, SteadyFramesOfTouchesMouseAndKeysAllocateNothing) {
    InputState state;
    SimulatedInput input{state};
    // Warm up: reach the working size of every buffer.
    for (int i = 0; i < 3; ++i) {
        busyFrames(state, input, 0.0f);
    }
    const std::size_t before = allocationCount();
    for (int i = 0; i < 100; ++i) {
        busyFrames(state, input, static_cast<float>(i));
    }
    EXPECT_EQ(allocationCount() - before, 0u);
}

} // namespace
