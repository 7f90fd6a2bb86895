/*
 * Pins the random generator at three levels: raw 32-bit outputs from a given state, the sequence
 * that follows from a seed, and the numbers, points and shuffles derived from them. Since the
 * sequence is fixed, even the statistical checks give the same result on each run. The order and
 * number of draws matter throughout, because a call that draws moves the state on and changes what
 * later calls return.
 */
#include "engine/math/Random.h"

#include <algorithm>
#include <array>
#include <climits>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace engine::math {
namespace {

// Setting the state directly keeps seed expansion out of this test. For {1, 2, 3, 4} the first
// output uses only the second word: 2 * 5 = 10, rotated left by 7 is 1280, times 9 is 11520.
TEST(Random, CoreGeneratorMatchesXoshiro128StarStarReference) {
    struct Case {
        Random::State state;
        std::array<std::uint32_t, 4> outputs;
    };
    const Case cases[] = {
        {{{1, 2, 3, 4}}, {11520u, 0u, 5927040u, 70819200u}},
        {{{0x964D4A0Cu, 0xD40AB895u, 0xAD7FDECBu, 0x3006F0F0u}},
         {0xF1391922u, 0x6FE53806u, 0xA5BE2840u, 0xF510EE70u}},
    };
    for (const Case& c : cases) {
        Random random;
        random.setState(c.state);
        for (const std::uint32_t expected : c.outputs) {
            EXPECT_EQ(random.nextUInt(), expected);
        }
    }
}

TEST(Random, SeedsGiveFixedSequences) {
    struct Case {
        std::uint32_t seed;
        std::array<std::uint32_t, 4> outputs;
    };
    // These values also depend on how a seed is spread over the four state words, so a change
    // there fails here while the test above still passes.
    const Case cases[] = {
        {0u, {3737715805u, 2584255861u, 2876756834u, 3286328325u}},
        {42u, {1776835114u, 4165204688u, 17111135u, 2317295270u}},
        {Random::kDefaultSeed, {1009280821u, 3244996608u, 4167749972u, 332894990u}},
    };
    for (const Case& c : cases) {
        Random random(c.seed);
        for (const std::uint32_t expected : c.outputs) {
            EXPECT_EQ(random.nextUInt(), expected) << "seed " << c.seed;
        }
    }
    Random random(42);
    // Each of these four calls consumes one output of the seed 42 row, in order. The third,
    // 17111135 / 2^32 * 1000, is about 3.98 and gives 3; the fourth gives 539 above -500, which is
    // 39.
    EXPECT_FLOAT_EQ(random.value(), 0.413701683f);
    EXPECT_FLOAT_EQ(random.value(), 0.9697873f);
    EXPECT_EQ(random.range(0, 1000), 3);
    EXPECT_EQ(random.range(-500, 500), 39);
}

TEST(Random, ReseedingRestartsTheSequence) {
    Random a(7);
    const std::uint32_t first = a.nextUInt();
    // Moves the state further on, so that reseeding has something to undo.
    a.nextUInt();
    a.seed(7);
    EXPECT_EQ(a.nextUInt(), first);
    EXPECT_NE(Random(7).nextUInt(), Random(8).nextUInt());
    // Negative int seeds are just other seeds.
    EXPECT_EQ(Random(-1).nextUInt(), Random(0xFFFFFFFFu).nextUInt());
}

TEST(Random, StateCanBeSavedAndRestored) {
    Random random(123);
    // One draw first, so the saved state is one from the middle of a sequence and not a fresh
    // seed.
    random.nextUInt();
    const Random::State saved = random.state();
    std::array<std::uint32_t, 5> first{};
    for (std::uint32_t& v : first) {
        v = random.nextUInt();
    }
    random.setState(saved);
    for (const std::uint32_t v : first) {
        EXPECT_EQ(random.nextUInt(), v);
    }
    EXPECT_NE(random.state(), saved);
}

TEST(Random, SharedInstanceCanBeReseeded) {
    Random::seedShared(99);
    Random local(99);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Random::shared().nextUInt(), local.nextUInt());
    }
    // Puts the shared generator back on its default seed, so later users in the same process don't
    // depend on this test.
    Random::seedShared(Random::kDefaultSeed);
}

