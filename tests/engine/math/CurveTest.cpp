/*
 * Checks Curve, which interpolates between time-sorted keys with cubic Hermite segments. Keys are
 * written as time, value, incoming tangent, outgoing tangent, and expectSamples() compares a curve
 * with a list of expected points. The later tests edit keys and check the indices returned, since
 * sorting can move a key.
 */
#include "engine/math/Curve.h"

#include <gtest/gtest.h>
#include <limits>

namespace engine::math {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct Sample {
    float time;
    float value;
};

// Uses non-fatal checks, so one wrong sample does not hide the others. The tolerance is absolute.
void expectSamples(const Curve& curve, std::initializer_list<Sample> samples) {
    for (const Sample& s : samples) {
        EXPECT_NEAR(curve.evaluate(s.time), s.value, 1e-5f) << "at t=" << s.time;
    }
}

TEST(Curve, EmptyIsZeroAndSingleKeyIsConstant) {
    EXPECT_EQ(Curve().evaluate(3.0f), 0.0f);
    EXPECT_EQ(Curve().length(), 0.0f);
    // The tangents of 5 must have no effect, as there is no segment to apply them to.
    const Curve single{{2.0f, 7.0f, 5.0f, 5.0f}};
    expectSamples(single, {{-10, 7}, {2, 7}, {10, 7}});
    EXPECT_EQ(single.length(), 0.0f);
}

TEST(Curve, LinearHitsKeysAndInterpolatesStraight) {
    const Curve line = Curve::linear(1, 10, 3, 20);
    expectSamples(line, {{1, 10}, {3, 20}, {2, 15}, {1.5f, 12.5f}, {2.9f, 19.5f}});
    EXPECT_EQ(line.startTime(), 1.0f);
    EXPECT_EQ(line.endTime(), 3.0f);
    EXPECT_EQ(line.length(), 2.0f);
}

TEST(Curve, ClampsOutsideTheKeys) {
    const Curve line = Curve::linear(1, 10, 3, 20);
    expectSamples(line, {{0, 10}, {-100, 10}, {3.5f, 20}, {1e9f, 20}});
    // NaN has no position among the keys and yields the first key's value.
    EXPECT_EQ(line.evaluate(std::numeric_limits<float>::quiet_NaN()), 10.0f);
}

TEST(Curve, EaseInOutIsFlatAtTheEndsAndSymmetric) {
    // The curve spans 2 time units, so t = 0.5 means s = 0.25 and a value of 0.1875 - 0.03125 =
    // 0.15625.
    const Curve ease = Curve::easeInOut(0, 0, 2, 1);
    // Zero tangents give the smoothstep polynomial 3s^2 - 2s^3.
    expectSamples(ease, {{0, 0}, {2, 1}, {1, 0.5f}, {0.5f, 0.15625f}, {1.5f, 0.84375f}});
    // A straight line would already be at 0.005 here, outside the tolerance, so this does test
    // flatness.
    EXPECT_NEAR(ease.evaluate(0.01f), 0.0f, 1e-3f);
    EXPECT_NEAR(ease.evaluate(1.99f), 1.0f, 1e-3f);
}

TEST(Curve, ConstantHoldsItsValue) {
    expectSamples(Curve::constant(0, 5, 3), {{-1, 3}, {0, 3}, {2.5f, 3}, {5, 3}, {6, 3}});
}

TEST(Curve, TangentsAreScaledBySegmentLength) {
    // Slope 1 over a 4-long segment from 0 to 4 is exactly the line y = t.
    const Curve curve{{0, 0, 1, 1}, {4, 4, 1, 1}};
    expectSamples(curve, {{1, 1}, {2, 2}, {3, 3}});
    // A hump: rises out of the first key, comes back down into the second.
    const Curve hump{{0, 0, 0, 2}, {2, 0, -2, 0}};
    // Hermite with m0 = 4, m1 = -4 at s = 0.5: (0.125 * 4) + (-0.125 * -4) = 1.
    expectSamples(hump, {{0, 0}, {1, 1}, {2, 0}});
}

TEST(Curve, InfiniteTangentsMakeSteps) {
    // An infinite tangent on either side of a segment, of either sign, holds the left key's value
    // until the right key's time is reached.
    const Curve outStep{{0, 1, 0, kInf}, {1, 5, 0, 0}, {2, 9, 0, 0}};
    expectSamples(outStep, {{0, 1}, {0.5f, 1}, {0.999f, 1}, {1, 5}});
    EXPECT_GT(outStep.evaluate(1.5f), 5.0f); // the next segment is smooth again

    const Curve inStep{{0, 1, 0, 0}, {1, 5, kInf, 0}};
    expectSamples(inStep, {{0.5f, 1}, {1, 5}});

    const Curve negativeStep{{0, 1, 0, -kInf}, {1, 5, 0, 0}};
    expectSamples(negativeStep, {{0.5f, 1}});
}

TEST(Curve, MultipleSegmentsHitEveryKey) {
    const Curve curve{{0, 0, 0, 0}, {1, 3, 0, 0}, {2, -1, 0, 0}, {5, 2, 0, 0}};
    // With zero tangents the middle of a segment is the mean of its ends: (0 + 3) / 2 = 1.5 and
    // (-1 + 2) / 2 = 0.5.
    expectSamples(curve, {{0, 0}, {1, 3}, {2, -1}, {5, 2}, {0.5f, 1.5f}, {3.5f, 0.5f}});
}

TEST(Curve, AddKeyKeepsKeysSortedAndReplacesEqualTimes) {
    Curve curve;
    // addKey() returns the index where the key ends up: time 0 goes in front of 2, and 1 lands
    // between them. Adding time 1 again overwrites index 1, so the count stays at 4.
    EXPECT_EQ(curve.addKey(2, 20), 0);
    EXPECT_EQ(curve.addKey(0, 0), 0);
    EXPECT_EQ(curve.addKey(1, 10), 1);
    EXPECT_EQ(curve.addKey(3, 30), 3);
    EXPECT_EQ(curve.addKey(1, 11), 1); // replaces
    ASSERT_EQ(curve.keyCount(), 4);
    const float times[] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(curve.key(i).time, times[i]);
    }
    EXPECT_EQ(curve.key(1).value, 11.0f);
    EXPECT_EQ(curve.keys().size(), 4u);

