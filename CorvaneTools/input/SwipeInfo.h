#pragma once

#include "engine/math/Vector2.h"
#include "engine/reflect/Reflected.h"

namespace CorvaneTools::TouchInput {

// The swipe of the latest press: started at the press, ended at the release, or cancelled when
// the release came too late. The touch manager keeps one and reuses it for every press.
class SwipeInfo {
public:
    enum class Direction : int { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3 };

    // Finger id of the press that started it.
    int id = 0;
    // Press and release positions, pixels.
    engine::math::Vector2 start;
    engine::math::Vector2 end;
    // Direction of end - start in degrees, clockwise from straight up, in [0, 360).
    float angle = 0.0f;
    // Distance from start to end, pixels.
    float length = 0.0f;
    // The 90 degree sector of angle (UP covers [315, 45)).
    Direction direction = Direction::UP;
    bool started = false;
    bool ended = false;
    bool cancelled = false;

    void Start(int _id, engine::math::Vector2 pos);
    // Stores the release position and computes angle, length and direction.
    void End(engine::math::Vector2 pos);
    // Forgets the positions; a cancelled swipe is never reported.
    void Cancel();

    // Up is 0, right 90, down 180, left 270; 0 when start and end coincide.
    float Angle() const;
    float Length() const;
};

// "UP", "RIGHT", "DOWN", "LEFT".
const char* directionName(SwipeInfo::Direction direction);

CLIMB_REFLECT_EXTERNAL(SwipeInfo::Direction);

} // namespace CorvaneTools::TouchInput
