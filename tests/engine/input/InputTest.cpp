/*
 * Checks that the static Input calls read from whichever InputState is installed, and give neutral
 * answers when there is none. Events are sampled into a local state before it is installed, so the
 * values seen through Input can come from nowhere else.
 */
#include "engine/input/Input.h"

#include "engine/input/SimulatedInput.h"

#include <gtest/gtest.h>

namespace {

using engine::input::Input;
using engine::input::InputState;
using engine::input::Key;
using engine::input::SimulatedInput;

TEST(Input, ReadsTheInstalledStateAndNothingWithoutOne) {
    InputState state;
    SimulatedInput simulated(state);
    simulated.press(4, {1.0f, 2.0f});
    simulated.keyDown(Key::Escape);
    simulated.mouseMove({7.0f, 8.0f});
    state.beginFrame(0.016f);

    // Kept so that the local state can be uninstalled before it goes out of scope.
    InputState* previous = Input::install(&state);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).fingerId, 4);
    EXPECT_EQ(Input::touches().size(), 1u);
    EXPECT_TRUE(Input::keyDown(Key::Escape));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_EQ(Input::mousePosition(), engine::math::Vector2(7.0f, 8.0f));
    // Setters pass through too: the change is read back from the state itself.
    Input::setMultiTouchEnabled(false);
    EXPECT_FALSE(state.multiTouchEnabled());

    // install returns the state it replaces. The empty results below rely on previous being null,
    // that is, on no state being installed before this test.
    EXPECT_EQ(Input::install(previous), &state);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::key(Key::Escape));
    EXPECT_EQ(Input::axisRaw("Horizontal"), 0.0f);
}

} // namespace
