/*
 * Checks the scalar helpers of engine::math with tables and single values: rounding, tolerant
 * comparison, interpolation, wrapping, angles in degrees and powers of two. Results that may carry
 * rounding error are compared with EXPECT_FLOAT_EQ, the others exactly.
 */
#include "engine/math/MathUtil.h"

#include <gtest/gtest.h>
#include <limits>

namespace engine::math {
namespace {

TEST(MathUtil, RoundsHalvesToEven) {
    struct Case {
        float input;
        int expected;
    };
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Floats above 2^23 are at
    // least 1 apart, so 10000000.5f is already 10000000 before the call.
    const Case cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {-3.5f, -4},
        {2.49f, 2},
        {2.51f, 3},
        {-2.51f, -3},
        {0.0f, 0},
        {10000000.5f, 10000000},
        {7.0f, 7},
        {-7.0f, -7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundToInt(c.input), c.expected) << c.input;
        // A result of -0.0f would pass too, since it compares equal to 0.0f.
        EXPECT_EQ(round(c.input), static_cast<float>(c.expected)) << c.input;
    }
}

TEST(MathUtil, FloorAndCeilHandleNegatives) {
    // Floor goes towards minus infinity; a plain cast to int would give -1.
    EXPECT_EQ(floorToInt(-1.5f), -2);
    EXPECT_EQ(floorToInt(1.5f), 1);
    EXPECT_EQ(ceilToInt(-1.5f), -1);
    EXPECT_EQ(ceilToInt(1.5f), 2);
    EXPECT_EQ(floorToInt(-3.0f), -3);
}

TEST(MathUtil, Approximately) {
    struct Case {
        float a;
        float b;
        bool expected;
    };
    // The tolerance is the larger of the two limits noted below. Near zero it is about 9.5e-7, so
    // 5e-7 passes and 2e-6 fails; at 1e10 it is about 10000, so a gap of 5000 passes and one of
    // 100000 fails.
    const Case cases[] = {
        {1.0f, 1.0f, true},
        {1.0f, 1.0f + 1e-7f, true},
        {1.0f, 1.0001f, false},
        {0.0f, 5e-7f, true}, // absolute floor near zero: 8 * FLT_EPSILON
        {0.0f, 2e-6f, false},
        {1000.0f, 1000.0005f, true}, // relative 1e-6 of the larger
                                     // magnitude
        {1000.0f, 1000.01f, false},
        {-1.0f, 1.0f, false},
        {1e10f, 1.00001e10f, false},
        {1e10f, 1.0000005e10f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(approximately(c.b, c.a), c.expected) << "symmetric " << c.a << " vs " << c.b;
    }
}

TEST(MathUtil, SignTreatsZeroAsPositive) {
    EXPECT_EQ(sign(0.0f), 1.0f);
    // Negative zero counts as positive, so testing the sign bit would not do.
    EXPECT_EQ(sign(-0.0f), 1.0f);
    EXPECT_EQ(sign(3.0f), 1.0f);
    EXPECT_EQ(sign(-1e-30f), -1.0f);
}

TEST(MathUtil, ClampAndInterpolation) {
    EXPECT_EQ(clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(clamp(-5, 0, 3), 0);
    EXPECT_EQ(clamp01(0.25f), 0.25f);
    EXPECT_EQ(lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_EQ(lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_EQ(lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_EQ(lerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
    EXPECT_EQ(inverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_EQ(inverseLerp(2.0f, 4.0f, 10.0f), 1.0f);
    // A reversed range works too: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_EQ(inverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
    // An empty range gives 0 instead of dividing zero by zero.
    EXPECT_EQ(inverseLerp(2.0f, 2.0f, 2.0f), 0.0f);
}

TEST(MathUtil, SmoothStepEasesBetweenEnds) {
    EXPECT_EQ(smoothStep(10.0f, 20.0f, 0.0f), 10.0f);
    EXPECT_EQ(smoothStep(10.0f, 20.0f, 1.0f), 20.0f);
    EXPECT_EQ(smoothStep(10.0f, 20.0f, 0.5f), 15.0f);
    // 3s^2 - 2s^3 at s = 0.25 is 0.1875 - 0.03125.
    EXPECT_FLOAT_EQ(smoothStep(0.0f, 1.0f, 0.25f), 0.15625f);
    EXPECT_EQ(smoothStep(10.0f, 20.0f, 3.0f), 20.0f);
}

TEST(MathUtil, MoveTowardsNeverOvershoots) {
    EXPECT_EQ(moveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(moveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    // Only 1 is left to go, so the step of 3 stops at the target.
    EXPECT_EQ(moveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_EQ(moveTowards(10.0f, 10.0f, 3.0f), 10.0f);
}

TEST(MathUtil, RepeatAndPingPong) {
    struct Case {
        float t;
        float repeat;
        float pingPong;
    };
    // length 3
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f},  {3.0f, 0.0f, 3.0f}, {4.0f, 1.0f, 2.0f},
        {6.0f, 0.0f, 0.0f}, {-1.0f, 2.0f, 1.0f}, {7.5f, 1.5f, 1.5f},
    };
    // repeat() wraps into 0 up to but excluding the length, so 3 gives 0 and -1 gives 2.
    // pingPong() has a period of twice the length: 4 is one past the turn at 3 and gives 2.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(repeat(c.t, 3.0f), c.repeat) << c.t;
        EXPECT_FLOAT_EQ(pingPong(c.t, 3.0f), c.pingPong) << c.t;
    }
}

TEST(MathUtil, AnglesTakeTheShortWayRound) {
    struct Case {
        float current;
        float target;
        float delta;
    };
    // Differences are reduced to above -180 and up to 180, so a half turn comes out positive: both
    // 0 to 180 and -90 to 90 give 180.
    const Case cases[] = {
        {0, 90, 90},   {0, 270, -90}, {350, 10, 20},  {10, 350, -20},
        {0, 180, 180}, {720, 45, 45}, {-90, 90, 180}, {30, -330, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(deltaAngle(c.current, c.target), c.delta) << c.current << "->" << c.target;
    }
    // The result is not wrapped: 350 + 20 * 0.5 = 360, and below 0 - 90 * 0.5 = -45.
    EXPECT_FLOAT_EQ(lerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(lerpAngle(0.0f, 270.0f, 0.5f), -45.0f);
    EXPECT_FLOAT_EQ(lerpAngle(0.0f, 90.0f, 2.0f), 90.0f);
}

TEST(MathUtil, PowersOfTwo) {
    EXPECT_EQ(nextPowerOfTwo(0), 1u);
    EXPECT_EQ(nextPowerOfTwo(1), 1u);
    EXPECT_EQ(nextPowerOfTwo(3), 4u);
    EXPECT_EQ(nextPowerOfTwo(64), 64u);
    EXPECT_EQ(nextPowerOfTwo(65), 128u);
    EXPECT_TRUE(isPowerOfTwo(1024));
    // Zero needs its own check, as the usual n & (n - 1) test alone would accept it.
    EXPECT_FALSE(isPowerOfTwo(0));
    EXPECT_FALSE(isPowerOfTwo(96));
}

TEST(MathUtil, ConstantsAgree) {
    EXPECT_FLOAT_EQ(180.0f * kDeg2Rad, kPi);
    EXPECT_FLOAT_EQ(kPi * kRad2Deg, 180.0f);
    EXPECT_EQ(kEpsilon, std::numeric_limits<float>::epsilon());
}

} // namespace
} // namespace engine::math
