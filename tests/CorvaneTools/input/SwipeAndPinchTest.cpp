/*
 * Checks the geometry behind touch gestures: the angle, direction and length of a swipe together
 * with its start, end and cancel flags, and the angle of the line between two pinch points. The
 * two angles follow different conventions: a swipe counts clockwise from up, a pinch line
 * counter-clockwise from right, so straight up is 0 for one and 90 for the other.
 */
#include "CorvaneTools/input/PinchDetector.h"
#include "CorvaneTools/input/SwipeInfo.h"

#include <gtest/gtest.h>

namespace {

using CorvaneTools::TouchInput::PinchDetector;
using CorvaneTools::TouchInput::SwipeInfo;
using Direction = SwipeInfo::Direction;
using engine::math::Vector2;

TEST(SwipeInfoTest, AnglesRunClockwiseFromUpAndSectorsIncludeTheirStart) {
    struct Case {
        Vector2 move;
        float angle;
        Direction direction;
    };
    // The diagonals are the sector borders and belong to the sector they open: 45 is already RIGHT
    // and 315 is already UP. A zero move gives angle 0 and UP.
    const Case cases[] = {
        {{0, 100}, 0, Direction::UP},       {{100, 100}, 45, Direction::RIGHT},
        {{100, 0}, 90, Direction::RIGHT},   {{100, -100}, 135, Direction::DOWN},
        {{0, -100}, 180, Direction::DOWN},  {{-100, -100}, 225, Direction::LEFT},
        {{-100, 0}, 270, Direction::LEFT},  {{-100, 100}, 315, Direction::UP},
        {{-1e-5f, 1000}, 0, Direction::UP}, // a hair left of up stays below 360
        {{0, 0}, 0, Direction::UP},
    };
    for (const Case& c : cases) {
        SwipeInfo swipe;
        swipe.Start(3, {200, 300});
        // The start is away from the origin, so an angle taken from the raw end position would
        // fail.
        swipe.End(Vector2(200, 300) + c.move);
        EXPECT_NEAR(swipe.angle, c.angle, 1e-3f) << c.move.x << "," << c.move.y;
        // The hair-left row is under a millionth of a degree below zero. Adding 360 in float
        // rounds to exactly 360, so the result has to wrap to 0.
        EXPECT_LT(swipe.angle, 360.0f);
        EXPECT_EQ(swipe.direction, c.direction) << c.move.x << "," << c.move.y;
        EXPECT_FLOAT_EQ(swipe.length, c.move.magnitude());
        EXPECT_EQ(swipe.id, 3);
        EXPECT_TRUE(swipe.ended);
        EXPECT_FALSE(swipe.started);
    }
}

TEST(SwipeInfoTest, CancelForgetsUntilTheNextStart) {
    SwipeInfo swipe;
    swipe.Start(0, {10, 10});
    swipe.Cancel();
    EXPECT_TRUE(swipe.cancelled);
    EXPECT_FALSE(swipe.started);
    // The swipe began at (10, 10), so this shows that cancelling really clears the point.
    EXPECT_EQ(swipe.start, Vector2(0, 0));
    swipe.End({10, 700});
    EXPECT_TRUE(swipe.cancelled); // a release does not revive it
    swipe.Start(1, {10, 10});
    EXPECT_FALSE(swipe.cancelled);
    EXPECT_TRUE(swipe.started);
}

TEST(PinchDetectorTest, LineAnglesRunCounterClockwiseFromRight) {
    struct Case {
        Vector2 to;
        float angle;
    };
    // Angles below the horizontal continue past 180, so straight down is 270 and not -90. Two
    // equal points have no direction and give 0.
    const Case cases[] = {{{10, 0}, 0},    {{10, 10}, 45},   {{0, 10}, 90}, {{-10, 0}, 180},
                          {{0, -10}, 270}, {{10, -10}, 315}, {{0, 0}, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(PinchDetector::Angle({5, 5}, Vector2(5, 5) + c.to), c.angle, 1e-3f)
            << c.to.x << "," << c.to.y;
    }
}

} // namespace
