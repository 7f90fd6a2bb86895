/*
 * Covers 2D vector arithmetic, angles, lengths and interpolation, then the conversions to the
 * integer vector. Inputs are mostly small numbers that floats hold exactly, so plain equality
 * works; tolerant checks appear where a square root or an inverse trigonometric function comes in.
 */
#include "engine/math/Vector2.h"

#include "engine/math/Vector2Int.h"
#include "tests/engine/math/MathTestPrinters.h"

#include <gtest/gtest.h>

namespace engine::math {
namespace {

TEST(Vector2, ArithmeticAndIndexing) {
    Vector2 v{1, 2};
    v += {3, 4};
    EXPECT_EQ(v, Vector2(4, 6));
    EXPECT_EQ(v * 0.5f, Vector2(2, 3));
    EXPECT_EQ(2.0f * v - Vector2::one, Vector2(7, 11));
    EXPECT_EQ(-v / 2.0f, Vector2(-2, -3));
    v[1] = 9;
    EXPECT_EQ(v[0], 4.0f);
    EXPECT_EQ(v.y, 9.0f);
    // Inequality is exact, so even a difference of 0.0001 counts.
    EXPECT_NE(v, Vector2(4, 9.0001f));
}

TEST(Vector2, SignedAngleIsCounterClockwisePositive) {
    EXPECT_FLOAT_EQ(Vector2::signedAngle(Vector2::right, Vector2::up), 90.0f);
    // Swapping the operands flips the sign, while the plain angle stays between 0 and 180.
    EXPECT_FLOAT_EQ(Vector2::signedAngle(Vector2::up, Vector2::right), -90.0f);
    EXPECT_FLOAT_EQ(Vector2::angle(Vector2::right, Vector2(-1, 0)), 180.0f);
    EXPECT_FLOAT_EQ(Vector2::angle(Vector2::right, Vector2(1, 1)), 45.0f);
    // A zero vector has no direction, and the angle is defined as 0 instead of NaN.
    EXPECT_EQ(Vector2::angle(Vector2::zero, Vector2::up), 0.0f);
    EXPECT_EQ(Vector2::perpendicular(Vector2::right), Vector2::up);
}

TEST(Vector2, LengthHelpers) {
    EXPECT_FLOAT_EQ(Vector2(3, 4).magnitude(), 5.0f);
    EXPECT_EQ(Vector2(3, 4).sqrMagnitude(), 25.0f);
    // Below a small length the direction is mostly noise, so the result is zero and not a unit
    // vector.
    EXPECT_EQ(Vector2(1e-6f, 0).normalized(), Vector2::zero);
    EXPECT_TRUE(approximatelyEqual(Vector2(3, 4).normalized(), Vector2(0.6f, 0.8f)));
    // Length 10 is halved to 5 with the direction kept; the shorter vector on the next line comes
    // back unchanged.
    EXPECT_TRUE(approximatelyEqual(Vector2::clampMagnitude({6, 8}, 5), Vector2(3, 4)));
    EXPECT_EQ(Vector2::clampMagnitude({0.3f, 0.4f}, 5), Vector2(0.3f, 0.4f));
    EXPECT_FLOAT_EQ(Vector2::distance({1, 1}, {4, 5}), 5.0f);
}

TEST(Vector2, InterpolationAndMovement) {
    EXPECT_EQ(Vector2::lerp({0, 0}, {10, 20}, 0.5f), Vector2(5, 10));
    // t is clamped to 1 here, while lerpUnclamped runs past the end to (15, 30).
    EXPECT_EQ(Vector2::lerp({0, 0}, {10, 20}, 1.5f), Vector2(10, 20));
    EXPECT_EQ(Vector2::lerpUnclamped({0, 0}, {10, 20}, 1.5f), Vector2(15, 30));
    EXPECT_EQ(Vector2::moveTowards({0, 0}, {0, 10}, 4), Vector2(0, 4));
    // Only 3 remain and the step is 4, so the move ends on the target without passing it.
    EXPECT_EQ(Vector2::moveTowards({0, 0}, {0, 3}, 4), Vector2(0, 3));
    EXPECT_EQ(Vector2::reflect({1, -1}, Vector2::up), Vector2(1, 1));
    EXPECT_EQ(Vector2::min({1, 5}, {3, 2}), Vector2(1, 2));
    EXPECT_EQ(Vector2::max({1, 5}, {3, 2}), Vector2(3, 5));
    EXPECT_EQ(Vector2::scale({2, 3}, {4, 5}), Vector2(8, 15));
}

TEST(Vector2Int, RoundingConversions) {
    const Vector2 v{2.5f, -1.5f};
    EXPECT_EQ(Vector2Int::floorToInt(v), Vector2Int(2, -2));
    EXPECT_EQ(Vector2Int::ceilToInt(v), Vector2Int(3, -1));
    // Halves go to the even neighbour: 2.5 becomes 2 and -1.5 becomes -2. Rounding away from zero
    // would give 3 for the first.
    EXPECT_EQ(Vector2Int::roundToInt(v), Vector2Int(2, -2));
    EXPECT_EQ(Vector2Int(3, 4).toVector2(), Vector2(3, 4));
    EXPECT_EQ(Vector2Int(1, 2) * 3 - Vector2Int::one, Vector2Int(2, 5));
}

} // namespace
} // namespace engine::math
