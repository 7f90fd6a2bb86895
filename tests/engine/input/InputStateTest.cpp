/*
 * Tests how InputState turns queued keyboard, mouse and text events into per-frame answers. A
 * SimulatedInput feeds events into the state, beginFrame then samples them, and the getters are
 * read afterwards; events sent after beginFrame show up at the next one. Most checks concern
 * lifetime: edges, mouse movement and typed text last for one frame, while held keys and the mouse
 * position persist. Tests that loop over cases reset the state first, because one fixture object
 * serves them all.
 */
#include "engine/input/InputState.h"

#include "engine/input/Key.h"
#include "engine/input/SimulatedInput.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::input::InputState;
using engine::input::Key;
using engine::input::SimulatedInput;
using engine::input::TouchPhase;
using engine::math::Vector2;

constexpr float kFrame = 1.0f / 60.0f;

class InputStateTest : public ::testing::Test {
protected:
    // Events queued through input become visible to the getters only after this call.
    void frame() { state.beginFrame(kFrame); }

    InputState state;
    // Declared after state because it is built from it, and members are constructed in declaration
    // order.
    SimulatedInput input{state};
};

// Held / down / up of one key or button over a sequence of frames.
struct Edges {
    // The level at the end of the frame. The other two are edges within the frame, so held=0 with
    // down=1 and up=1 is a valid result.
    bool held;
    bool down;
    bool up;
    bool operator==(const Edges&) const = default;
};

struct EdgeCase {
    const char* name;
    // Entry i sends its events just before frame i is sampled and must match expected[i], so both
    // lists need the same length.
    std::vector<std::function<void(SimulatedInput&)>> frames;
    std::vector<Edges> expected; // one per frame
};

// Comparing text instead of the struct makes a failing check print the three flags by name.
std::string show(const Edges& e) {
    return std::string("held=") + (e.held ? "1" : "0") + " down=" + (e.down ? "1" : "0") +
           " up=" + (e.up ? "1" : "0");
}

void idle(SimulatedInput&) {}

TEST_F(InputStateTest, KeyAndMouseEdgesLastOneFrame) {
    // Each case runs once for Key::Space and once for the right mouse button.
    struct Device {
        const char* name;
        // Sends a press when down is true and a release otherwise, so the same case table drives
        // both devices.
        std::function<void(SimulatedInput&, bool down)> press;
        std::function<Edges(const InputState&)> read;
    };
    const Device devices[] = {
        {"key",
         [](SimulatedInput& in, bool down) {
             down ? in.keyDown(Key::Space) : in.keyUp(Key::Space);
         },
         [](const InputState& s) {
             return Edges{s.key(Key::Space), s.keyDown(Key::Space), s.keyUp(Key::Space)};
         }},
        {"mouse", [](SimulatedInput& in, bool down) { down ? in.mouseDown(1) : in.mouseUp(1); },
         [](const InputState& s) {
             return Edges{s.mouseButton(1), s.mouseButtonDown(1), s.mouseButtonUp(1)};
         }},
    };
    for (const Device& device : devices) {
        // These wrappers hold device by reference, which is fine because the case table that uses
        // them ends with the same loop pass.
        auto down = [&device](SimulatedInput& in) {
            device.press(in, true);
        };
        auto up = [&device](SimulatedInput& in) {
            device.press(in, false);
        };
        const EdgeCase cases[] = {
            {"press, hold, release",
             {down, idle, up, idle},
             {{true, true, false},
              {true, false, false},
              {false, false, true},
              {false, false, false}}},
            {"press and release in one frame",
             {[&](SimulatedInput& in) {
                  // Both edges must survive even though the key is already up when the frame is
                  // sampled: a quick press would otherwise be lost.
                  down(in);
                  up(in);
              },
              idle},
             {{false, true, true}, {false, false, false}}},
            {"repeated down while held is no new edge",
             {down, down, up},
             {{true, true, false}, {true, false, false}, {false, false, true}}},
            {"up without down is ignored", {up}, {{false, false, false}}},
        };
        for (const EdgeCase& tc : cases) {
            SCOPED_TRACE(std::string(device.name) + ": " + tc.name);
            // Clears keys and edges left by the previous case, such as a key still held, so that
            // the first down is a new edge again.
            state.reset();
            for (std::size_t i = 0; i < tc.frames.size(); ++i) {
                tc.frames[i](input);
                frame();
                EXPECT_EQ(show(device.read(state)), show(tc.expected[i])) << "frame " << i + 1;
            }
        }
    }
}

TEST_F(InputStateTest, AnyKeyIncludesMouseButtons) {
    frame();
    EXPECT_FALSE(state.anyKeyDown());
    input.keyDown(Key::F5);
    frame();
    EXPECT_TRUE(state.anyKeyDown());
    // anyKey reports the level and stays true in the next frame, while anyKeyDown falls back to
    // false.
    EXPECT_TRUE(state.anyKey());
    frame();
    EXPECT_FALSE(state.anyKeyDown());
    EXPECT_TRUE(state.anyKey());
    // The key goes up in the same frame as the mouse button goes down, so the only new press
    // behind the true result is the mouse button's.
    input.keyUp(Key::F5);
    input.mouseDown(0);
    frame();
    EXPECT_TRUE(state.anyKeyDown());
}