    // Construction from unsorted keys sorts them too.
    const Curve unsorted{{3, 30, 0, 0}, {1, 10, 0, 0}, {2, 20, 0, 0}};
    EXPECT_EQ(unsorted.key(0).time, 1.0f);
    EXPECT_EQ(unsorted.key(2).time, 3.0f);
}

TEST(Curve, MoveAndRemoveKeys) {
    Curve curve{{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 2, 0, 0}};
    // Moving the first key to time 5 re-sorts it to index 2, so the old index now names the key at
    // time 1.
    EXPECT_EQ(curve.moveKey(0, {5, 50, 0, 0}), 2);
    EXPECT_EQ(curve.key(2).value, 50.0f);
    EXPECT_EQ(curve.startTime(), 1.0f);
    curve.removeKey(0);
    ASSERT_EQ(curve.keyCount(), 2);
    EXPECT_EQ(curve.key(0).time, 2.0f);
    curve.clear();
    EXPECT_EQ(curve.keyCount(), 0);
}

TEST(Curve, SmoothTangentsUseNeighbourSlope) {
    Curve curve{{0, 0, 0, 0}, {1, 5, 0, 0}, {2, 2, 0, 0}};
    // The slope runs between the neighbours, (2 - 0) / (2 - 0) = 1, and ignores the key's own
    // value. End keys use their single neighbour: (5 - 0) / 1 = 5 and (2 - 5) / 1 = -3.
    curve.smoothTangents(1);
    EXPECT_FLOAT_EQ(curve.key(1).inTangent, 1.0f);
    EXPECT_FLOAT_EQ(curve.key(1).outTangent, 1.0f);
    curve.smoothTangents(0);
    EXPECT_FLOAT_EQ(curve.key(0).outTangent, 5.0f);
    curve.smoothTangents(2);
    EXPECT_FLOAT_EQ(curve.key(2).inTangent, -3.0f);
}

} // namespace
} // namespace engine::math
