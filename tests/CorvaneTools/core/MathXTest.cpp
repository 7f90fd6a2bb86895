/*
 * Checks small helpers for numbers, vectors, rotations, rectangles, layer masks and colours.
 * Several tests walk a table in which each row holds the arguments and the expected result, and
 * print the row on failure, so a new case needs just one more row. The random helpers are checked
 * by range over many draws, or by seeding the shared source twice with the same value and
 * comparing the results.
 */
#include "CorvaneTools/core/Extensions/MathX.h"

#include "CorvaneTools/core/Extensions/ColorExtensions.h"
#include "CorvaneTools/core/Extensions/LayerMaskX.h"
#include "CorvaneTools/core/Extensions/QuaternionX.h"
#include "CorvaneTools/core/Extensions/RectX.h"
#include "CorvaneTools/core/Extensions/VectorX.h"
#include "engine/math/Random.h"

#include <climits>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace CorvaneTools::Core::Extensions;
using engine::math::Quaternion;
using engine::math::Vector2;
using engine::math::Vector3;

TEST(MathXTest, RemapClampsToTheOutputRange) {
    struct Case {
        float value, iMin, iMax, fMin, fMax, expected;
    };
    // The value's place in the input range is clamped and carried over to the output range. A
    // reversed input range works too: 2 in 10 to 0 lies at (2 - 10) / (0 - 10) = 0.8. An input
    // range of no width, such as 3 to 3, gives the output minimum instead of dividing by zero.
    const Case cases[] = {
        {15, 0, 10, 0, 1, 1},   {5, 0, 10, 0, 100, 50},     {-5, 0, 10, 0, 1, 0},
        {2, 10, 0, 0, 1, 0.8f}, {2.5f, 0, 10, 1, 0, 0.75f}, {7.5f, 5, 10, -1, 1, 0},
        {3, 3, 3, 2, 4, 2},     {0, 0, 10, 3, 7, 3},        {10, 0, 10, 3, 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(MathX::Remap(c.value, c.iMin, c.iMax, c.fMin, c.fMax), c.expected)
            << "Remap(" << c.value << ", " << c.iMin << ", " << c.iMax << ", " << c.fMin << ", "
            << c.fMax << ")";
    }
}

TEST(MathXTest, EuclidianDivisionTruncates) {
    struct Case {
        int p, d, quotient, remainder;
    };
    // The quotient is cut towards zero and the remainder takes the sign of the dividend: -7 / 2
    // gives -3 and -1, because -3 * 2 - 1 = -7.
    const Case cases[] = {
        {7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1},           {-7, -2, 3, -1},
        {0, 5, 0, 0}, {6, 3, 2, 0},    {INT_MIN, 1, INT_MIN, 0}, {INT_MAX, -1, -INT_MAX, 0},
    };
    for (const Case& c : cases) {
        // No row expects 12345 as a remainder, so a call that leaves r unwritten fails the check
        // below.
        int r = 12345;
        EXPECT_EQ(MathX::EuclidianDivision(c.p, c.d, r), c.quotient) << c.p << " / " << c.d;
        EXPECT_EQ(r, c.remainder) << c.p << " % " << c.d;
    }
    int r = 0;
    EXPECT_THROW(MathX::EuclidianDivision(1, 0, r), std::domain_error);
    // The quotient would be 2147483648, one more than an int can hold.
    EXPECT_THROW(MathX::EuclidianDivision(INT_MIN, -1, r), std::overflow_error);
}

TEST(MathXTest, PGCD) {
    struct Case {
        int a, b, expected;
    };
    // The order of the arguments does not matter, as 12 and 18 show. For 1071 and 462 the
    // remainders run 147, 21, 0, which leaves 21.
    const Case cases[] = {
        {12, 18, 6}, {18, 12, 6},   {7, 7, 7},       {17, 5, 1},
        {1, 9, 1},   {270, 192, 6}, {1071, 462, 21}, {INT_MAX, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MathX::PGCD(c.a, c.b), c.expected) << "PGCD(" << c.a << ", " << c.b << ")";
    }
    // Both arguments have to be positive; zero is refused as well as negative numbers.
    EXPECT_THROW(MathX::PGCD(0, 5), std::invalid_argument);
    EXPECT_THROW(MathX::PGCD(-4, 6), std::invalid_argument);
}

TEST(MathXTest, InsideIncludesBothEnds) {
    EXPECT_TRUE(MathX::Inside(0.0f, 0.0f, 10.0f));
    EXPECT_TRUE(MathX::Inside(10.0f, 0.0f, 10.0f));
    EXPECT_TRUE(MathX::Inside(5, 0, 10));
    EXPECT_FALSE(MathX::Inside(10.01f, 0.0f, 10.0f));
    EXPECT_FALSE(MathX::Inside(-1, 0, 10));
}

TEST(VectorXTest, SwizzlesPutEachComponentInItsPlace) {
    const Vector2 w{1, 2};
    // The letters name the axes that receive w.x and then w.y. ToVector3ZX therefore puts 1 in z
    // and 2 in x, and the axis not named becomes 0.
    EXPECT_EQ(VectorX::ToVector3XY(w), Vector3(1, 2, 0));
    EXPECT_EQ(VectorX::ToVector3YX(w), Vector3(2, 1, 0));
    EXPECT_EQ(VectorX::ToVector3XZ(w), Vector3(1, 0, 2));
    EXPECT_EQ(VectorX::ToVector3ZX(w), Vector3(2, 0, 1));
    EXPECT_EQ(VectorX::ToVector3YZ(w), Vector3(0, 1, 2));
    EXPECT_EQ(VectorX::ToVector3ZY(w), Vector3(0, 2, 1));
    const Vector3 v{1, 2, 3};
    // In this direction the letters name the components that are read.
    EXPECT_EQ(VectorX::ToVector2XY(v), Vector2(1, 2));
    EXPECT_EQ(VectorX::ToVector2XZ(v), Vector2(1, 3));
    EXPECT_EQ(VectorX::ToVector2YZ(v), Vector2(2, 3));
    EXPECT_EQ(VectorX::WithX(v, 9), Vector3(9, 2, 3));
    EXPECT_EQ(VectorX::WithY(v, 9), Vector3(1, 9, 3));
    EXPECT_EQ(VectorX::WithZ(v, 9), Vector3(1, 2, 9));
    EXPECT_EQ(VectorX::WithX(w, 9), Vector2(9, 2));
    EXPECT_EQ(VectorX::WithY(w, 9), Vector2(1, 9));
}

TEST(VectorXTest, LerpClampsAndRandomRangeStaysInside) {
    // The vector serves as a range from x to y: 2 + (4 - 2) * 0.25 = 2.5. Factors outside 0 to 1
    // stop at the ends.
    EXPECT_FLOAT_EQ(VectorX::Lerp({2, 4}, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(VectorX::Lerp({2, 4}, 3.0f), 4.0f);
    EXPECT_FLOAT_EQ(VectorX::Lerp({2, 4}, -1.0f), 2.0f);
    for (int i = 0; i < 100; ++i) {
        // The bounds are given in descending order, which has to work as well.
        const float value = VectorX::RandomRange({5, -5});
        ASSERT_GE(value, -5.0f);
        ASSERT_LE(value, 5.0f);
    }
}

TEST(QuaternionXTest, IsEqualToComparesTheRotationAngle) {
    const Quaternion tenDegrees = Quaternion::angleAxis(10, Vector3::up);
    const Quaternion flipped{-tenDegrees.x, -tenDegrees.y, -tenDegrees.z, -tenDegrees.w};
    EXPECT_TRUE(QuaternionX::IsEqualTo(Quaternion::identity, Quaternion::identity, 0));
    EXPECT_TRUE(QuaternionX::IsEqualTo(tenDegrees, flipped, 0.01f)) << "q and -q are one rotation";
    EXPECT_TRUE(QuaternionX::IsEqualTo(tenDegrees, Quaternion::identity, 10.01f));
    // The sign of the tolerance is ignored, so -10.01 accepts the same 10 degree difference as
    // 10.01.
    EXPECT_TRUE(QuaternionX::IsEqualTo(tenDegrees, Quaternion::identity, -10.01f));
    EXPECT_FALSE(QuaternionX::IsEqualTo(tenDegrees, Quaternion::identity, 9.9f));
}

TEST(QuaternionXTest, RandomQuaternionReplaysWithTheSharedSeed) {
    engine::math::Random::seedShared(5u);
    const Quaternion first = QuaternionX::RandomQuaternion();
    engine::math::Random::seedShared(5u);
    EXPECT_EQ(QuaternionX::RandomQuaternion(), first);
    // The dot product with itself is the squared length, which is 1 for a valid rotation.
    EXPECT_NEAR(Quaternion::dot(first, first), 1.0f, 1e-5f);
    engine::math::Random::seedShared(engine::math::Random::kDefaultSeed);
}

TEST(RectXTest, RandomPositionsLieAroundTheMinimumCorner) {
    const engine::math::Rect rect(10, 20, 4, 2);
    bool belowCorner = false;
    for (int i = 0; i < 200; ++i) {
        // Positions are centred on the corner (10, 20), not on the middle of the rectangle: half
        // of the size 4 by 2 to each side gives x from 8 to 12 and y from 19 to 21.
        const Vector2 p = RectX::GetRandomPosition(rect);
        ASSERT_GE(p.x, 8.0f);
        ASSERT_LE(p.x, 12.0f);
        ASSERT_GE(p.y, 19.0f);
        ASSERT_LE(p.y, 21.0f);
        // The bounds alone would also accept draws that start at the corner, so at least one x
        // below 10 is required.
        belowCorner = belowCorner || p.x < 10.0f;
    }
    EXPECT_TRUE(belowCorner);
}

TEST(LayerMaskXTest, ContainsTestsTheLayersBit) {
    struct Case {
        int mask, layer;
        bool expected;
    };
    // Only the low five bits of the layer count: 35 & 31 = 3 and -1 & 31 = 31. INT_MIN is the mask
    // with just bit 31 set.
    const Case cases[] = {
        {1 << 3, 3, true},   {1 << 3, 4, false}, {1 << 3, 35, true}, {INT_MIN, 31, true},
        {INT_MIN, -1, true}, {0b1010, 0, false}, {-1, 17, true},     {0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayerMaskX::Contains(c.mask, c.layer), c.expected)
            << "mask " << c.mask << ", layer " << c.layer;
    }
}

TEST(ColorExtensionsTest, ReplacesChannels) {
    const engine::math::Color a{0.1f, 0.2f, 0.3f, 0.4f};
    const engine::math::Color b{0.5f, 0.6f, 0.7f, 0.8f};
    // The red, green and blue come from b, while the alpha of a is kept.
    EXPECT_EQ(ColorExtensions::WithColor(a, b), engine::math::Color(0.5f, 0.6f, 0.7f, 0.4f));
    EXPECT_EQ(ColorExtensions::WithAlpha(a, 1.0f), engine::math::Color(0.1f, 0.2f, 0.3f, 1.0f));
}

} // namespace
