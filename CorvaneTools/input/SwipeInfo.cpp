/*
 * Records one press as a swipe and classifies it at release. Start() opens it, then either End()
 * computes angle, length and direction from the two positions, or Cancel() discards them. The
 * object is reused, so the flags tell which values are current.
 */
#include "CorvaneTools/input/SwipeInfo.h"

#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace CorvaneTools::TouchInput {

using engine::math::Vector2;

CLIMB_REFLECT_EXTERNAL(SwipeInfo::Direction) {
    type.name("CorvaneTools.TouchInput.SwipeInfo.Direction")
        .enumerator("UP", SwipeInfo::Direction::UP)
        .enumerator("RIGHT", SwipeInfo::Direction::RIGHT)
        .enumerator("DOWN", SwipeInfo::Direction::DOWN)
        .enumerator("LEFT", SwipeInfo::Direction::LEFT);
}

const char* directionName(SwipeInfo::Direction direction) {
    switch (direction) {
    case SwipeInfo::Direction::UP:
        return "UP";
    case SwipeInfo::Direction::RIGHT:
        return "RIGHT";
    case SwipeInfo::Direction::DOWN:
        return "DOWN";
    case SwipeInfo::Direction::LEFT:
        return "LEFT";
    }
    return "UP";
}

// Leaves end, angle, length and direction from the earlier swipe in place; they belong to this
// press only once End() has run.
void SwipeInfo::Start(int _id, Vector2 pos) {
    id = _id;
    start = pos;
    started = true;
    ended = false;
    cancelled = false;
}

void SwipeInfo::End(Vector2 pos) {
    started = false;
    ended = true;
    // Must be set before the next two calls, which read the member and not the parameter.
    end = pos;
    angle = Angle();
    length = Length();
    // UP is the one sector that wraps past 0, hence the "or". The later branches rely on it having
    // been ruled out: a move of (10, 10) has angle 45 and is RIGHT.
    if (angle >= 315.0f || angle < 45.0f) {
        direction = Direction::UP;
    } else if (angle < 135.0f) {
        direction = Direction::RIGHT;
    } else if (angle < 225.0f) {
        direction = Direction::DOWN;
    } else {
        direction = Direction::LEFT;
    }
}

void SwipeInfo::Cancel() {
    started = false;
    ended = false;
    cancelled = true;
    start = Vector2::zero;
    end = Vector2::zero;
    angle = 0.0f;
}

float SwipeInfo::Angle() const {
    // In double precision, so that the sector boundaries (45, 135, ...) come out exact for
    // diagonal moves.
    const double dx = static_cast<double>(end.x) - static_cast<double>(start.x);
    const double dy = static_cast<double>(end.y) - static_cast<double>(start.y);
    const double norm = std::sqrt(dx * dx + dy * dy);
    // Avoids dividing by zero. A press released where it began gets angle 0 and so direction UP,
    // with length 0.
    if (norm <= 0.0) {
        return 0.0f;
    }
    // Rounding could push the quotient slightly past 1, where acos returns NaN.
    const double cosine = std::clamp(dy / norm, -1.0, 1.0); // dot with straight up
    const double fromUp = std::acos(cosine) * 180.0 / std::numbers::pi;
    // acos covers only 0 to 180, so the sign of the horizontal move picks the half: a move of
    // (-10, 0) is 90 from up and becomes 270, LEFT.
    const double clockwise = end.x < start.x ? 360.0 - fromUp : fromUp;
    // A hair left of straight up would round to 360 in float.
    const auto result = static_cast<float>(clockwise);
    return result >= 360.0f ? 0.0f : result;
}

float SwipeInfo::Length() const {
    return Vector2::distance(start, end);
}

} // namespace CorvaneTools::TouchInput
