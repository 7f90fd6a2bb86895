/*
 * Tests a noise function whose output lies in [0, 1], with 0.5 as its middle value. Some tests pin
 * exact numbers so that the pattern stays the same everywhere, and others sample many points for
 * properties such as range, smoothness and the 256-unit period. The one-argument form has pinned
 * values of its own and is not assumed to match the two-argument form at y = 0.
 */
#include "engine/math/Perlin.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine::math {
namespace {

TEST(Perlin, IsHalfAtLatticePoints) {
    // The strides reach beyond 256 in both directions, so wrapping of negative and large cell
    // indices is covered too.
    for (int x = -300; x <= 300; x += 37) {
        for (int y = -300; y <= 300; y += 41) {
            ASSERT_EQ(Perlin::noise(static_cast<float>(x), static_cast<float>(y)), 0.5f)
                << x << ", " << y;
        }
        ASSERT_EQ(Perlin::noise(static_cast<float>(x)), 0.5f) << x;
    }
}

TEST(Perlin, MatchesPinnedValues) {
    // Fixed table and formula: these must not change between runs, builds or machines.
    struct Case {
        float x;
        float y;
        float expected;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 0.5625f},
        {1.25f, 3.75f, 0.650878906f},
        {-7.3f, 2.1f, 0.343696177f},
        {100.9f, -42.42f, 0.377517283f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Perlin::noise(c.x, c.y), c.expected, 1e-6f) << c.x << ", " << c.y;
    }
    EXPECT_NEAR(Perlin::noise(0.5f), 0.3125f, 1e-6f);
    EXPECT_NEAR(Perlin::noise(1.25f), 0.563537598f, 1e-6f);
    EXPECT_NEAR(Perlin::noise(-7.3f), 0.243190855f, 1e-6f);
}

TEST(Perlin, StaysInUnitRangeAndUsesIt) {
    // Each starts at the opposite end of the range, so the first sample replaces them.
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 300; ++i) {
        for (int j = 0; j < 300; ++j) {
            const float v = Perlin::noise(i * 0.173f - 25.0f, j * 0.191f - 25.0f);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        const float v1 = Perlin::noise(i * 0.173f - 25.0f);
        ASSERT_GE(v1, 0.0f);
        ASSERT_LE(v1, 1.0f);
    }
    // A constant 0.5 would pass the range checks above; these two bounds require real spread.
    EXPECT_LT(low, 0.2f);
    EXPECT_GT(high, 0.8f);
}

TEST(Perlin, IsContinuous) {
    // A change below 0.01 over a step of 0.001 allows a slope of up to about 10, while a jump at a
    // cell border would exceed it. The sampled path crosses many borders, including x = 0.
    const float step = 1e-3f;
    for (int i = 0; i < 2000; ++i) {
        const float x = i * 0.0123f - 7.0f;
        const float y = i * 0.0071f + 3.0f;
        ASSERT_LT(std::fabs(Perlin::noise(x + step, y) - Perlin::noise(x, y)), 0.01f) << x;
        ASSERT_LT(std::fabs(Perlin::noise(x, y + step) - Perlin::noise(x, y)), 0.01f) << y;
        ASSERT_LT(std::fabs(Perlin::noise(x + step) - Perlin::noise(x)), 0.01f) << x;
    }
}

TEST(Perlin, HandlesHugeCoordinates) {
    // Floats this large are whole numbers, so they sit on lattice points.
    EXPECT_EQ(Perlin::noise(1e20f, -3e12f), 0.5f);
    EXPECT_EQ(Perlin::noise(-1e30f), 0.5f);
    const float v = Perlin::noise(1e6f + 0.5f, -1e6f - 0.25f);
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
}

TEST(Perlin, RepeatsEvery256Units) {
    // The offsets are one period forward and two back. Adding 256 to 3.3f rounds away low bits,
    // hence the tolerance.
    EXPECT_NEAR(Perlin::noise(3.3f, 4.4f), Perlin::noise(3.3f + 256.0f, 4.4f - 512.0f), 1e-4f);
    EXPECT_NEAR(Perlin::noise(-3.3f), Perlin::noise(-3.3f + 256.0f), 1e-4f);
}

TEST(Perlin, FractalStaysInRangeAndDefaultsToPlainNoiseForOneOctave) {
    EXPECT_FLOAT_EQ(Perlin::fractal(1.3f, 2.7f, 1), Perlin::noise(1.3f, 2.7f));
    for (int i = 0; i < 500; ++i) {
        const float v = Perlin::fractal(i * 0.37f, i * 0.11f, 5);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    // With no octaves there is nothing to sum, and the result is the middle value.
    EXPECT_EQ(Perlin::fractal(1.3f, 2.7f, 0), 0.5f);
}

} // namespace
} // namespace engine::math
