#pragma once

#include "engine/input/InputState.h"
#include "engine/input/Key.h"
#include "engine/input/TextInput.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

#include <span>
#include <string_view>

namespace engine::input {

// What game code reads: the current frame's input, from the InputState the engine installed.
// With none installed every query reports no input. Static; main thread only.
class Input {
public:
    // Not owned; must outlive its installation. nullptr goes back to the empty state.
    // Returns the state installed before.
    static InputState* install(InputState* state);
    static const InputState& state();

    static int touchCount() { return state().touchCount(); }
    static const Touch& touch(int index) { return state().touch(index); }
    static std::span<const Touch> touches() { return state().touches(); }

    static bool mouseButton(int button) { return state().mouseButton(button); }
    static bool mouseButtonDown(int button) { return state().mouseButtonDown(button); }
    static bool mouseButtonUp(int button) { return state().mouseButtonUp(button); }
    static math::Vector2 mousePosition() { return state().mousePosition(); }

    static bool key(Key key) { return state().key(key); }
    static bool keyDown(Key key) { return state().keyDown(key); }
    static bool keyUp(Key key) { return state().keyUp(key); }
    static bool anyKey() { return state().anyKey(); }
    static bool anyKeyDown() { return state().anyKeyDown(); }
    static float axisRaw(std::string_view name) { return state().axisRaw(name); }

    static const TextInput& text() { return state().text(); }

    // Setting of the installed state.
    static bool multiTouchEnabled() { return state().multiTouchEnabled(); }
    static void setMultiTouchEnabled(bool enabled);
};

} // namespace engine::input