TEST(Random, ValueCoversTheClosedUnitInterval) {
    Random random(1);
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // With 100000 draws the extremes should lie about 1e-5 from the ends, so a margin of 1e-3 is
    // generous.
    EXPECT_LT(low, 1e-3f);
    EXPECT_GT(high, 1.0f - 1e-3f);

    // The top and bottom generator outputs map exactly onto the interval ends.
    Random top;
    top.setState({{0, 0x831C71C7u, 0, 0}}); // first output rotl(s1 * 5, 7) * 9 = 0xFFFFFFFF
    const Random::State topState = top.state();
    EXPECT_EQ(top.nextUInt() >> 8, 0xFFFFFFu);
    // The draw above advanced the state; restoring it lets value() work from the same top output.
    top.setState(topState);
    EXPECT_EQ(top.value(), 1.0f);
    Random bottom;
    // The first output depends only on the second word, so that word can be 0 while the 1 keeps
    // the state from being all zero, which xoshiro can never leave.
    bottom.setState({{1, 0, 0, 0}}); // first output 0
    EXPECT_EQ(bottom.value(), 0.0f);
}

TEST(Random, FloatRangeIsInclusiveInEitherOrder) {
    Random random(5);
    for (int i = 0; i < 10000; ++i) {
        const float v = random.range(2.0f, 3.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 3.0f);
        // Bounds given in reverse still span the same interval, unlike in the int overload, which
        // returns the first bound.
        const float reversed = random.range(3.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    EXPECT_EQ(random.range(4.0f, 4.0f), 4.0f);
}

TEST(Random, IntRangeExcludesMaxAndHitsEveryValue) {
    struct Case {
        int min;
        int max;
    };
    const Case cases[] = {{0, 10}, {-3, 3}, {0, 1}, {100, 107}, {-10, -5}};
    Random random(11);
    for (const Case& c : cases) {
        // One counter for each value in [min, max). The widest case has 10 values, so 2000 draws
        // give each about 200 hits.
        std::vector<int> hits(static_cast<std::size_t>(c.max - c.min), 0);
        for (int i = 0; i < 2000; ++i) {
            const int v = random.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++hits[static_cast<std::size_t>(v - c.min)];
        }
        for (const int count : hits) {
            EXPECT_GT(count, 0) << c.min << ".." << c.max;
        }
    }
}

TEST(Random, IntRangeEdgeCases) {
    Random random(3);
    // An empty or reversed int range returns min, the one result here that may equal max.
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(5, 3), 5);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 2^32 - 1, which doesn't fit in an int, so computing max - min
        // in signed arithmetic would overflow.
        const int v = random.range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        // The range holds a single value, right at the top of int.
        const int w = random.range(INT_MAX - 1, INT_MAX);
        ASSERT_EQ(w, INT_MAX - 1);
    }
}

TEST(Random, GeometricSamples) {
    Random random(17);
    Vector3 sum;
    for (int i = 0; i < 10000; ++i) {
        // Points inside a shape have a hard upper bound, while those on the surface and the
        // rotations are only unit length up to rounding. ASSERT stops at the first bad sample and
        // avoids thousands of messages.
        const Vector3 inside = random.insideUnitSphere();
        ASSERT_LE(inside.sqrMagnitude(), 1.0f);
        sum += inside;
        ASSERT_NEAR(random.onUnitSphere().magnitude(), 1.0f, 1e-5f);
        ASSERT_LE(random.insideUnitCircle().sqrMagnitude(), 1.0f);
        const Quaternion q = random.rotation();
        ASSERT_NEAR(Quaternion::dot(q, q), 1.0f, 1e-5f);
    }
    // Centred on the origin (a fixed seed, so this is not flaky).
    EXPECT_LT((sum / 10000.0f).magnitude(), 0.03f);
}

TEST(Random, ShuffleIsADeterministicPermutation) {
    std::vector<int> a(20);
    std::iota(a.begin(), a.end(), 0);
    std::vector<int> b = a;
    Random first(2024);
    Random second(2024);
    // The span refers to the vector's own storage, so the elements are reordered in place.
    first.shuffle(std::span<int>(a));
    second.shuffle(std::span<int>(b));
    EXPECT_EQ(a, b);
    // Sorting a copy shows that no element was lost or repeated and keeps the shuffled order in a
    // for the last check.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected);
    EXPECT_NE(a, expected);
}

} // namespace
} // namespace engine::math
