/*
 * Feeds hand-made SDL events to the input source and checks what the engine's input state reports.
 * Events pass through handle() one by one, and beginFrame() then turns what has gathered into that
 * frame's touches, buttons and keys. Positions change on the way from SDL's top-left origin to the
 * engine's bottom-left one.
 */
#include "engine/backend/sdl/SdlInputSource.h"

#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/input/InputState.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

namespace engine::backend::sdl {
namespace {

// The default touch id stands for a real touch device; passing SDL_MOUSE_TOUCHID marks the event
// as SDL's copy of the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// A non-zero repeat marks the key-down events SDL sends while a key is held.
SDL_Event key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

class SdlInputSourceTest : public ::testing::Test {
protected:
    // Width and height differ, so a mix-up of the two axes shows in the expected pixels.
    SdlInputSourceTest() {
        device::Screen::setSize(200, 100);
        state_.setMouseDrivesTouch(true);
        source_.connect(&state_);
    }
    // Screen size and the quit request are static state that outlives the fixture, so both are put
    // back for the next test.
    ~SdlInputSourceTest() override {
        device::Screen::reset();
        device::Application::reset();
    }
    // All events go in before the one beginFrame(), so the state sees them as belonging to the
    // same frame.
    void frame(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) {
            source_.handle(e);
        }
        state_.beginFrame(1.0f / 60.0f);
    }

    // Declared before source_, which is handed its address, so it is destroyed after it.
    input::InputState state_;
    SdlInputSource source_;
};

// SDL's fingers (0..1 from the top-left) become touches in pixels from the bottom-left, with
// small ids taken lowest free first and given back when the finger lifts.
TEST_F(SdlInputSourceTest, FingersBecomeTouches) {
    // On the 200 x 100 screen (0.25, 0.75) becomes x = 0.25 * 200 = 50 and y = (1 - 0.75) * 100 =
    // 25.
    frame({finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f), finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f)});
    ASSERT_EQ(state_.touches().size(), 2u);
    EXPECT_EQ(state_.touch(0).fingerId, 0);
    EXPECT_FLOAT_EQ(state_.touch(0).position.x, 50.0f);
    EXPECT_FLOAT_EQ(state_.touch(0).position.y, 25.0f);
    EXPECT_EQ(state_.touch(1).fingerId, 1);

    // Finger 9001 gives back id 0 while finger 42 keeps id 1 and moves to x = 0.6 * 200 = 120.
    frame({finger(SDL_FINGERUP, 9001, 0.25f, 0.75f), finger(SDL_FINGERMOTION, 42, 0.6f, 0.5f)});
    frame({finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f)});
    // Looked up by id, since the position in the touch list need not match the id once fingers
    // come and go.
    const input::Touch* reused = state_.findTouch(0);
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(reused->phase, input::TouchPhase::Began);
    EXPECT_FLOAT_EQ(reused->position.x, 20.0f);
    ASSERT_NE(state_.findTouch(1), nullptr);
    EXPECT_FLOAT_EQ(state_.findTouch(1)->position.x, 120.0f);
}

// Copies SDL makes of one device as the other are left out, so nothing counts twice.
TEST_F(SdlInputSourceTest, SyntheticCopiesAreIgnored) {
    struct Case {
        const char* what;
        SDL_Event event;
    };
    const Case cases[] = {
        {"mouse copy of a touch", mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID)},
        {"touch copy of the mouse", finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(source_.handle(c.event)) << c.what;
        state_.beginFrame(1.0f / 60.0f);
        EXPECT_TRUE(state_.touches().empty()) << c.what;
        EXPECT_FALSE(state_.mouseButton(0)) << c.what;
    }
}

// On a desktop the left button plays finger 0; a real finger arriving meanwhile takes id 1.
TEST_F(SdlInputSourceTest, LeftButtonIsFingerZero) {
    frame({mouseButton(SDL_MOUSEBUTTONDOWN, 30, 20)});
    EXPECT_TRUE(state_.mouseButtonDown(0));
    ASSERT_EQ(state_.touches().size(), 1u);
    EXPECT_EQ(state_.touch(0).fingerId, 0);
    EXPECT_FLOAT_EQ(state_.touch(0).position.x, 30.0f);
    // The event's y of 20 counts from the top, so it is 100 - 20 = 80 from the bottom.
    EXPECT_FLOAT_EQ(state_.touch(0).position.y, 80.0f);
    // The button is still held here, so id 0 is taken and the real finger gets the next free one.
    frame({finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)});
    ASSERT_NE(state_.findTouch(1), nullptr);
    frame({mouseButton(SDL_MOUSEBUTTONUP, 30, 20)});
    EXPECT_TRUE(state_.mouseButtonUp(0));
}

// keyDown and keyUp hold only for the frame of the change, while key stays true as long as the key
// is held.
TEST_F(SdlInputSourceTest, KeysAndWindowEvents) {
    frame({key(SDL_KEYDOWN, SDL_SCANCODE_SPACE)});
    EXPECT_TRUE(state_.keyDown(input::Key::Space));
    frame({key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1)}); // a repeat is no new press
    EXPECT_FALSE(state_.keyDown(input::Key::Space));
    EXPECT_TRUE(state_.key(input::Key::Space));
    frame({key(SDL_KEYUP, SDL_SCANCODE_SPACE)});
    EXPECT_TRUE(state_.keyUp(input::Key::Space));

    struct Mapping {
        SDL_Scancode code;
        input::Key key;
    };
    const Mapping mappings[] = {
        {SDL_SCANCODE_A, input::Key::A},          {SDL_SCANCODE_Z, input::Key::Z},
        {SDL_SCANCODE_0, input::Key::Digit0},     {SDL_SCANCODE_9, input::Key::Digit9},
        {SDL_SCANCODE_F12, input::Key::F12},      {SDL_SCANCODE_KP_0, input::Key::Keypad0},
        {SDL_SCANCODE_AC_BACK, input::Key::Back}, {SDL_SCANCODE_RETURN, input::Key::Return}};
    for (const Mapping& m : mappings) {
        EXPECT_EQ(SdlInputSource::keyFromScancode(m.code), m.key) << m.code;
    }

    // Quit goes to the application rather than the input state, so no beginFrame() is needed to
    // see it.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    source_.handle(quit);
    EXPECT_TRUE(device::Application::quitRequested());
}

} // namespace
} // namespace engine::backend::sdl
