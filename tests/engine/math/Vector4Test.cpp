/*
 * Checks that the fourth component takes part in conversions, operators and helpers, using small
 * whole-number inputs whose results can be worked out by hand.
 */
#include "engine/math/Vector4.h"

#include "tests/engine/math/MathTestPrinters.h"

#include <gtest/gtest.h>

namespace engine::math {
namespace {

TEST(Vector4, ConversionsKeepComponents) {
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1), Vector4(1, 2, 3, 1));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3)), Vector4(1, 2, 3, 0));
    EXPECT_EQ(Vector4(Vector2(1, 2)), Vector4(1, 2, 0, 0));
    EXPECT_EQ(Vector4(1, 2, 3, 4).xyz(), Vector3(1, 2, 3));
    EXPECT_EQ(Vector4(1, 2, 3, 4).xy(), Vector2(1, 2));
}

TEST(Vector4, ArithmeticAndHelpers) {
    Vector4 v{1, 2, 3, 4};
    EXPECT_EQ(v[3], 4.0f);
    EXPECT_EQ(Vector4::dot(v, Vector4::one), 10.0f);
    EXPECT_EQ(v + v, v * 2.0f);
    EXPECT_EQ(v - v, Vector4::zero);
    EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).magnitude(), 2.0f);
    EXPECT_EQ(Vector4(2, 0, 0, 0).normalized(), Vector4(1, 0, 0, 0));
    // The factor 2 is held to 1, so the result stops at v; without the limit it would be (2, 4, 6,
    // 8).
    EXPECT_EQ(Vector4::lerp(Vector4::zero, v, 2.0f), v);
    EXPECT_EQ(Vector4::scale(v, v), Vector4(1, 4, 9, 16));
    EXPECT_EQ(Vector4::moveTowards(Vector4::zero, {0, 0, 0, 10}, 1), Vector4(0, 0, 0, 1));
    EXPECT_EQ(Vector4::min(v, Vector4(4, 3, 2, 1)), Vector4(1, 2, 2, 1));
    // The dot product 8 over the squared length 4 gives 2, and twice (0, 0, 0, 2) is (0, 0, 0, 4).
    EXPECT_EQ(Vector4::project(v, {0, 0, 0, 2}), Vector4(0, 0, 0, 4));
}

} // namespace
} // namespace engine::math
