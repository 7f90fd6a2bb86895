/*
 * Fixes the behaviour of the 3D vector, starting with the axis constants that the other
 * conventions rest on: right is x, up is y and forward is +z. Cross products and signed angles are
 * then checked against those axes, and the helpers for projection, movement and length against
 * small hand-worked values. Degenerate input is expected to give a zero vector or a zero angle,
 * never NaN. The last test covers conversion to the integer vector.
 */
#include "engine/math/Vector3.h"

#include "engine/math/Vector3Int.h"
#include "tests/engine/math/MathTestPrinters.h"

#include <gtest/gtest.h>

namespace engine::math {
namespace {

TEST(Vector3, ArithmeticIndexingAndConstants) {
    Vector3 v{1, 2, 3};
    v -= Vector3::one;
    EXPECT_EQ(v, Vector3(0, 1, 2));
    v *= 2.0f;
    EXPECT_EQ(v, Vector3(0, 2, 4));
    v[2] = 7.0f;
    EXPECT_EQ(v[0] + v[1] + v[2], 9.0f);
    EXPECT_EQ(Vector3::up + Vector3::down, Vector3::zero);
    EXPECT_EQ(Vector3::left, -Vector3::right);
    EXPECT_EQ(Vector3::back, -Vector3::forward);
    EXPECT_EQ(Vector3::forward, Vector3(0, 0, 1));
}

TEST(Vector3, CrossOfAxesFollowsLeftHandedFrame) {
    // Going round in the order right, up, forward, the product of two neighbours is the third
    // axis; swapping the operands negates it.
    EXPECT_EQ(Vector3::cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_EQ(Vector3::cross(Vector3::up, Vector3::forward), Vector3::right);
    EXPECT_EQ(Vector3::cross(Vector3::forward, Vector3::right), Vector3::up);
    EXPECT_EQ(Vector3::cross(Vector3::up, Vector3::right), Vector3::back);
    // 1 * 4 - 2 * 5 + 3 * 6 = 12.
    EXPECT_EQ(Vector3::dot({1, 2, 3}, {4, -5, 6}), 12.0f);
}

TEST(Vector3, NormalizedIsZeroForTinyVectors) {
    // A length of 1e-7 is treated as zero instead of being scaled up to a unit vector.
    EXPECT_EQ(Vector3(1e-7f, 0, 0).normalized(), Vector3::zero);
    EXPECT_FLOAT_EQ(Vector3(3, 4, 12).normalized().magnitude(), 1.0f);
    Vector3 v{0, 0, -5};
    // Changes the vector in place, while normalized() returns a new one.
    v.normalize();
    EXPECT_EQ(v, Vector3::back);
}

TEST(Vector3, Angles) {
    struct Case {
        Vector3 from;
        Vector3 to;
        float angle;
        float signedAboutUp;
    };
    // The sign tells on which side of the up axis the turn lies: right is positive and left
    // negative. The plain angle is 90 for both.
    const Case cases[] = {
        {Vector3::forward, Vector3::right, 90, 90},
        {Vector3::forward, Vector3::left, 90, -90},
        {Vector3::forward, Vector3(1, 0, 1), 45, 45},
        {Vector3::forward, Vector3::forward * 3, 0, 0},
        {Vector3::forward, Vector3::up, 90, 90}, // turn in a plane containing the axis: +
        {Vector3::zero, Vector3::up, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::angle(c.from, c.to), c.angle, 1e-4f);
        EXPECT_NEAR(Vector3::signedAngle(c.from, c.to, Vector3::up), c.signedAboutUp, 1e-4f);
    }
    EXPECT_NEAR(Vector3::angle({1, 0, 0}, {-1, 0, 0}), 180.0f, 1e-4f);
}

TEST(Vector3, ProjectionAndReflection) {
    const Vector3 v{3, 4, 5};
    // The length of the axis cancels out: the dot product 40 over the squared length 100, times
    // 10, gives 4.
    EXPECT_EQ(Vector3::project(v, Vector3::up * 10), Vector3(0, 4, 0));
    // What is left after taking the projection away, so the two results add up to v.
    EXPECT_EQ(Vector3::projectOnPlane(v, Vector3::up), Vector3(3, 0, 5));
    // A zero axis would mean dividing by its squared length of 0, so the result is defined as
    // zero.
    EXPECT_EQ(Vector3::project(v, Vector3::zero), Vector3::zero);
    EXPECT_EQ(Vector3::reflect({1, -1, 0}, Vector3::up), Vector3(1, 1, 0));
    EXPECT_EQ(Vector3::scale({1, 2, 3}, {4, 5, 6}), Vector3(4, 10, 18));
    EXPECT_EQ(Vector3::min({1, 5, 3}, {2, 0, 3}), Vector3(1, 0, 3));
    EXPECT_EQ(Vector3::max({1, 5, 3}, {2, 0, 3}), Vector3(2, 5, 3));
}

TEST(Vector3, MovementHelpers) {
    EXPECT_EQ(Vector3::lerp({0, 0, 0}, {2, 4, 8}, 0.25f), Vector3(0.5f, 1, 2));
    // A negative t is clamped to 0 and yields the start, while the unclamped form extends the line
    // backwards.
    EXPECT_EQ(Vector3::lerp({0, 0, 0}, {2, 4, 8}, -1.0f), Vector3::zero);
    EXPECT_EQ(Vector3::lerpUnclamped({0, 0, 0}, {2, 4, 8}, -1.0f), Vector3(-2, -4, -8));
    EXPECT_EQ(Vector3::moveTowards({0, 0, 0}, {0, 0, 10}, 2), Vector3(0, 0, 2));
    // The remaining distance of 1 is less than the step of 2, so the result is the target itself.
    EXPECT_EQ(Vector3::moveTowards({0, 0, 9}, {0, 0, 10}, 2), Vector3(0, 0, 10));
    // A length of 50 limited to 5 scales each component by 0.1.
    EXPECT_TRUE(approximatelyEqual(Vector3::clampMagnitude({0, 30, 40}, 5), Vector3(0, 3, 4)));
    EXPECT_FLOAT_EQ(Vector3::distance({1, 2, 3}, {1, 2, -1}), 4.0f);
}

TEST(Vector3, ConversionsAndTolerantEquality) {
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(Vector3(Vector2(1, 2), 3), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3(1, 2, 3).xy(), Vector2(1, 2));
    EXPECT_TRUE(approximatelyEqual(Vector3(1, 2, 3), Vector3(1, 2, 3.000001f)));
    // The gap of 0.001 is too wide for the default tolerance but passes once 0.01 is given
    // explicitly.
    EXPECT_FALSE(approximatelyEqual(Vector3(1, 2, 3), Vector3(1, 2, 3.001f)));
    EXPECT_TRUE(approximatelyEqual(Vector3(1, 2, 3), Vector3(1, 2, 3.001f), 0.01f));
}

TEST(Vector3Int, RoundingConversions) {
    const Vector3 v{0.5f, 1.5f, -0.5f};
    // Ties go to the even integer, so 0.5 and -0.5 both become 0 while 1.5 becomes 2.
    EXPECT_EQ(Vector3Int::roundToInt(v), Vector3Int(0, 2, 0));
    EXPECT_EQ(Vector3Int::floorToInt(v), Vector3Int(0, 1, -1));
    EXPECT_EQ(Vector3Int::ceilToInt(v), Vector3Int(1, 2, 0));
    EXPECT_EQ(Vector3Int(1, 2, 3).toVector3(), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3Int::up + Vector3Int::forward, Vector3Int(0, 1, 1));
}

} // namespace
} // namespace engine::math
