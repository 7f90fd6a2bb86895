#pragma once

#include "engine/input/InputSource.h"
#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

#include <string_view>
#include <utility>
#include <vector>

namespace engine::input {

// Input driven by code: tests, bots and ScriptedInput. Events reach the connected state at
// once and show up at its next beginFrame.
//
// It remembers which fingers are down, so release() needs no position, and it refuses finger
// calls that no real screen could produce (pressing a finger that is down, moving or lifting
// one that is not) with std::logic_error.
class SimulatedInput : public InputSource {
public:
    SimulatedInput() = default;
    explicit SimulatedInput(InputState& state) : InputSource(&state) {}

    void press(int fingerId, math::Vector2 position);
    void move(int fingerId, math::Vector2 position);
    // Lifts the finger where it last was.
    void release(int fingerId);
    void release(int fingerId, math::Vector2 position);
    void cancel(int fingerId);
    // Press and release in one go; the state shows Began, then Ended a frame later.
    void tap(int fingerId, math::Vector2 position);
    bool isPressed(int fingerId) const;

    void mouseDown(int button = 0) { emitMouseButtonDown(button); }
    void mouseUp(int button = 0) { emitMouseButtonUp(button); }
    void mouseMove(math::Vector2 position) { emitMouseMove(position); }

    void keyDown(Key key) { emitKeyDown(key); }
    void keyUp(Key key) { emitKeyUp(key); }
    void typeText(std::string_view utf8) { emitText(utf8); }

    // Lifts every finger still down.
    void releaseAll();

private:
    std::vector<std::pair<int, math::Vector2>>::iterator find(int fingerId);
    std::vector<std::pair<int, math::Vector2>>::iterator require(int fingerId, const char* action);

    std::vector<std::pair<int, math::Vector2>> pressed_; // finger id, last position
};

} // namespace engine::input
