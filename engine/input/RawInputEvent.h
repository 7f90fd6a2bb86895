#pragma once

#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

namespace engine::input {

// One event as a backend reports it, before it is folded into a frame's InputState.
struct RawInputEvent {
    enum class Type : unsigned char {
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        MouseButtonDown,
        MouseButtonUp,
        MouseMove,
        KeyDown,
        KeyUp,
        Text,
    };

    Type type = Type::MouseMove;
    int id = 0;             // finger id, or mouse button for the mouse button events
    math::Vector2 position; // finger and mouse move positions, screen pixels
    Key key = Key::None;
    char32_t codepoint = 0; // Text

    bool isFinger() const { return type <= Type::FingerCancel; }
};

} // namespace engine::input