TEST_F(InputStateTest, OutOfRangeButtonsAndNoneKeyAreNeverHeld) {
    input.mouseDown(-1);
    // The count itself is the first index past the end, so this and -1 probe both borders of the
    // valid range.
    input.mouseDown(InputState::kMouseButtonCount);
    input.keyDown(Key::None);
    frame();
    EXPECT_FALSE(state.mouseButton(-1));
    EXPECT_FALSE(state.mouseButtonDown(InputState::kMouseButtonCount));
    EXPECT_FALSE(state.anyKeyDown());
}

// Opposite keys cancel out, as LeftArrow with D gives 0. Two keys for the same direction do not
// add up: W with UpArrow gives 1, not 2.
TEST_F(InputStateTest, AxisRawFromArrowsAndWasd) {
    struct Case {
        std::vector<Key> held;
        float horizontal;
        float vertical;
    };
    const Case cases[] = {
        {{}, 0.0f, 0.0f},
        {{Key::RightArrow}, 1.0f, 0.0f},
        {{Key::A}, -1.0f, 0.0f},
        {{Key::LeftArrow, Key::D}, 0.0f, 0.0f},
        {{Key::W, Key::UpArrow}, 0.0f, 1.0f},
        {{Key::S, Key::RightArrow}, 1.0f, -1.0f},
        {{Key::DownArrow, Key::D}, 1.0f, -1.0f},
    };
    for (const Case& tc : cases) {
        // Without this, keys held by the previous case would still count towards the axes.
        state.reset();
        for (Key key : tc.held) {
            input.keyDown(key);
        }
        frame();
        std::string keys;
        for (Key key : tc.held) {
            keys += std::string(engine::input::keyName(key)) + " ";
        }
        // The case has no name, so the trace lists its held keys to identify it in a failure.
        SCOPED_TRACE("held: " + keys);
        EXPECT_EQ(state.axisRaw("Horizontal"), tc.horizontal);
        EXPECT_EQ(state.axisRaw("Vertical"), tc.vertical);
    }
}

TEST_F(InputStateTest, MouseAxesAreThisFramesMovement) {
    input.mouseMove({100.0f, 100.0f}); // first position: no movement yet
    frame();
    EXPECT_EQ(state.mousePosition(), Vector2(100.0f, 100.0f));
    EXPECT_EQ(state.axisRaw("Mouse X"), 0.0f);

    input.mouseMove({110.0f, 95.0f});
    // Two moves in one frame add up: from (100, 100) to (125, 90) gives 25 and -10, not just the
    // last step of 15 and -5.
    input.mouseMove({125.0f, 90.0f});
    frame();
    EXPECT_EQ(state.axisRaw("Mouse X"), 25.0f);
    EXPECT_EQ(state.axisRaw("Mouse Y"), -10.0f);

    // With no event in this frame the movement drops to zero but the position stays.
    frame();
    EXPECT_EQ(state.axisRaw("Mouse X"), 0.0f);
    EXPECT_EQ(state.mousePosition(), Vector2(125.0f, 90.0f));
}

TEST_F(InputStateTest, UnknownAxisIsRefused) {
    // The name is misspelt on purpose: a typo must throw instead of reading as an axis at rest.
    EXPECT_THROW(state.axisRaw("Horizonal"), std::invalid_argument);
}

TEST_F(InputStateTest, MouseCanPlayFingerZero) {
    // Turned on explicitly here; from then on the left button acts as a finger at the mouse
    // position.
    state.setMouseDrivesTouch(true);
    input.mouseMove({10.0f, 20.0f});
    input.mouseDown(0);
    frame();
    ASSERT_EQ(state.touchCount(), 1);
    EXPECT_EQ(state.touch(0).fingerId, InputState::kMouseFingerId);
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(state.touch(0).position, Vector2(10.0f, 20.0f));
    EXPECT_TRUE(state.mouseButton(0)) << "the mouse itself still reports";

    input.mouseMove({30.0f, 20.0f});
    frame();
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Moved);
    // The delta runs from the press position: 30 - 10 = 20 in x and no change in y.
    EXPECT_EQ(state.touch(0).deltaPosition, Vector2(20.0f, 0.0f));

    // Pressing button 1 in the frame that lifts button 0 must neither add a second touch nor keep
    // the first alive.
    input.mouseDown(1); // other buttons are not fingers
    input.mouseUp(0);
    frame();
    ASSERT_EQ(state.touchCount(), 1);
    EXPECT_EQ(state.touch(0).phase, TouchPhase::Ended);
    input.mouseMove({50.0f, 50.0f}); // hovering is no touch
    frame();
    EXPECT_EQ(state.touchCount(), 0);
}

TEST_F(InputStateTest, TextTypedThisFrame) {
    // The accented letter takes two bytes in UTF-8, so the text has four bytes but three code
    // points, and index 1 is the whole letter.
    input.typeText("h\xC3\xA9!");
    frame();
    EXPECT_EQ(state.text().utf8(), "h\xC3\xA9!");
    ASSERT_EQ(state.text().size(), 3u);
    EXPECT_EQ(state.text().codepoints()[1], U'\u00E9');
    // Typed text is not carried over: a frame without typing reads as empty.
    frame();
    EXPECT_TRUE(state.text().empty());
}

} // namespace
